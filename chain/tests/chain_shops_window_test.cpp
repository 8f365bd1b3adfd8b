// The head office's chain settings windows through the in-process server: shop prices walked by
// class, edited and copied for the chosen shop only; the purchase and delivery cycles and the
// assisted-allotment records with their dialogs and refusals; the transfer tasks allowed and
// forbidden with the self-built refusal; a franchise shop's closing stock.
#include "chain/uClientAllotAndBackChangeList.h"
#include "chain/uQueryAllotAssistManage.h"
#include "chain/uQueryAllotTask.h"
#include "chain/uQueryShopPriceManage.h"
#include "chain/uQueryWarePeriodManage.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/AppInfo.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/statistics/uQuerySellBillCondition.h"
#include "server/store/Password.h"
#include "chain/tests/ChainDialogScripts.h"
#include "tests/support/InProcessLogin.h"
#include "tests/support/ScopedHome.h"

#include <QtCore/QDate>
#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtTest/QTest>
#include <deque>
#include <gtest/gtest.h>

namespace chainshops {

using chaintest::Script;

// IDs carry the hierarchy: kOil and kFilter start with 00001, the ID of kOilClass, so a prefix
// match on the class finds both. The shops and the supplier hang directly under the root 00000.
const QString kShopA = QStringLiteral("0000400001");
const QString kShopB = QStringLiteral("0000400002");
const QString kSupplier = QStringLiteral("0000200001");
const QString kOilClass = QStringLiteral("00001");
const QString kOil = QStringLiteral("0000100001");
const QString kFilter = QStringLiteral("0000100002");

// Combines a logged-in client on an in-process server with the scripted dialog answers. A test
// queues scripts and answers first, then opens windows or triggers tools inside run(), because the
// modal hook exists only during that call; it checks both the grid and the server's tables.
class ChainShopsWindowTest : public testsupport::InProcessLogin, public chaintest::DialogScripts {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("TovraQX0099"), QStringLiteral("连锁设置")));
        InstallMessageForms();
        dm->IsOnline = true;
        // The tests count on these values: the oil's delivery price 20 is what the price editor
        // must show after the copy, and the partner 0000200002 with AllotRow 0 is the self-built
        // one that the transfer test expects to be refused.
        ASSERT_TRUE(db->exec(QStringLiteral(
            "INSERT INTO AAAAABY (SelfID, ParentID, CodeName, LongName, isClient, NodeSum, AllotRow) VALUES "
            "('0000400001', '00000', 'MD1', '东门店', 4, 0, 1), ('0000400002', '00000', 'MD2', '西门店', 5, 0, 1), "
            "('0000200001', '00000', 'GY1', '恒通配件', 2, 0, 1), ('0000200002', '00000', 'GY2', '本店自建', 2, 0, 0);"
            "INSERT INTO AAAAAFT (SelfID, ParentID, CodeName, LongName, NodeSum, PriceRetail, AllotPrice, AllotRow) VALUES "
            "('00001', '00000', 'C1', '油品', 2, 0, 0, 1), ('0000100001', '00001', 'P1', '机油', 0, 30, 20, 1), "
            "('0000100002', '00001', 'P2', '滤芯', 0, 12, 8, 1);")));
    }
    void TearDown() override
    {
        // The windows go before the client is stopped, so none outlives the connection it works
        // with. Those already deleted by closing read as null here, and deleting null does
        // nothing.
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        stopClient();
    }

    // Fills in the date dialog and clicks its own OK button, so the dialog's handler runs; pick()
    // instead sets the picker's result directly.
    static Script dates(const QDate& from, const QDate& to)
    {
        return [from, to](QDialog& d) {
            auto* f = qobject_cast<TfrmSelectDateWindow*>(&d);
            ASSERT_TRUE(f) << d.metaObject()->className();
            f->dtpStartDate->setDate(from);
            f->dtpEndDate->setDate(to);
            f->btnOK->click();
        };
    }
    void trigger(TfrmBaseQueryForm& w, const char* item)
    {
        QAction* a = w.ToolItem(QLatin1String(item));
        // Triggering a disabled action does nothing in Qt, so a tool wrongly switched off would go
        // unnoticed without this check. The assertion leaves only this helper; the test itself
        // goes on.
        ASSERT_TRUE(a && a->isVisible() && a->isEnabled()) << item;
        run([a] { a->trigger(); });
        settle();
    }
    static void settle()
    {
        // Delivers what the last step posted, such as refreshes queued by PostRefresh, before the
        // test looks at the grid.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    template <typename W>
    W* keep(W* w)
    {
        // A null window may be passed: it is stored as a null QPointer and returned, so the caller
        // can assert on the result afterwards.
        windows << w;
        return w;
    }
    // Counts rows from 1 to the first empty cell of `col`, so a gap would end the count early. The
    // blank row the grids keep below their last record ends it.
    static int filled(const TStringExGrid& g, int col = 0)
    {
        int n = 0;
        while (!g.GetGridCell(col, n + 1).isEmpty())
            ++n;
        return n;
    }
    qint64 count(const QString& sql) { return scalar(sql).toLongLong(); }

    void loginClerk(const QString& rights)
    {
        // OR REPLACE lets a test log the same operator in again with other rights. The stored hash
        // must match the password given to LoginOperator below.
        store::Stmt op(db->handle(), QStringLiteral("INSERT OR REPLACE INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES('00001', ?, ?)"));
        op.bindAll({store::hashPassword(QStringLiteral("pw")), rights});
        op.step();
        ASSERT_EQ(LoginOperator(QStringLiteral("00001"), QStringLiteral("pw")), 0);
        // The context is set by hand after the login, so the windows opened from here on belong to
        // an operator other than "00000" and obey these rights.
        LoginContext().UserID = QStringLiteral("00001");
        LoginContext().RightsText = rights;
    }
    // Builds the rights text: seven flags for each right number, counted from 1 within the right.
    // Right 566 with flag 1 sets index 566 * 7 + 1 - 1 = 3962. With 8000 characters, right numbers
    // up to 1141 have room for all seven flags.
    static QString grants(const QList<QPair<int, int>>& rights)
    {
        QString text(8000, QLatin1Char('0'));
        for (const auto& r : rights)
            text[r.first * 7 + r.second - 1] = QLatin1Char('1');
        return text;
    }

    // As a member it is created before SetUp starts the server and destroyed after TearDown has
    // stopped the client.
    testsupport::ScopedHome home;
    // The pointers clear themselves when a window is deleted on closing, so a test may close a
    // kept window.
    QList<QPointer<QWidget>> windows;
};

// The window a show function left open (a closed one may wait for its deletion).
template <class T>
T* shownWindow()
{
    // With several visible windows of the type the last in Qt's list wins, so call it while just
    // one is open.
    T* last = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<T*>(w); p && p->isVisible())
            last = p;
    return last;
}
TfrmQueryShopPriceManage* lastPriceWindow() { return shownWindow<TfrmQueryShopPriceManage>(); }

TEST_F(ChainShopsWindowTest, ShopPricesByClassEditedAndCopiedForTheChosenShopOnly)
{
    // Shop B starts with 19 and 31, unlike the goods' own 20 and 30, so a copy that spilled over
    // into shop B would show.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAGB (ShopID, WareID, AllotPrice, PriceRetail) VALUES ('0000400002', '0000100001', 19, 31)")));
    // Cancelling the shop choice at opening closes the window.
    run([] { ShowShopPriceManage(566, QString()); });
    settle();
    EXPECT_EQ(lastPriceWindow(), nullptr);

    // The script must be queued before the window opens, since the shop is asked for while it
    // opens.
    scripts.push_back(pick(kShopA, QStringLiteral("东门店")));
    run([] { ShowShopPriceManage(566, QString()); });
    settle();
    TfrmQueryShopPriceManage* w = keep(lastPriceWindow());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->BName_Label->text(), QStringLiteral("东门店"));
    EXPECT_EQ(w->Pname_Label->text(), QStringLiteral("全部商品"));
    // Level 1 lists the class alone; its two goods appear only one level down.
    ASSERT_EQ(filled(*w->MainGrid), 1);
    EXPECT_EQ(w->Cell(0, 1), QStringLiteral("1 ↓"));
    EXPECT_EQ(w->Cell(2, 1), QStringLiteral("油品"));
    // Esc at level 1 stays; a double click on the class goes down, Esc comes back.
    w->ClassBack();
    settle();
    EXPECT_EQ(w->Level, 1);
    w->MainGrid->SetRow(1);
    w->OpenCurrentRow();
    settle();
    EXPECT_EQ(w->Level, 2);
    ASSERT_EQ(filled(*w->MainGrid), 2);
    EXPECT_EQ(w->Cell(2, 1), QStringLiteral("机油"));
    EXPECT_EQ(w->Cell(16, 1).toDouble(), 0) << "the shop has no prices of its own yet";
    w->ClassBack();
    settle();
    EXPECT_EQ(w->Level, 1);
    EXPECT_EQ(w->Cell(2, 1), QStringLiteral("油品"));

    // 导入物价 answered No calls nothing; Yes copies the goods' prices into this shop only.
    answers = {false};
    trigger(*w, "tbCopy");
    EXPECT_EQ(messages.value(0), QStringLiteral("您确定要复制所有商品物价到本门店吗？"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAGB WHERE ShopID = '0000400001'")), 0);
    // The single queued answer was used up by the first question, so this one gets the default OK.
    trigger(*w, "tbCopy");
    // AAAAAFT has three records, but the class 00001 gets no price row: only the oil and the
    // filter are copied.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AAAAAGB WHERE ShopID = '0000400001'")), 2);
    // SQLite turns a real number into text with its decimal part, hence 19.0 and 31.0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT AllotPrice || '|' || PriceRetail FROM AAAAAGB WHERE ShopID = '0000400002'")).toString(),
              QStringLiteral("19.0|31.0"));

    // A double click on a goods row opens the editor; the edited prices go to this shop's row.
    w->MainGrid->SetRow(1);
    w->OpenCurrentRow();
    settle();
    w->MainGrid->SetRow(1);
    w->ApplyRightRule();
    // Makes a script that expects the copied price 20 in the editor, types another one and
    // confirms. Checking the old value proves that the editor loaded the shop's row before it is
    // overwritten.
    const auto editor = [](const QString& allot) {
        return [allot](QDialog& d) {
            ASSERT_EQ(d.objectName(), QStringLiteral("frmEditSalsPrice"));
            auto* e = d.findChild<QLineEdit*>(QStringLiteral("edtAllotPrice"));
            ASSERT_TRUE(e);
            EXPECT_EQ(e->text().toDouble(), 20);
            e->setText(allot);
            d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        };
    };
    scripts.push_back(editor(QStringLiteral("18.5")));
    run([w] { w->OpenCurrentRow(); });
    // An unused script would mean that the double click opened no dialog, and the checks inside it
    // would never have run.
    EXPECT_TRUE(scripts.empty());
    EXPECT_EQ(w->Cell(16, 1).toDouble(), 18.5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT AllotPrice FROM AAAAAGB WHERE ShopID = '0000400001' AND WareID = '0000100001'")).toDouble(), 18.5);
    // A negative price is refused by the server: the row and the books keep the old price.
    scripts.push_back([](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("edtAllotPrice"))->setText(QStringLiteral("-3"));
        d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    trigger(*w, "tbEdit");
    EXPECT_EQ(w->Cell(16, 1).toDouble(), 18.5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT AllotPrice FROM AAAAAGB WHERE ShopID = '0000400001' AND WareID = '0000100001'")).toDouble(), 18.5);
    // Shop B still has its first price after the copy, the accepted edit and the refused one.
    EXPECT_EQ(scalar(QStringLiteral("SELECT AllotPrice FROM AAAAAGB WHERE ShopID = '0000400002'")).toDouble(), 19);
}

// The clerk holds only flag 1 of right 566: enough to open the window and look up goods, not
// enough to edit. The previous test triggers tbEdit on a goods row under the default login, so
// here the missing right makes the difference.
TEST_F(ChainShopsWindowTest, WithoutTheModifyRightThePriceEditStaysDisabled)
{
    ASSERT_NO_FATAL_FAILURE(loginClerk(grants({{566, 1}})));
    scripts.push_back(pick(kShopA, QStringLiteral("东门店")));
    run([] { ShowShopPriceManage(566, QString()); });
    settle();
    TfrmQueryShopPriceManage* w = keep(lastPriceWindow());
    ASSERT_TRUE(w);
    scripts.push_back(pick(kOil, QStringLiteral("机油")));
    // Picking the oil shows it directly, without walking down from its class.
    trigger(*w, "tbSelect");
    ASSERT_EQ(w->Cell(2, 1), QStringLiteral("机油"));
    w->MainGrid->SetRow(1);
    // Applies the rights to the row just selected; the tool's state is read right after it, with
    // no event loop in between.
    w->ApplyRightRule();
    EXPECT_FALSE(w->ToolItem(QStringLiteral("tbEdit"))->isEnabled());
}

// Runs both kinds of the one window class: right 334 sets it up for suppliers and 335 for shops,
// with their own titles, headers and refusal texts. The full round of add, edit, filter and delete
// then follows for suppliers alone.
TEST_F(ChainShopsWindowTest, PeriodSettingsOfEachKind)
{
    struct Kind {
        int right;
        const char* title;
        const char* partnerHeader;
        const char* sendHeader;
        const char* refusal;
    } kinds[] = {{334, "供应商进货周期设置", "供应商", "可送日期|星期一", "请选择供应商、商品信息中的一项，再试！"},
                 {335, "门店配送周期设置", "门店", "配送日期|星期一", "请选择门店、商品信息中的一项，再试！"}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.right);
        TfrmQueryWarePeriodManage* w = keep(run([&k] { return ShowWarePeriodManage(k.right, QString()); }));
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(k.title));
        EXPECT_EQ(w->MainGrid->GridCol(1)->Caption(), QString::fromUtf8(k.partnerHeader));
        EXPECT_EQ(w->MainGrid->GridCol(5)->Caption(), QString::fromUtf8(k.sendHeader));
        // Neither partner nor goods: the message, nothing stored.
        messages.clear();
        // The click opens the refusal as a message box, answered through the same hook, while the
        // edit dialog stays open; reject() then closes it so that the modal call can return.
        scripts.push_back([](QDialog& d) { static_cast<TfrmEditWarePeriod&>(d).btnOK->click(); d.reject(); });
        trigger(*w, "tbAdd");
        EXPECT_EQ(messages, QStringList{QString::fromUtf8(k.refusal)});
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SRV_WarePeriod")), 0);
        w->close();
    }

    TfrmQueryWarePeriodManage* w = keep(run([] { return ShowWarePeriodManage(334, QString()); }));
    ASSERT_TRUE(w);
    const QString supplier = QStringLiteral("恒通配件");
    scripts.push_back([this, supplier](QDialog& d) {
        auto& e = static_cast<TfrmEditWarePeriod&>(d);
        EXPECT_EQ(e.lblSendWeek->text(), QStringLiteral("可送日期："));
        // The picker opens inside this running script. answer() has already taken the current
        // script off the queue, so the front is the next one to run, ahead of anything queued
        // later.
        scripts.push_front(pick(kSupplier, supplier));
        e.Pickers->Choose(e.edtClient);
        e.edtPeriodCount->setText(QStringLiteral("7"));
        e.edtSendCount->setText(QStringLiteral("2"));
        e.chkSendWeek[0]->setChecked(true);
        e.chkBillWeek[4]->setChecked(true);
        e.edtMemo->setText(QStringLiteral("周五下单"));
        e.btnOK->click();
    });
    trigger(*w, "tbAdd");
    ASSERT_EQ(filled(*w->MainGrid), 1);
    EXPECT_EQ(w->MainGrid->GetGridCell(1, 1), supplier);
    EXPECT_EQ(w->MainGrid->GetGridCell(3, 1), QStringLiteral("7"));
    // Send days start at column 5, Monday first, so seven days fill columns 5 to 11 and the bill
    // days follow from 12. The Friday box chkBillWeek[4] therefore shows in 12 + 4 = 16.
    EXPECT_EQ(w->MainGrid->GetGridCell(5, 1), QStringLiteral("√"));
    EXPECT_EQ(w->MainGrid->GetGridCell(6, 1), QString());
    EXPECT_EQ(w->MainGrid->GetGridCell(16, 1), QStringLiteral("√"));
    // Editing shows exactly the marked days; saving unchanged sends the same flags back.
    w->MainGrid->SetRow(1);
    scripts.push_back([](QDialog& d) {
        auto& e = static_cast<TfrmEditWarePeriod&>(d);
        QString days;
        // Builds 14 digits, seven send days and then seven bill days. Monday's send day is digit 0
        // and Friday's bill day is digit 7 + 4 = 11, which gives 1000000 followed by 0000100.
        for (int i = 0; i < 7; ++i)
            days += QLatin1Char(e.chkSendWeek[size_t(i)]->isChecked() ? '1' : '0');
        for (int i = 0; i < 7; ++i)
            days += QLatin1Char(e.chkBillWeek[size_t(i)]->isChecked() ? '1' : '0');
        EXPECT_EQ(days, QStringLiteral("10000000000100"));
        EXPECT_EQ(e.edtMemo->text(), QStringLiteral("周五下单"));
        e.btnOK->click();
    });
    trigger(*w, "tbEdit");
    // The table counts days from 1 and the check boxes from 0, so chkSendWeek[0] is SendWeek1 and
    // chkBillWeek[4] is BillWeek5. The marked days read 1 and their unmarked neighbours 0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SendWeek1 || SendWeek2 || BillWeek5 || BillWeek1 || '|' || Memo FROM SRV_WarePeriod")).toString(),
              QStringLiteral("1010|周五下单"));
    // A partner filter of another supplier hides it; the root shows all again.
    scripts.push_back(pick(QStringLiteral("0000200002"), QStringLiteral("本店自建")));
    // The test asks for no refresh: the pick alone has to filter the list again.
    run([w] { w->Pickers->Choose(w->edtClient); });
    EXPECT_EQ(filled(*w->MainGrid), 0);
    run([this, w] {
        // The picker keeps the root 00000 as an empty ID, which puts no condition on the partner.
        scripts.push_back(pick(QStringLiteral("00000"), QStringLiteral("全部")));
        w->Pickers->Choose(w->edtClient);
    });
    EXPECT_EQ(filled(*w->MainGrid), 1);
    // Deleting an empty row does nothing; the row's delete asks nothing.
    w->MainGrid->SetRow(5);
    // The handler is called directly because the delete tool is disabled on a row without a
    // record, and trigger() would fail on that.
    run([w] { w->tbDelClick(); });
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SRV_WarePeriod")), 1);
    w->MainGrid->SetRow(1);
    trigger(*w, "tbDel");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SRV_WarePeriod")), 0);
    EXPECT_EQ(filled(*w->MainGrid), 0);
}

// Records may name a supplier, a shop or goods, at least one of them. The test adds two, filters
// by goods, deletes one, and then checks as a clerk that another company's records cannot be added
// to.
TEST_F(ChainShopsWindowTest, AssistedAllotmentRecordsAndTheCompanyRule)
{
    TfrmQueryAllotAssistManage* w = keep(run([] { return ShowAllotAssistManage(564, QString()); }));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("商品协配管理"));
    // All three cleared: the message and nothing written.
    scripts.push_back([](QDialog& d) { static_cast<TfrmEditAllotAssist&>(d).btnOK->click(); d.reject(); });
    trigger(*w, "tbAdd");
    EXPECT_EQ(messages, QStringList{QStringLiteral("请选择供应商、门店、商品信息中的一项，再试！")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SRV_AllotAssist")), 0);
    // A record of a goods class alone, and one of a supplier and shop.
    const auto add = [this, w](TExEdit* TfrmEditAllotAssist::*edit, const QString& id, const QString& name) {
        // `edit` is a pointer to member, so one script can serve each picker of the dialog:
        // e.*edit is resolved on the dialog that this very call opened.
        scripts.push_back([this, edit, id, name](QDialog& d) {
            auto& e = static_cast<TfrmEditAllotAssist&>(d);
            scripts.push_front(pick(id, name));
            e.Pickers->Choose(e.*edit);
            e.btnOK->click();
        });
        trigger(*w, "tbAdd");
    };
    add(&TfrmEditAllotAssist::edtWare, kOilClass, QStringLiteral("油品"));
    // This record has a shop but no goods; the goods filter below depends on that.
    add(&TfrmEditAllotAssist::edtShop, kShopA, QStringLiteral("东门店"));
    const TStringExGrid* link = w->MainGrid->LinkGrid();
    ASSERT_TRUE(link);
    // Link rows run parallel to grid rows: the two records sit in rows 1 and 2, and row 3 must be
    // blank.
    ASSERT_NE(link->Cells(4, 2), QString());
    ASSERT_EQ(link->Cells(4, 3), QString());
    EXPECT_EQ(w->MainGrid->GetGridCell(1, 1), QString());
    EXPECT_EQ(w->MainGrid->GetGridCell(3, 1), QStringLiteral("油品"));
    EXPECT_EQ(w->MainGrid->GetGridCell(2, 2), QStringLiteral("东门店"));
    // A goods filter of another class hides the class record (and the one without goods shows).
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAFT (SelfID, ParentID, CodeName, LongName, NodeSum) VALUES ('0000200009', '00002', 'X', '轮胎', 0)")));
    scripts.push_back(pick(QStringLiteral("0000200009"), QStringLiteral("轮胎")));
    run([w] { w->Pickers->Choose(w->ExEdit1); });
    // Neither record's goods ID, 00001 for the class and empty for the shop, starts with
    // 0000200009, so row 1 is blank in both the goods and the shop column.
    EXPECT_EQ(w->MainGrid->GetGridCell(3, 1), QString());
    EXPECT_EQ(w->MainGrid->GetGridCell(2, 1), QString()) << "a goods filter names goods: a record without goods does not match";
    scripts.push_back(pick(QStringLiteral("00000"), QStringLiteral("全部")));
    run([w] { w->Pickers->Choose(w->ExEdit1); });
    EXPECT_EQ(w->MainGrid->GetGridCell(3, 1), QStringLiteral("油品"));
    // 删除 on an empty row does nothing; on a record it goes without a question.
    w->MainGrid->SetRow(10);
    run([w] { w->tbDelClick(); });
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SRV_AllotAssist")), 2);
    w->MainGrid->SetRow(1);
    messages.clear();
    run([w] { w->tbDelClick(); });
    settle();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SRV_AllotAssist")), 1);

    // An operator with another company chosen may not add; the administrator may.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT OR IGNORE INTO AAAAACD (SelfID, ParentID, CodeName, LongName) VALUES ('00002', '00000', '00002', '分公司')")));
    // Each right is granted, so the refusal below can come only from the company rule and not from
    // a missing right.
    ASSERT_NO_FATAL_FAILURE(loginClerk(QString(8000, QLatin1Char('1'))));
    TfrmQueryAllotAssistManage* clerk = keep(run([] { return ShowAllotAssistManage(564, QString()); }));
    ASSERT_TRUE(clerk);
    // Matching a part of the text keeps the test independent of whatever else the selector shows
    // beside the name.
    const int other = clerk->cbxCompany->findText(QStringLiteral("分公司"), Qt::MatchContains);
    ASSERT_GE(other, 0);
    clerk->cbxCompany->setCurrentIndex(other);
    messages.clear();
    // No edit dialog may open: the operator is 00001 and the chosen company differs from his own,
    // so the message must be the sole reaction.
    run([clerk] { clerk->tbEditClick(true); });
    EXPECT_EQ(messages, QStringList{QStringLiteral("不可以操作其他公司资料，请选择本公司再试！")});
}

// Four tasks are allowed in one go, of which two must be refused: one for its self-built partner,
// one for its self-built goods. One order is then forbidden again, and finally the tools are
// checked offline.
TEST_F(ChainShopsWindowTest, TransferTasksAllowedForbiddenAndRefusedForSelfBuiltRecords)
{
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // Bill 7 and the order share the BillID 7 but live in two tables, so a flag written to the
    // wrong table shows. Bill 8 fails by its partner 0000200002; bill 9 has a regular partner and
    // fails by its goods 0000100003. Both have AllotRow 0.
    ASSERT_TRUE(db->exec(QStringLiteral(
        "INSERT INTO AAAAABG (BillID, BillType, Draft, Number, Date, CompanyID, ClientID, AllotFlag, ToShopID) VALUES "
        "(7, 226, 1, 'PS-1', '%1', '00001', '0000400002', 0, '0000400002'), "
        "(8, 115, 2, 'XS-1', '%1', '00001', '0000200002', 0, ''), (9, 115, 2, 'XS-2', '%1', '00001', '0000200001', 0, '');"
        "INSERT INTO AAAAAFT (SelfID, ParentID, CodeName, LongName, NodeSum, AllotRow) VALUES ('0000100003', '00001', 'P3', '自建货', 0, 0);"
        "INSERT INTO AAAAABB (BillID, BillType, Date, WareID, Quantity, SumTo) VALUES (9, 115, '%1', '0000100003', 1, 10);"
        "INSERT INTO AAAAABJ (BillID, BillType, Draft, Number, Date, CompanyID, ClientID, AllotFlag) VALUES "
        "(7, 111, 0, 'DH-1', '%1', '00001', '0000200001', 0);")
                             .arg(today)));
    // At a shop's workstation its own records are refused.
    struct StoreMode {
        QChar was = AppInfo().DeployMode;
        StoreMode() { AppInfo().DeployMode = QLatin1Char('m'); }
        // Restoring in the destructor also covers a failed ASSERT, which returns from the test
        // early and would otherwise leave the mode set for the tests that follow.
        ~StoreMode() { AppInfo().DeployMode = was; }
    } store;
    // The period, then no partner.
    scripts.push_back(dates(QDate::currentDate(), QDate::currentDate()));
    // Confirming the condition dialog without choosing a partner means all partners, as the label
    // checked below says.
    scripts.push_back([](QDialog& d) { static_cast<TfrmQuerySellBillCondition&>(d).btnOk->click(); });
    ASSERT_TRUE(run([] { return ShowAllotTask(567, QString()); }));
    TfrmQueryAllotTask* w = shownWindow<TfrmQueryAllotTask>();
    ASSERT_TRUE(keep(w));
    EXPECT_EQ(w->lab_dw->text(), QStringLiteral("单位: 所有单位"));
    // Three bills and one order. Two of the bills share type 115, which is why the type box offers
    // just three names besides its entry for all.
    ASSERT_EQ(filled(*w->MainGrid), 4);
    EXPECT_EQ(w->cmbBillType->count(), 4) << "所有单据 and the three bill names";
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(w->MainGrid->GetGridCell(1, r), QStringLiteral("否"));
        w->MainGrid->SetRowSelected(r, true);
    }
    trigger(*w, "tbAdd");
    // Message 0 is the box shown before the work starts, so the result is message 1. Bill 7 and
    // the order succeed; bills 8 and 9 fail.
    EXPECT_EQ(messages.value(1), QStringLiteral("批量修改允许传送完成,成功[2]张,失败[2]张,失败单据请查看失败原因！"));
    QStringList reasons;
    for (int r = 1; r <= 4; ++r)
        if (w->MainGrid->GetGridCell(1, r) == QStringLiteral("否"))
            reasons << w->MainGrid->GetGridCell(11, r);
    // Sorted because the test does not rely on the order in which the two refused rows stand in
    // the grid.
    reasons.sort();
    EXPECT_EQ(reasons, (QStringList{QStringLiteral("商品为自建不能上传"), QStringLiteral("往来单位为自建不能上传")}));
    EXPECT_EQ(count(QStringLiteral("SELECT AllotFlag FROM AAAAABJ WHERE BillID = 7")), 1) << "an order is flagged among the orders";
    EXPECT_EQ(count(QStringLiteral("SELECT AllotFlag FROM AAAAABG WHERE BillID = 7")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT SUM(AllotFlag) FROM AAAAABG WHERE BillID IN (8, 9)")), 0);

    // 未完成任务 then a bill type: both conditions.
    w->CmbTaskState->setCurrentIndex(1);
    // This state keeps tasks that are allowed but not finished, so it looks for flag 1. The rows
    // in memory still carry the 0 they were loaded with, and none matches until the reload.
    w->ShowQueryData();
    EXPECT_EQ(filled(*w->MainGrid), 0) << "the list is not reloaded after the allow";
    w->RefreshMessage();
    // Bill 7 and the order, both flagged 1 by now; the refused bills 8 and 9 still have 0 and stay
    // out.
    EXPECT_EQ(filled(*w->MainGrid), 2);
    w->cmbBillType->setCurrentIndex(w->cmbBillType->findText(QStringLiteral("进货订货单")));
    w->ShowQueryData();
    ASSERT_EQ(filled(*w->MainGrid), 1);
    EXPECT_EQ(w->MainGrid->GetGridCell(4, 1), QStringLiteral("进货订货单"));

    // Forbid the order again.
    for (int r = 1; r < w->MainGrid->RowCount(); ++r)
        w->MainGrid->SetRowSelected(r, r == 1);
    w->MainGrid->SetRow(1);
    // Called by hand so that the tools match row 1 before trigger() insists that tbClear is
    // enabled.
    w->UpdateAllotTaskButtons(1);
    messages.clear();
    trigger(*w, "tbClear");
    EXPECT_EQ(messages, (QStringList{QStringLiteral("取消传送所有选择的单据行吗？"), QStringLiteral("批量修改禁止传送成功！")}));
    EXPECT_EQ(count(QStringLiteral("SELECT AllotFlag FROM AAAAABJ WHERE BillID = 7")), 0);
    // Bill 7 has the same number as the order, and its flag must survive the order's reset.
    EXPECT_EQ(count(QStringLiteral("SELECT AllotFlag FROM AAAAABG WHERE BillID = 7")), 1);
    // Offline nothing can be changed.
    dm->IsOnline = false;
    w->UpdateAllotTaskButtons(1);
    for (const char* item : {"tbAdd", "tbClear", "tbBillMode"})
        EXPECT_FALSE(w->ToolItem(QLatin1String(item))->isEnabled()) << item;
}

// Builds one shop's movements with known sums, loads a seven-day range and checks opening,
// closing, amount and average cost, including goods whose stock ends at zero.
TEST_F(ChainShopsWindowTest, FranchiseClosingStockAndAverageCost)
{
    const QDate day = QDate::currentDate();
    int bill = 100;
    // Stores one booked bill with one goods line worth 10 a piece, so the average cost must come
    // out as 10. `daysBack` decides its role: 40 days lies before the range and counts as opening,
    // 1 day lies within it. Deliveries and returns name the shop as client, the other types as
    // shop.
    const auto move = [&](int type, int daysBack, double qty, const QString& client, const QString& shop, const QString& ware) {
        ++bill;
        const QString date = day.addDays(-daysBack).toString(Qt::ISODate);
        // arg() fills the lowest placeholders still open, so the chain has to follow the
        // numbering: %1 bill, %2 type, %3 to %6 the four texts, %7 quantity, %8 amount.
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAABG (BillID, BillType, Draft, Number, Date, CompanyID, ClientID, ShopID) "
                                            "VALUES (%1, %2, 2, 'N%1', '%3', '00001', '%4', '%5');"
                                            "INSERT INTO AAAAABB (BillID, BillType, Date, WareID, Quantity, SumTo) VALUES (%1, %2, '%3', '%6', %7, %8)")
                                 .arg(bill).arg(type).arg(date, client, shop, ware).arg(qty).arg(qty * 10)));
    };
    // Opening 10, delivered 5, returned 1, sold 6, brought back 2, lost 1: closing 9. The filter's
    // delivery all went back: closing 0 and no average.
    move(226, 40, 10, kShopB, QString(), kOil);
    move(226, 1, 5, kShopB, QString(), kOil);
    move(227, 1, 1, kShopB, QString(), kOil);
    move(117, 1, 6, QString(), kShopB, kOil);
    move(118, 1, 2, QString(), kShopB, kOil);
    move(133, 1, 1, QString(), kShopB, kOil);
    move(226, 1, 3, kShopB, QString(), kFilter);
    move(227, 1, 3, kShopB, QString(), kFilter);
    // Cancelling the range leaves the window open and empty; 日期 then loads it.
    scripts.push_back(pick(kShopB, QStringLiteral("西门店")));
    // Only the shop pick is queued, so the date dialog that follows finds no script and is
    // cancelled.
    run([] { ShowClientAllotAndBackChange(485, QString()); });
    TfrmClientAllotAndBackChangeList* w = shownWindow<TfrmClientAllotAndBackChangeList>();
    ASSERT_TRUE(keep(w));
    EXPECT_EQ(w->lblShop->text(), QStringLiteral("西门店"));
    EXPECT_EQ(filled(*w->MainGrid), 0);
    scripts.push_back(dates(day.addDays(-7), day));
    trigger(*w, "tbDate");
    ASSERT_EQ(filled(*w->MainGrid), 2);
    // The row order is not assumed: the oil is looked up by name, and 3 - oil is then the filter's
    // row, 2 for 1 and 1 for 2.
    const int oil = w->MainGrid->GetGridCell(3, 1) == QStringLiteral("机油") ? 1 : 2;
    EXPECT_EQ(w->MainGrid->GetGridCell(8, oil).toDouble(), 10);
    // 10 + 5 - 1 - 6 + 2 - 1 = 9 pieces; at 10 each the amount below is 90, and 90 / 9 gives the
    // average 10.
    EXPECT_EQ(w->MainGrid->GetGridCell(16, oil).toDouble(), 9);
    EXPECT_EQ(w->MainGrid->GetGridCell(18, oil).toDouble(), 90);
    EXPECT_EQ(w->MainGrid->GetGridCell(17, oil).toDouble(), 10);
    EXPECT_EQ(w->MainGrid->GetGridCell(16, 3 - oil).toDouble(), 0);
    // With a closing of 3 - 3 = 0 there is no quantity to divide by, so the cell must be blank
    // rather than show 0.
    EXPECT_EQ(w->MainGrid->GetGridCell(17, 3 - oil), QString());
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("加盟店库存状况表【日期:")));
    // Cancelling the shop pick closes the window.
    QPointer<TfrmClientAllotAndBackChangeList> alive(w);
    run([w] { w->ToolItem(QStringLiteral("tbClient"))->trigger(); });
    settle();
    // Hidden or deleted both count, since the deletion may come only after the close. The QPointer
    // makes the test possible without touching a window that is already gone.
    EXPECT_TRUE(QTest::qWaitFor([&alive] { return !alive || !alive->isVisible(); }));
}

} // namespace chainshops
