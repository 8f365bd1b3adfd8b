// The newcomer's driver: the program as ./run starts it, on an empty workstation folder, driven by
// key and mouse events into the windows its menus open; message boxes answer through the dialog
// hook. Nothing is set behind the windows: a stage may read a database, never write one.
#pragma once

#include "admin/period/uEditInitOver.h"
#include "bills/trade/uBill_SellBuy.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/server/DataModule.h"
#include "masterdata/BasicInfoList.h"
#include "masterdata/EditDialogBase.h"
#include "tests/support/MenuSteps.h"
#include "queries/stock/StockStatus.h"
#include "queries/stock/uQueryStockWare.h"
#include "shell/MainWindow.h"
#include "shell/uCreateDataBase.h"
#include "shell/uLogin.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

int yichebao_main(int argc, char** argv);

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace newcomer {


using uisteps::activate;
using uisteps::child;
using uisteps::click;
using uisteps::clickTool;
using uisteps::fill;
using uisteps::reveal;
using uisteps::Script;
using uisteps::typeCell;
using uisteps::typeKeys;
using uisteps::unitType;

// The driver's own queue of dialog scripts, made before the steps that queue into it.
struct DialogScripts {
    std::deque<Script> queue;
};

class NewcomerDriver : private DialogScripts, public uisteps::MenuSteps {
public:
    NewcomerDriver() : MenuSteps(DialogScripts::queue) {}

    // Every modal dialog of the day comes here: message boxes are recorded and answered (OK unless
    // an answer is queued for their text), the others go to the next script.
    void dialog(QDialog& d)
    {
        if (auto* box = qobject_cast<TfrmMessageForm*>(&d)) {
            messages << box->Text();
            const QString answer = answers.take(box->Text());
            if (answer == QLatin1String("mycancel"))
                click(box->CancelBtn);
            else
                click(box->OkBtn);
            return;
        }
        // The workstation has no printer: what 打印 gives is saved as a PDF in its folder.
        if (auto* save = qobject_cast<QFileDialog*>(&d); save && save->objectName() == QLatin1String("SavePdfDlg")) {
            const QString file = home.filePath(QStringLiteral("打印%1.pdf").arg(pdfs.size() + 1));
            save->selectFile(file);
            pdfs << file;
            static_cast<QDialog*>(save)->accept();
            return;
        }
        if (closing) {
            d.reject();
            return;
        }
        if (scripts.empty()) {
            ADD_FAILURE() << "unexpected dialog " << d.windowTitle().toStdString();
            d.reject();
            return;
        }
        Script script = std::move(scripts.front());
        scripts.pop_front();
        script(d);
    }

    TfrmMainWindow* mainWindow() const
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<TfrmMainWindow*>(w))
                return m;
        return nullptr;
    }

    // The wizard driven as the user drives it; `create` makes a new account set on the way.
    Script wizard(bool create)
    {
        return [this, create](QDialog& d) {
            auto& w = static_cast<TfrmLogin&>(d);
            EXPECT_EQ(w.cbxServerName->currentText(), QStringLiteral("本地计算机"));
            QTest::keyClick(&w, Qt::Key_Return);
            ASSERT_EQ(w.currentPage(), TfrmLogin::AccountPage) << w.lblErrMsg->text().toStdString();
            if (create) {
                scripts.push_front([this](QDialog& cd) {
                    auto& c = static_cast<TfrmCreateDataBase&>(cd);
                    fill(c.ztname_Edit, QStringLiteral("试用账套"));
                    EXPECT_EQ(c.dbname_edit->text(), QStringLiteral("试用账套")) << "the database name follows the caption";
                    // A name of one's own replaces the followed one; the caption no longer leads it.
                    QTest::mouseClick(c.dbname_edit, Qt::LeftButton);
                    QApplication::processEvents();
                    typeKeys(c.dbname_edit, QStringLiteral("trialdb"));
                    EXPECT_EQ(c.dbname_edit->text(), QStringLiteral("trialdb"));
                    QTest::mouseClick(c.ztname_Edit, Qt::LeftButton);
                    QTest::keyClick(c.ztname_Edit, Qt::Key_End);
                    typeKeys(c.ztname_Edit, QStringLiteral("一"));
                    EXPECT_EQ(c.dbname_edit->text(), QStringLiteral("trialdb"));
                    click(c.bbYes);
                });
                click(w.btnCreate);
                EXPECT_TRUE(messages.contains(QStringLiteral("创建账套成功!"))) << messages.join(u'|').toStdString();
                int row = -1;
                for (int r = 0; r < w.MainGrid->rowCount(); ++r)
                    if (w.MainGrid->item(r, 2) && w.MainGrid->item(r, 2)->text() == QLatin1String("trialdb"))
                        row = r;
                ASSERT_GE(row, 0) << "the new set is listed";
                QTest::mouseClick(w.MainGrid->viewport(), Qt::LeftButton, {},
                                  w.MainGrid->visualItemRect(w.MainGrid->item(row, 1)).center());
            } else {
                const int row = w.MainGrid->currentRow();
                ASSERT_GE(row, 0);
                EXPECT_EQ(w.MainGrid->item(row, 2)->text(), QStringLiteral("trialdb")) << "the last set is remembered";
            }
            click(w.btnNext);
            ASSERT_EQ(w.currentPage(), TfrmLogin::PasswordPage) << w.lblErrMsg->text().toStdString();
            EXPECT_EQ(w.cbxUserList->currentText(), QStringLiteral("系统管理员"));
            QTest::keyClick(w.edtPassword, Qt::Key_Return);
        };
    }

    void clickBillCell(TfrmBillSellBuy& f, int col, int row)
    {
        TStringExGrid* g = f.MainGrid;
        ASSERT_NO_FATAL_FAILURE(clickCell(*g, g->GetColByColIndex(col), row));
        QApplication::processEvents();
    }
    // A header field: clicked, its code typed, Enter takes the one record of that code.
    void pickByCode(TExEdit* edit, const QString& code)
    {
        ASSERT_TRUE(edit);
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->setFocus();
        QApplication::processEvents(); // what the click starts runs before the first key, as for a user
        keys(code);
        key(Qt::Key_Return);
    }
    struct Line {
        QString code, qty, price;
    };
    // A trading bill from its menu item, typed as the user types it.
    TfrmBillSellBuy* typeBill(const char* item, int type, const QString& partner, const QList<Line>& lines)
    {
        // Keys go where the focus is, as on a desktop: the main window is the active one again
        // after the dialogs before.
        [&] { ASSERT_NO_FATAL_FAILURE(activate(*main)); }();
        [&] { ASSERT_NO_FATAL_FAILURE(menu(item)); }();
        TfrmBillSellBuy* f = lastWindow<TfrmBillSellBuy>();
        if (!f || f->BillType != type) {
            ADD_FAILURE() << item << " opened no bill of type " << type;
            return nullptr;
        }
        main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(f->parentWidget()));
        [&] {
            ASSERT_NO_FATAL_FAILURE(pickByCode(f->Client_Edit, partner));
            ASSERT_NO_FATAL_FAILURE(pickByCode(f->stock_edit, QStringLiteral("01")));
            EXPECT_FALSE(f->ClientID.isEmpty()) << item << ": the partner was taken";
            for (int i = 0; i < lines.size(); ++i) {
                const int row = i + 1;
                const Line& l = lines[i];
                ASSERT_NO_FATAL_FAILURE(clickBillCell(*f, sbcol::Code, row));
                keys(l.code);
                key(Qt::Key_Return);
                ASSERT_NO_FATAL_FAILURE(clickBillCell(*f, sbcol::Qty, row));
                keys(l.qty);
                key(Qt::Key_Tab);
                ASSERT_NO_FATAL_FAILURE(clickBillCell(*f, sbcol::Price, row));
                keys(l.price);
                key(Qt::Key_Tab);
                EXPECT_EQ(f->Cell(sbcol::Qty, row).toDouble(), l.qty.toDouble()) << item << " row " << row;
                EXPECT_EQ(f->Cell(sbcol::Price, row).toDouble(), l.price.toDouble()) << item << " row " << row;
            }
        }();
        return f;
    }
    // Clicks the bill's 审核 button; the messages it gave.
    QStringList post(TfrmBillSellBuy& f)
    {
        main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(f.parentWidget()));
        const int before = int(messages.size());
        QWidget* button = nullptr;
        for (QObject* o : f.tbSave->associatedObjects())
            if (auto* w = qobject_cast<QWidget*>(o); w && w != &f && !qobject_cast<QMenu*>(w))
                button = w;
        [&] { ASSERT_NO_FATAL_FAILURE(click(button)); }();
        return messages.mid(before);
    }

    // The purchase typed before the books are opened: its 审核 points to 期初建账开账.
    void purchaseBeforeTheOpening()
    {
        purchase = typeBill("menu_qx_3201", 112, QStringLiteral("S01"),
                            {{QStringLiteral("P01"), QStringLiteral("10"), QStringLiteral("8")},
                             {QStringLiteral("P02"), QStringLiteral("20"), QStringLiteral("3.5")}});
        ASSERT_TRUE(purchase);
        const QStringList refused = post(*purchase);
        ASSERT_EQ(refused.size(), 1);
        EXPECT_TRUE(refused[0].endsWith(QStringLiteral("期初建账没有完成，请到期初建账..开账中进行“开账”处理，再过账!")))
            << refused[0].toStdString();
    }

    // After the opening the same purchase posts, and a sale after it.
    void bills()
    {
        ASSERT_TRUE(purchase);
        EXPECT_EQ(post(*purchase), QStringList()) << "the purchase posts once the books are open";
        TfrmBillSellBuy* sale = typeBill("menu_qx_3307", 115, QStringLiteral("C01"),
                                         {{QStringLiteral("P01"), QStringLiteral("4"), QStringLiteral("15")},
                                          {QStringLiteral("P02"), QStringLiteral("6"), QStringLiteral("6")}});
        ASSERT_TRUE(sale);
        EXPECT_EQ(post(*sale), QStringList());
        // The stock status report: what came in less what went out.
        ASSERT_NO_FATAL_FAILURE(menu("menu_bz_50"));
        TfrmQueryStockWare* report = lastWindow<TfrmQueryStockWare>();
        ASSERT_TRUE(report);
        QHash<QString, double> stock;
        for (const TStockStatusRow& r : StockStatusRows(*report))
            if (!r.IsClass)
                stock.insert(r.Cell(swName), r.Quantity());
        EXPECT_EQ(stock.value(QStringLiteral("机油滤清器"), -1), 6);
        EXPECT_EQ(stock.value(QStringLiteral("刹车片"), -1), 14);
    }

    // The day after the login, run from the message loop.
    void day()
    {
        main = mainWindow();
        ASSERT_TRUE(main);
        ASSERT_EQ(GetAccountDBName(), QStringLiteral("trialdb"));

        ASSERT_NO_FATAL_FAILURE(addRecords("menu_bz_19", {saveRecord({{"EditFull", QStringLiteral("主仓库")},
                                                                      {"EditCode", QStringLiteral("01")}})}));
        ASSERT_NO_FATAL_FAILURE(addRecords(
            "menu_bz_470",
            {saveRecord({{"LongNameEdit", QStringLiteral("恒通配件")}, {"CodeNameEdit", QStringLiteral("S01")}}, unitType(2)),
             saveRecord({{"LongNameEdit", QStringLiteral("张先生")}, {"CodeNameEdit", QStringLiteral("C01")}}, unitType(1))}));

        // Two goods: each new form starts empty, with its numbers at 0.
        QList<QMap<QString, QString>> forms;
        const auto goods = [this, &forms](const QString& name, const QString& code) {
            return [this, &forms, name, code](QDialog& d) {
                QMap<QString, QString> shown;
                for (QLineEdit* e : d.findChildren<QLineEdit*>())
                    if (!e->objectName().isEmpty())
                        shown.insert(e->objectName(), e->text());
                forms << shown;
                saveRecord({{"LongNameEdit", name}, {"CodeNameEdit", code}})(d);
            };
        };
        ASSERT_NO_FATAL_FAILURE(addRecords("menu_qx_0100", {goods(QStringLiteral("机油滤清器"), QStringLiteral("P01")),
                                                            goods(QStringLiteral("刹车片"), QStringLiteral("P02"))}));
        ASSERT_EQ(forms.size(), 2);
        EXPECT_EQ(forms[0].value(QStringLiteral("LongNameEdit")), QString()) << "a new goods has no name yet";
        EXPECT_NE(forms[0].value(QStringLiteral("CodeNameEdit")), QStringLiteral("00000"));
        EXPECT_EQ(forms[0].value(QStringLiteral("DayEdit")), QStringLiteral("0"));
        for (auto it = forms[0].cbegin(); it != forms[0].cend(); ++it)
            if (it.key() != QLatin1String("CodeNameEdit"))
                EXPECT_EQ(forms[1].value(it.key()), it.value()) << "second form, " << it.key().toStdString();

        ASSERT_NO_FATAL_FAILURE(purchaseBeforeTheOpening());

        // The books are opened from their menu item.
        scripts.push_back([](QDialog& d) {
            auto& open = static_cast<TfrmEditInitOver&>(d);
            EXPECT_TRUE(open.bbOpen->isEnabled());
            click(open.bbOpen);
        });
        ASSERT_NO_FATAL_FAILURE(menu("menu_bz_164"));
        EXPECT_TRUE(messages.contains(QStringLiteral("系统期初建账已经结束，可以开始过账了！"))) << messages.join(u'|').toStdString();
        EXPECT_TRUE(scripts.empty());
        scripts.clear();

        ASSERT_NO_FATAL_FAILURE(bills());
        for (QMdiSubWindow* sub : main->MdiArea()->subWindowList())
            sub->close();

        // Another login through 更换账套: the wizard offers the set and the operator of the last one.
        scripts.push_back(wizard(false));
        ASSERT_NO_FATAL_FAILURE(menu("menu_bz_177"));
        // The wizard comes on the main window's timer, as at start-up.
        QTest::qWaitFor([this] { return scripts.empty(); }, 20000);
        EXPECT_TRUE(scripts.empty());
        EXPECT_EQ(GetAccountDBName(), QStringLiteral("trialdb"));
    }

    QTemporaryDir home;
    TfrmBillSellBuy* purchase = nullptr;
    bool closing = false; // the questions at exit are not the day's
    QHash<QString, QString> answers;
    QStringList messages;
    QStringList pdfs; // the prints, saved as PDF files
};

// The text of a printed PDF (pdftotext), words apart by blanks and line ends.
inline QString pdfText(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Runs the program from an empty workstation folder: the wizard creates the set and logs in, then
// `work` runs from the message loop once the main window has finished its start-up. `mode`, when
// given, is the deployment-mode parameter the program is started with ("-m" a shop of a chain).
void RunFromEmptyFolder(NewcomerDriver& d, const std::function<void()>& work, const char* mode = nullptr);
// Starts the program again on the same workstation folder: `login` answers the wizard.
void RunAgain(NewcomerDriver& d, const Script& login, const std::function<void()>& work);

} // namespace newcomer
