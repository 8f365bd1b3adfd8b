// The on-site service bill and the service record lists against an in-process server, driven as
// a user drives them: sales bills with free services are typed into the sales window, the
// service bill is opened through the bill opener, its header picked, its money, sales and
// material lines entered, then posted or kept as a draft.
#include "bills/entry/lines/uQuerySerialNo.h"
#include "bills/entry/lines/uSelectPrePrice.h"
#include "bills/entry/lines/uQueryWareStockBlock.h"
#include "bills/service/uBill_ServiceCall.h"
#include "bills/service/uQueryCallService.h"
#include "bills/service/uEditAfterSaleService.h"
#include "bills/service/uEditCallService.h"
#include "bills/service/uQueryServiceComplexion.h"
#include "bills/source/uQueryCommBuyAndSals.h"
#include "bills/stock/tests/StockFixture.h"
#include "bills/framework/tests/StoredDraftFaults.h"

#include "controls/grid/GridCol.h"
#include "forms/BillMessageBox.h"
#include "forms/EditInputBox.h"
#include "core/login/WorkLog.h"
#include "masterdata/select/uSelectBasic.h"
#include "server/store/Password.h"
#include "core/login/AppInfo.h"
#include "core/login/Settings.h"
#include "bills/framework/BillColorSize.h"
#include "bills/framework/tests/ColorSizeAnswers.h"
#include "masterdata/colorsize/uBillColorSizeInput.h"
#include "core/login/SysParams.h"

#include <QtCore/QScopeGuard>
#include <map>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QTimeEdit>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

using namespace stocktest;

namespace {

class ServiceWindowTest : public StockFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startStock(QStringLiteral("TovraSV0036")));
        InstallServiceCallBills();
        person = insert(QStringLiteral("AAAAADG"), {{"CodeName", "E01"}, {"LongName", "张师傅"}});
        branch = insert(QStringLiteral("AAAAABS"), {{"CodeName", "D01"}, {"LongName", "售后部"}});
        const QString area = insert(QStringLiteral("AAAAADR"), {{"CodeName", "A01"}, {"LongName", "市区"}, {"SvrCharge", 35}});
        db->exec(QStringLiteral("UPDATE AAAAABY SET ServiceID = '%1' WHERE SelfID = '%2'").arg(area, customer));
        ASSERT_NO_FATAL_FAILURE(receiveOpeningStock());
    }

    void TearDown() override
    {
        for (QPointer<QWidget>& w : serviceWindows)
            delete w.data();
        serviceWindows.clear();
        StockFixture::TearDown();
    }

    // A sales bill of the customer typed into the sales window with its free services.
    int sellWithService(int freeCount, int termDays, int lines = 1)
    {
        TfrmBillSellBuy* f = open(115);
        if (!f)
            return 0;
        header(*f, QStringLiteral("C01"));
        for (int i = 0; i < lines; ++i)
            goodsRow(*f, i + 1, goodsCode(i), QStringLiteral("1"), QStringLiteral("100"));
        f->edtServeCount->setText(QString::number(freeCount));
        f->dtpServeTerm->setDate(GetBusinessDate().addDays(termDays));
        ScopedMessageAnswers answers;
        f->tbSave->trigger();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
        return one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 115 AND Draft = 2")).toInt();
    }

    TfrmBillServiceCall* openService(int billId = 0)
    {
        serviceWindows.removeAll(QPointer<QWidget>());
        const int before = int(serviceWindows.size());
        ycb::bills::OpenBillByType(nullptr, kServiceCallBillType, billId, billId ? QLatin1Char(' ') : QLatin1Char('B'),
                                   billId ? QLatin1Char('I') : QLatin1Char('E'), 0, {});
        TfrmBillServiceCall* f = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<TfrmBillServiceCall*>(w); s && !serviceWindows.contains(QPointer<QWidget>(s)))
                f = s;
        if (f)
            serviceWindows << QPointer<QWidget>(f);
        EXPECT_EQ(int(serviceWindows.size()), before + 1);
        return f;
    }

    // Types into a header edit and presses Enter; a picker that opens takes the row of `name`.
    static void pickIn(TExEdit* e, const QString& typed, const QString& name)
    {
        ScopedModalHook hook([&](QDialog& d) {
            auto* s = qobject_cast<TfrmSelectBasic*>(&d);
            ASSERT_TRUE(s) << d.metaObject()->className();
            choose(*s, name);
        });
        e->setText(typed);
        QTest::keyClick(e, Qt::Key_Return);
        EXPECT_EQ(e->text(), name);
    }

    static void choose(TfrmSelectBasic& s, const QString& name)
    {
        for (int r = 1; r < s.MainGrid->RowCount(); ++r)
            if (s.MainGrid->GetGridCell(3, r) == name) {
                s.MainGrid->SetRow(r);
                QTest::keyClick(s.MainGrid, Qt::Key_Return);
                return;
            }
        ADD_FAILURE() << "no row " << name.toStdString();
    }

    void fillHeader(TfrmBillServiceCall& f)
    {
        pickIn(f.tx_Client, QStringLiteral("客户甲"), QStringLiteral("客户甲"));
        pickIn(f.tx_Person, QStringLiteral("张师傅"), QStringLiteral("张师傅"));
        pickIn(f.tx_Branch, QStringLiteral("售后部"), QStringLiteral("售后部"));
        pickIn(f.stock_edit, QStringLiteral("总仓"), QStringLiteral("总仓"));
    }

    // A money row: the account code typed and Enter, then the amount typed and the cell left.
    static void moneyRow(TfrmBillServiceCall& f, int row, const QString& code, const QString& name, const QString& amount)
    {
        TStringExGrid* g = f.MoneyGrid;
        g->SetRow(row);
        g->SetColByColIndex(svcol::MoneyCode);
        g->SetGridCell(svcol::MoneyCode, row, code);
        {
            ScopedModalHook hook([&](QDialog& d) {
                auto* s = qobject_cast<TfrmSelectBasic*>(&d);
                ASSERT_TRUE(s);
                choose(*s, name);
            });
            int key = Qt::Key_Return;
            g->OnKeyDown(g, key, Qt::NoModifier);
        }
        g->SetRow(row);
        g->SetColByColIndex(svcol::MoneyAmount);
        g->SetGridCell(svcol::MoneyAmount, row, amount);
        g->SetColByColIndex(svcol::MoneyMemo);
    }

    // The goods code typed into a material row and Enter.
    static void pickGoods(TfrmBillServiceCall& f, int row, const QString& code)
    {
        TStringExGrid* g = f.MainGrid2;
        g->SetRow(row);
        g->SetColByColIndex(svcol::Code);
        g->SetGridCell(svcol::Code, row, code);
        int key = Qt::Key_Return;
        f.MainGrid2KeyDown(key);
    }

    // A material row: the goods picked, then the quantity typed and the cell left.
    static void materialRow(TfrmBillServiceCall& f, int row, const QString& code, const QString& qty)
    {
        TStringExGrid* g = f.MainGrid2;
        pickGoods(f, row, code);
        g->SetRow(row);
        g->SetColByColIndex(svcol::Qty);
        g->SetGridCell(svcol::Qty, row, qty);
        g->SetColByColIndex(svcol::Memo);
    }

    // Ticks the sales line of row `row` as the check column's editor does.
    static void tick(TfrmBillServiceCall& f, int row, bool on = true)
    {
        TStringExGrid* g = f.SaleBillGrid;
        g->SetRow(row);
        g->SetColByColIndex(svcol::SaleChecked);
        g->SetEditText(g->GetColByColIndex(svcol::SaleChecked), row, on ? QStringLiteral("1") : QString());
    }

    QStringList post(TfrmBillServiceCall& f, QStringList answers = {})
    {
        ScopedMessageAnswers shown(answers);
        f.tbSave->trigger();
        return shown.texts();
    }

    struct Counters {
        int done = 0, sum = 0, charge = 0;
        bool operator==(const Counters&) const = default;
    };
    Counters counters(int sellId)
    {
        const QString where = QStringLiteral(" FROM AAAAABG WHERE BillID = %1").arg(sellId);
        return {one(QStringLiteral("SELECT IFNULL(ServeDone, 0)") + where).toInt(), one(QStringLiteral("SELECT IFNULL(SumServeCount, 0)") + where).toInt(),
                one(QStringLiteral("SELECT IFNULL(ServeCharge, 0)") + where).toInt()};
    }
    int serviceBills(int draft) { return one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 179 AND Draft = %1").arg(draft)).toInt(); }
    QStringList listed(TfrmBillServiceCall& f)
    {
        QStringList out;
        for (int r = 1; r < f.SaleBillGrid->RowCount() && !f.SaleBillGrid->GetGridCell(svcol::SaleName, r).isEmpty(); ++r)
            out << f.SaleBillGrid->LinkGrid()->Cells(0, r) + QLatin1Char('/') + f.SaleBillGrid->GetGridCell(svcol::SaleName, r);
        return out;
    }
    static QString number(int billId) { return QString::number(billId); }

    // An operator whose stored rights hold only `stored`, while the workstation still believes it
    // holds `believed` (rights changed since it last read them).
    using Rights = QList<QPair<int, int>>; // function, kind
    void loginClerk(const Rights& stored, const Rights& believed)
    {
        const auto text = [](const Rights& rights) {
            QString t(8000, QLatin1Char('0'));
            for (const auto& [function, kind] : rights)
                t[function * 7 + kind - 1] = QLatin1Char('1');
            return t;
        };
        const QString clerk = QStringLiteral("00009");
        store::Stmt op(db->handle(), QStringLiteral("INSERT OR REPLACE INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
        op.bindAll({clerk, store::hashPassword(QStringLiteral("pw")), text(stored)});
        op.step();
        ASSERT_TRUE(op.error().isEmpty()) << op.error().toStdString();
        ASSERT_EQ(LoginOperator(clerk, QStringLiteral("pw")), 0);
        LoginContext().UserID = clerk;
        LoginContext().RightsText = text(believed);
    }
    void exec(const QString& sql) { ASSERT_TRUE(db->exec(sql)) << sql.toStdString(); }

    QList<QPointer<QWidget>> serviceWindows;
    QString person, branch;
};

// Picking the client lists the lines of its sales bills that still give free service; all of
// them with 所有业务单据; a sales bill is ticked as a whole.
TEST_F(ServiceWindowTest, TheClientsSalesBillsWithFreeServiceAreListed)
{
    const int free = sellWithService(2, 30, 2);
    const int today = sellWithService(1, 0);
    const int past = sellWithService(2, -1);
    const int none = sellWithService(0, 30);
    TfrmBillServiceCall* f = openService();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("上门服务单"));
    EXPECT_EQ(f->Mode, 1);
    EXPECT_EQ(f->edit_Print_Auditing->text(), QStringLiteral("未过账"));
    pickIn(f->tx_Client, QStringLiteral("客户甲"), QStringLiteral("客户甲"));
    EXPECT_DOUBLE_EQ(f->tx_PayStandard->text().toDouble(), 35);
    EXPECT_EQ(listed(*f), (QStringList{number(free) + QStringLiteral("/机油滤清器"), number(free) + QStringLiteral("/刹车片"),
                                       number(today) + QStringLiteral("/机油滤清器")}));
    EXPECT_EQ(f->SaleBillGrid->GetGridCell(svcol::SaleLeft, 1), QStringLiteral("2"));
    EXPECT_GE(f->SaleBillGrid->RowCount(), 28);
    tick(*f, 2);
    EXPECT_EQ(f->SaleBillGrid->GetGridCell(svcol::SaleChecked, 1), QStringLiteral("1"));
    EXPECT_EQ(f->SaleBillGrid->GetGridCell(svcol::SaleChecked, 3), QString());
    f->Ck_AllBill->click();
    EXPECT_EQ(listed(*f).size(), 5);
    EXPECT_TRUE(listed(*f).contains(number(past) + QStringLiteral("/机油滤清器")));
    EXPECT_TRUE(listed(*f).contains(number(none) + QStringLiteral("/机油滤清器")));
    // A double-click shows the row's sales bill.
    f->SaleBillGrid->SetRow(1);
    f->SaleBillGrid->OnDblClick(f->SaleBillGrid);
    TfrmBillSellBuy* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<TfrmBillSellBuy*>(w); s && s->BillID == free && s->isVisible())
            shown = s;
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->OpenMode, QLatin1Char('I'));
    windows << QPointer<TfrmBillSellBuy>(shown);
    // Typed text that was never picked goes back to the picked client when the edit is left.
    f->tx_Client->setText(QStringLiteral("别人"));
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(f->tx_Client, &out);
    EXPECT_EQ(f->tx_Client->text(), QStringLiteral("客户甲"));
    EXPECT_EQ(f->ClientID, customer);
}

// The whole visit: money, a ticked sales bill and a material line are posted; the sales bill
// has used one free service, the material left the warehouse, the money is on its account; the
// posted bill opens read-only with everything; the red copy gives the free service back.
TEST_F(ServiceWindowTest, PostingUsesOneFreeServiceAndTheRedCopyGivesItBack)
{
    const int sell = sellWithService(2, 30, 2);
    const Stock before = stockOf(0, warehouse);
    TfrmBillServiceCall* f = openService();
    ASSERT_TRUE(f);
    fillHeader(*f);
    moneyRow(*f, 1, QStringLiteral("000010000400501"), QStringLiteral("支付宝"), QStringLiteral("2*25"));
    EXPECT_EQ(f->MoneyGrid->GetGridCell(svcol::MoneyName, 1), QStringLiteral("支付宝"));
    EXPECT_DOUBLE_EQ(f->MoneyGrid->GetGridCell(svcol::MoneyAmount, 1).toDouble(), 50);
    tick(*f, 1);
    materialRow(*f, 1, goodsCode(0), QStringLiteral("2"));
    EXPECT_EQ(f->Cell(svcol::Name, 1), QStringLiteral("机油滤清器"));
    f->tx_requir->setPlainText(QStringLiteral("刹车异响"));
    f->tx_Method->setPlainText(QStringLiteral("更换刹车片"));
    f->tx_CustomerIdea->setText(QStringLiteral("满意"));
    const double alipay = one(QStringLiteral("SELECT IFNULL(SumTo, 0) FROM AAAAAAC WHERE SelfID = '000010000400501'")).toDouble();

    ASSERT_EQ(post(*f), QStringList());
    EXPECT_EQ(serviceBills(2), 1);
    const int id = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 179 AND Draft = 2")).toInt();
    EXPECT_EQ(counters(sell), (Counters{1, 1, 0}));
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAADT WHERE ServiceID = %1 AND SellID = %2").arg(id).arg(sell)).toInt(), 1);
    EXPECT_DOUBLE_EQ(stockOf(0, warehouse).qty, before.qty - 2);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT IFNULL(SumTo, 0) FROM AAAAAAC WHERE SelfID = '000010000400501'")).toDouble(), alipay + 50);
    EXPECT_EQ(one(QStringLiteral("SELECT ServeRequire FROM AAAAABG WHERE BillID = %1").arg(id)).toString(), QStringLiteral("刹车异响"));
    // The window begins a new bill and keeps the warehouse.
    EXPECT_EQ(f->Mode, 1);
    EXPECT_TRUE(f->ClientID.isEmpty());
    EXPECT_EQ(f->stock_edit->text(), QStringLiteral("总仓"));
    EXPECT_FALSE(f->RowHasWare(1));

    TfrmBillServiceCall* view = openService(id);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->Mode, 3);
    EXPECT_EQ(view->edit_Print_Auditing->text(), QStringLiteral("已过账"));
    EXPECT_FALSE(view->tbSave->isEnabled());
    EXPECT_FALSE(view->tx_requir->isEnabled());
    EXPECT_EQ(view->tx_Client->text(), QStringLiteral("客户甲"));
    EXPECT_EQ(view->stock_edit->text(), QStringLiteral("总仓"));
    EXPECT_EQ(view->MoneyGrid->GetGridCell(svcol::MoneyName, 1), QStringLiteral("支付宝"));
    EXPECT_DOUBLE_EQ(view->MoneyGrid->GetGridCell(svcol::MoneyAmount, 1).toDouble(), 50);
    EXPECT_TRUE(view->MoneyGrid->GetGridCell(svcol::MoneyName, 2).isEmpty()) << "the income line is not a money row";
    EXPECT_EQ(listed(*view).size(), 2);
    EXPECT_EQ(view->SaleBillGrid->GetGridCell(svcol::SaleChecked, 2), QStringLiteral("1"));
    EXPECT_EQ(view->Cell(svcol::Code, 1), goodsCode(0));
    EXPECT_DOUBLE_EQ(view->Cell(svcol::Qty, 1).toDouble(), 2);
    EXPECT_EQ(view->tx_requir->toPlainText(), QStringLiteral("刹车异响"));

    // The red copy, as the journal's reversal sends it.
    const QVariantList red = CallServer(1037, {GetUserID(), GetCompanyID(), id, QString(), QString(), QString(), QString(), 0});
    ASSERT_EQ(red.value(7).toInt(), 0);
    EXPECT_EQ(counters(sell), (Counters{0, 0, 0}));
    EXPECT_DOUBLE_EQ(stockOf(0, warehouse).qty, before.qty);
    pickIn(f->tx_Client, QStringLiteral("客户甲"), QStringLiteral("客户甲"));
    ASSERT_EQ(listed(*f).size(), 2);
    EXPECT_EQ(f->SaleBillGrid->GetGridCell(svcol::SaleLeft, 1), QStringLiteral("2"));
}

// A material line the stock cannot give fails the post: no service bill stays, the sales bill
// keeps its counters, the window keeps what was typed.
TEST_F(ServiceWindowTest, AFailingLineLeavesNoBillAndTheCountersUnchanged)
{
    const int sell = sellWithService(2, 30);
    // The account set does not allow negative stock (the options dialog's setting 83).
    db->exec(QStringLiteral("UPDATE AAAAAFQ SET STATS = 0 WHERE \"Order\" = 83"));
    TfrmBillServiceCall* f = openService();
    ASSERT_TRUE(f);
    fillHeader(*f);
    tick(*f, 1);
    materialRow(*f, 1, goodsCode(0), QStringLiteral("500"));
    const QString books0 = books();
    const QStringList shown = post(*f);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("库存数量不够"))) << shown[0].toStdString();
    EXPECT_EQ(serviceBills(2) + serviceBills(1) + serviceBills(3), 0);
    EXPECT_EQ(counters(sell), (Counters{0, 0, 0}));
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAADT")).toInt(), 0);
    EXPECT_EQ(books(), books0);
    EXPECT_EQ(f->Mode, 1);
    EXPECT_EQ(f->ClientID, customer);
    EXPECT_TRUE(f->RowHasWare(1));
    // Corrected, the same bill posts.
    f->MainGrid2->SetRow(1);
    f->MainGrid2->SetColByColIndex(svcol::Qty);
    f->MainGrid2->SetGridCell(svcol::Qty, 1, QStringLiteral("1"));
    f->MainGrid2->SetColByColIndex(svcol::Memo);
    ASSERT_EQ(post(*f), QStringList());
    EXPECT_EQ(counters(sell), (Counters{1, 1, 0}));
}

// What is missing is said, in order, and nothing is stored.
TEST_F(ServiceWindowTest, TheHeaderAndMoneyRowsAreCheckedBeforeAnythingIsStored)
{
    const struct {
        const char* what;
        int filled; // header edits picked, in order client, handler, warehouse, department
        bool amountWithoutAccount;
        const char* message;
    } cases[] = {
        {"no client", 0, false, "必须输入客户!"},
        {"no handler", 1, false, "必须输入经手人!"},
        {"no warehouse", 2, false, "必须输入领料仓库！"},
        {"no department", 3, false, "必须输入部门!"},
        {"an amount without an account", 4, true, "表格中的数据无效！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TfrmBillServiceCall* f = openService();
        ASSERT_TRUE(f);
        if (c.filled > 0)
            pickIn(f->tx_Client, QStringLiteral("客户甲"), QStringLiteral("客户甲"));
        if (c.filled > 1)
            pickIn(f->tx_Person, QStringLiteral("张师傅"), QStringLiteral("张师傅"));
        if (c.filled > 2)
            pickIn(f->stock_edit, QStringLiteral("总仓"), QStringLiteral("总仓"));
        if (c.filled > 3)
            pickIn(f->tx_Branch, QStringLiteral("售后部"), QStringLiteral("售后部"));
        if (c.amountWithoutAccount)
            f->MoneyGrid->SetGridCell(svcol::MoneyAmount, 1, QStringLiteral("20"));
        const QString books0 = books();
        for (QAction* a : {f->tbSave, f->tbDraft}) {
            ScopedMessageAnswers shown;
            a->trigger();
            ASSERT_FALSE(shown.texts().isEmpty());
            EXPECT_EQ(shown.texts().first(), QString::fromUtf8(c.message));
        }
        EXPECT_EQ(books(), books0);
        f->ClientID.clear(); // closes without the save question
        f->close();
    }
}

// A draft keeps its links and texts and moves no counter; it opens again by browsing, and
// posting it uses the free service once and removes the draft.
TEST_F(ServiceWindowTest, ADraftKeepsItsLinksAndPostsLater)
{
    const int sell = sellWithService(2, 30);
    TfrmBillServiceCall* f = openService();
    ASSERT_TRUE(f);
    fillHeader(*f);
    tick(*f, 1);
    f->tx_Memo->setText(QStringLiteral("下周回访"));
    {
        ScopedMessageAnswers shown;
        f->tbDraft->trigger();
        ASSERT_TRUE(shown.texts().isEmpty()) << shown.texts().join(QLatin1Char('|')).toStdString();
    }
    ASSERT_EQ(serviceBills(1), 1);
    const int draft = one(QStringLiteral("SELECT BillID FROM AAAAABG WHERE BillType = 179 AND Draft = 1")).toInt();
    EXPECT_EQ(counters(sell), (Counters{0, 0, 0}));
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAADT WHERE ServiceID = %1").arg(draft)).toInt(), 1);
    // 后一张 on a new bill does nothing; 前一张草稿 opens the draft.
    f->tbNext->trigger();
    EXPECT_EQ(f->Mode, 1);
    f->tbLastDraft->trigger();
    ASSERT_EQ(f->Mode, 2);
    EXPECT_EQ(f->BillID, draft);
    EXPECT_EQ(f->tx_Memo->text(), QStringLiteral("下周回访"));
    EXPECT_EQ(f->SaleBillGrid->GetGridCell(svcol::SaleChecked, 1), QStringLiteral("1"));
    EXPECT_TRUE(f->tbSave->isEnabled());
    ASSERT_EQ(post(*f), QStringList());
    EXPECT_EQ(serviceBills(1), 0);
    EXPECT_EQ(serviceBills(2), 1);
    EXPECT_EQ(counters(sell), (Counters{1, 1, 0}));
    // Opening a bill by its number: an unknown number is said.
    QString typed = QStringLiteral("NO-SUCH");
    ScopedModalHook input([&](QDialog& d) {
        auto* box = qobject_cast<TfrmEditInputBox*>(&d);
        ASSERT_TRUE(box);
        box->Edit1->setText(typed);
        QTest::keyClick(box->Edit1, Qt::Key_Return);
    });
    ScopedMessageAnswers shown;
    f->tbOpen->trigger();
    EXPECT_EQ(shown.texts(), QStringList{QStringLiteral("这张服务单不存在！")});
}

// The questions and settings of a post: a bill dated off the business day asks first (option
// 37) and Cancel only puts the business day back; an empty summary is made (option 33).
TEST_F(ServiceWindowTest, PostingAsksAboutTheDateAndMakesTheSummary)
{
    sellWithService(1, 30);
    option(37);
    option(33);
    TfrmBillServiceCall* f = openService();
    ASSERT_TRUE(f);
    fillHeader(*f);
    moneyRow(*f, 1, QStringLiteral("000010000400501"), QStringLiteral("支付宝"), QStringLiteral("40"));
    f->edtBillDate->setText(GetBusinessDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(post(*f, {QStringLiteral("mycancel")}), QStringList{QStringLiteral("本张单据的日期与登录日期不同，是否还要继续过账？")});
    EXPECT_EQ(f->edtBillDate->text(), GetBusinessDateText());
    EXPECT_EQ(serviceBills(2), 0);
    ASSERT_EQ(post(*f), QStringList());
    const QString summary = one(QStringLiteral("SELECT summary FROM AAAAABG WHERE BillType = 179 AND Draft = 2")).toString();
    EXPECT_TRUE(summary.startsWith(QStringLiteral("上门服务"))) << summary.toStdString();
}

// Material beyond the stock asks as a sale does while negative stock is allowed (option 83);
// Cancel posts nothing.
TEST_F(ServiceWindowTest, MaterialBeyondTheStockAsksBeforeThePost)
{
    sellWithService(1, 30);
    option(83);
    TfrmBillServiceCall* f = openService();
    ASSERT_TRUE(f);
    fillHeader(*f);
    moneyRow(*f, 1, QStringLiteral("000010000400501"), QStringLiteral("支付宝"), QStringLiteral("40"));
    const Stock before = stockOf(0, warehouse);
    materialRow(*f, 1, goodsCode(0), QString::number(before.qty + 3));
    const QStringList shown = post(*f, {QStringLiteral("mycancel")});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], QStringLiteral("商品出现负库存，请确定是否要继续过账？\r商品编号：%1\r商品全名：机油滤清器\r当前库存：%2")
                            .arg(goodsCode(0))
                            .arg(before.qty));
    EXPECT_EQ(serviceBills(2), 0);
    EXPECT_DOUBLE_EQ(stockOf(0, warehouse).qty, before.qty);
}

// With multi-level audit (option 40) and two levels set up for the service bill: a new bill
// cannot be posted; a draft shows the strip of its levels, and once level two is signed it posts.
TEST_F(ServiceWindowTest, AuditLevelsShowOnTheDraftAndHoldThePostUntilSigned)
{
    sellWithService(1, 30);
    option(40);
    exec(QStringLiteral("INSERT INTO AAAAAAL(BillType, Auditing) VALUES(179, 2)"));
    TfrmBillServiceCall* f = openService();
    ASSERT_TRUE(f);
    fillHeader(*f);
    EXPECT_EQ(post(*f), QStringList{QStringLiteral("这张单据采用分级审核，现在还没有审核完，不能过账！")});
    EXPECT_EQ(serviceBills(2), 0);
    {
        ScopedMessageAnswers shown;
        f->tbDraft->trigger();
        ASSERT_TRUE(shown.texts().isEmpty()) << shown.texts().join(QLatin1Char('|')).toStdString();
    }
    const auto strip = [](TfrmBillServiceCall* w, int k) {
        auto* caption = w->findChild<QLabel*>(QStringLiteral("LabelInput%1").arg(k));
        auto* signer = w->findChild<QLabel*>(QStringLiteral("edtCheckInput%1").arg(k));
        return caption && signer && !caption->isHidden() ? caption->text() + signer->text() : QString();
    };
    f->tbLastDraft->trigger();
    ASSERT_EQ(f->Mode, 2);
    EXPECT_FALSE(f->pnlCheckBottom->isHidden());
    EXPECT_TRUE(strip(f, 1).startsWith(QStringLiteral("一级审核:"))) << "level one shows who saved it";
    EXPECT_EQ(strip(f, 2), QStringLiteral("二级审核:"));
    EXPECT_EQ(strip(f, 3), QString());
    EXPECT_EQ(f->AuditLock, 0);
    EXPECT_EQ(post(*f), QStringList{QStringLiteral("这张单据采用分级审核，现在还没有审核完，不能过账！")});
    EXPECT_EQ(serviceBills(1), 1);

    // Level two signed in the audit set-up.
    exec(QStringLiteral("UPDATE AAAAABG SET AuditingMan2 = '%1' WHERE BillID = %2").arg(person).arg(f->BillID));
    TfrmBillServiceCall* signed2 = openService(f->BillID);
    ASSERT_TRUE(signed2);
    EXPECT_EQ(strip(signed2, 2), QStringLiteral("二级审核:张师傅"));
    EXPECT_EQ(signed2->AuditLock, 999);
    EXPECT_EQ(post(*signed2), QStringList());
    EXPECT_EQ(serviceBills(2), 1);
    EXPECT_EQ(serviceBills(1), 0);
    f->ClientID.clear();
}

// A draft removed while open: saving it again asks, and 是 stores one new draft.
TEST_F(ServiceWindowTest, ADraftRemovedMeanwhileIsStoredAnewOnRequest)
{
    TfrmBillServiceCall* f = openService();
    ASSERT_TRUE(f);
    fillHeader(*f);
    {
        ScopedMessageAnswers shown;
        f->tbDraft->trigger();
        ASSERT_TRUE(shown.texts().isEmpty());
    }
    f->tbLastDraft->trigger();
    ASSERT_EQ(f->Mode, 2);
    const int draft = f->BillID;
    ASSERT_GE(CallServer(1054, {GetUserID(), GetCompanyID(), QStringLiteral("WS"), kServiceCallBillType, draft, 0}).last().toInt(), 0);
    ASSERT_EQ(serviceBills(1), 0);
    ScopedMessageAnswers shown({QStringLiteral("myok")});
    f->tbDraft->trigger();
    EXPECT_EQ(shown.texts(), QStringList{QStringLiteral("保存草稿失败,该单据可能已经删除,保存为新的草稿单？")});
    EXPECT_EQ(serviceBills(1), 1);
    EXPECT_NE(one(QStringLiteral("SELECT BillID FROM AAAAABG WHERE BillType = 179 AND Draft = 1")).toInt(), draft);
}

// A stored draft saved again that the server cannot finish (a material line it refuses, old lines
// it will not clear under the new header) stays as it was stored: the first message says why the
// save failed and that the stored draft is unchanged, and the draft stores the change once the
// fault is gone.
TEST_F(ServiceWindowTest, AStoredDraftWhoseSaveTheServerCannotFinishStaysAsStored)
{
    using billtest::StoredSaveFault;
    const QString lines = QStringLiteral("SELECT GROUP_CONCAT(Orientation || ':' || IFNULL(WareID, '') || ':' || Quantity, ',') FROM (SELECT * "
                                         "FROM AAAAAAR WHERE BillID = %1 ORDER BY BillDetailID)");
    for (const StoredSaveFault fault : {StoredSaveFault::RefusedLine, StoredSaveFault::LinesStay}) {
        SCOPED_TRACE(billtest::faultName(fault));
        TfrmBillServiceCall* f = openService();
        ASSERT_TRUE(f);
        fillHeader(*f);
        materialRow(*f, 1, goodsCode(1), QStringLiteral("2"));
        ScopedMessageAnswers answers;
        f->tbDraft->trigger();
        ASSERT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
        f->tbLastDraft->trigger();
        ASSERT_EQ(f->Mode, 2);
        const int id = f->BillID;
        const QString stored = one(lines.arg(id)).toString();
        materialRow(*f, 1, goodsCode(1), QStringLiteral("3"));
        const QStringList said = billtest::failedStoredSave(*db, fault, id, goods[1], [f] { return f->SaveServiceBill(1); });
        EXPECT_EQ(said, (QStringList{fault == StoredSaveFault::RefusedLine ? QStringLiteral("保存草稿失败！\n已存的草稿没有改变")
                                                                             : QStringLiteral("数据保存失败！\n原来的明细没有清除，已存的草稿没有改变"),
                                     QStringLiteral("保存到草稿失败！")}));
        EXPECT_EQ(one(lines.arg(id)).toString(), stored);
        EXPECT_EQ(f->BillID, id);
        ASSERT_TRUE(f->SaveServiceBill(1)) << answers.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT Quantity FROM AAAAAAR WHERE BillID = %1 AND WareID = '%2'").arg(id).arg(goods[1])).toDouble(), 3);
    }
}

// Another operator's draft opens only with right 558, which the server decides: the clerk is
// told, gets a new bill instead of half of that one, and the draft stays as it was.
TEST_F(ServiceWindowTest, AnotherOperatorsDraftTheServerRefusesIsNotShownHalf)
{
    TfrmBillServiceCall* f = openService();
    ASSERT_TRUE(f);
    fillHeader(*f);
    materialRow(*f, 1, goodsCode(0), QStringLiteral("1"));
    f->tx_Memo->setText(QStringLiteral("管理员的"));
    {
        ScopedMessageAnswers shown;
        f->tbDraft->trigger();
        ASSERT_TRUE(shown.texts().isEmpty()) << shown.texts().join(QLatin1Char('|')).toStdString();
    }
    const int draft = one(QStringLiteral("SELECT BillID FROM AAAAABG WHERE BillType = 179 AND Draft = 1")).toInt();
    const Rights clerk{{179, 1}, {179, 2}, {179, 3}, {179, 4}, {401, 1}, {404, 1}};
    ASSERT_NO_FATAL_FAILURE(loginClerk(clerk, clerk));
    const QString books0 = books();
    for (const char* how : {"opened by its id", "browsed to"}) {
        SCOPED_TRACE(how);
        ScopedMessageAnswers shown;
        TfrmBillServiceCall* other = nullptr;
        if (QByteArray(how) == "browsed to") {
            other = openService();
            ASSERT_TRUE(other);
            other->tbLastDraft->trigger();
        } else {
            other = openService(draft);
            ASSERT_TRUE(other);
        }
        EXPECT_EQ(shown.texts(), QStringList{QStringLiteral("您没有使用此项功能的权限！")});
        EXPECT_EQ(other->Mode, 1);
        EXPECT_EQ(other->BillID, 0);
        EXPECT_TRUE(other->ClientID.isEmpty());
        EXPECT_TRUE(other->tx_Memo->text().isEmpty());
        EXPECT_FALSE(other->RowHasWare(1));
    }
    EXPECT_EQ(books(), books0);
    EXPECT_EQ(one(QStringLiteral("SELECT ServeMemo FROM AAAAABG WHERE BillID = %1").arg(draft)).toString(), QStringLiteral("管理员的"));
}

// Money cells: amounts are expressions, zero or less empties the cell, accounts change only
// through the picker, a row whose name is emptied goes and the rows below move up.
TEST_F(ServiceWindowTest, MoneyRowsTakeAmountsAndAccountsOnlyAsAllowed)
{
    TfrmBillServiceCall* f = openService();
    ASSERT_TRUE(f);
    TStringExGrid* g = f->MoneyGrid;
    const struct {
        const char* typed;
        const char* kept;
    } amounts[] = {{"2*3+1", "7"}, {"-5", ""}, {"0", ""}, {"12.5", "12.5"}};
    for (const auto& c : amounts) {
        SCOPED_TRACE(c.typed);
        moneyRow(*f, 1, QStringLiteral("000010000400501"), QStringLiteral("支付宝"), QString::fromUtf8(c.typed));
        EXPECT_EQ(ParseFloat(g->GetGridCell(svcol::MoneyAmount, 1)), ParseFloat(QString::fromUtf8(c.kept)));
        EXPECT_EQ(g->GetGridCell(svcol::MoneyAmount, 1).isEmpty(), QString::fromUtf8(c.kept).isEmpty());
    }
    moneyRow(*f, 2, QStringLiteral("000010000400502"), QStringLiteral("微信支付"), QStringLiteral("30"));
    // A typed account name is not an account: the cell gets its name back.
    g->SetRow(2);
    g->SetColByColIndex(svcol::MoneyName);
    g->SetGridCell(svcol::MoneyName, 2, QStringLiteral("别的"));
    g->SetColByColIndex(svcol::MoneyMemo);
    EXPECT_EQ(g->GetGridCell(svcol::MoneyName, 2), QStringLiteral("微信支付"));
    // An amount on a row without an account does not stay.
    g->SetRow(3);
    g->SetColByColIndex(svcol::MoneyAmount);
    g->SetGridCell(svcol::MoneyAmount, 3, QStringLiteral("9"));
    g->SetColByColIndex(svcol::MoneyMemo);
    EXPECT_TRUE(g->GetGridCell(svcol::MoneyAmount, 3).isEmpty());
    // The first row's name emptied: the row goes, 微信支付 moves up with its account.
    g->SetRow(1);
    g->SetColByColIndex(svcol::MoneyName);
    g->SetGridCell(svcol::MoneyName, 1, QString());
    g->SetColByColIndex(svcol::MoneyMemo);
    EXPECT_EQ(g->GetGridCell(svcol::MoneyName, 1), QStringLiteral("微信支付"));
    EXPECT_EQ(g->LinkGrid()->Cells(1, 1), QStringLiteral("000010000400502"));
    bool hasMoney = false;
    EXPECT_DOUBLE_EQ(f->MoneyTotal(&hasMoney), 30);
    EXPECT_TRUE(hasMoney);
}

// 删除当前行 works on the grid that last had the focus: a money row goes and those below move
// up, a material row is emptied in place.
TEST_F(ServiceWindowTest, DeleteRowWorksOnTheGridThatHadTheFocus)
{
    TfrmBillServiceCall* f = openService();
    ASSERT_TRUE(f);
    fillHeader(*f);
    moneyRow(*f, 1, QStringLiteral("000010000400501"), QStringLiteral("支付宝"), QStringLiteral("10"));
    moneyRow(*f, 2, QStringLiteral("000010000400502"), QStringLiteral("微信支付"), QStringLiteral("20"));
    materialRow(*f, 1, goodsCode(0), QStringLiteral("1"));
    materialRow(*f, 2, goodsCode(1), QStringLiteral("1"));
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(f->MainGrid2, &in);
    f->MainGrid2->SetRow(1);
    f->nMenuDeleteRow->trigger();
    EXPECT_FALSE(f->RowHasWare(1));
    EXPECT_TRUE(f->RowHasWare(2));
    EXPECT_EQ(f->Cell(svcol::Code, 2), goodsCode(1));
    QApplication::sendEvent(f->MoneyGrid, &in);
    f->MoneyGrid->SetRow(1);
    f->nMenuDeleteRow->trigger();
    EXPECT_EQ(f->MoneyGrid->GetGridCell(svcol::MoneyName, 1), QStringLiteral("微信支付"));
    EXPECT_EQ(f->MoneyGrid->LinkGrid()->Cells(1, 1), QStringLiteral("000010000400502"));
    EXPECT_DOUBLE_EQ(f->MoneyTotal(), 20);
    EXPECT_GE(f->MoneyGrid->RowCount(), 28);
}

// Closing asks only for an unposted bill with a client; 草稿 keeps it, 放弃 drops it.
TEST_F(ServiceWindowTest, ClosingAsksHowToKeepAnUnpostedBill)
{
    sellWithService(1, 30);
    const struct {
        const char* what;
        bool client;
        const char* button; // of the save question, empty when none may come
        int drafts;
        bool closed;
    } cases[] = {
        {"empty bill", false, "", 0, true},
        {"discarded", true, "bbExit", 0, true},
        {"kept as a draft", true, "bbSaveDraft", 1, true},
        {"cancelled", true, "bbCancel", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QPointer<TfrmBillServiceCall> f = openService();
        ASSERT_TRUE(f);
        if (c.client)
            fillHeader(*f);
        int asked = 0;
        ScopedModalHook hook([&](QDialog& d) {
            auto* box = qobject_cast<TfrmBillMessageBox*>(&d);
            ASSERT_TRUE(box) << d.metaObject()->className();
            ++asked;
            box->findChild<QPushButton*>(QString::fromLatin1(c.button))->click();
        });
        ScopedMessageAnswers answers;
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(asked, c.client ? 1 : 0);
        EXPECT_EQ(serviceBills(1), c.drafts);
        EXPECT_EQ(f.isNull() || !f->isVisible(), c.closed);
        if (f) {
            f->ClientID.clear();
            f->close();
        }
    }
}

// The pickers of a material line: after the goods the cursor goes to the position while the
// line has none, then to the quantity; the unit picker (double units only) takes the unit, its
// rate and its price.
TEST_F(ServiceWindowTest, MaterialPickersFillTheLineAndMoveTheCursorOn)
{
    exec(QStringLiteral("UPDATE AAAAAFT SET UnitID = 'U1', UnitName = '个', prepPrice1 = 9 WHERE SelfID = '%1'").arg(goods[1]));
    exec(QStringLiteral("INSERT INTO AAAAADK(WareID, UnitID, UnitName, UnitRowNumber, UnitRate, PriceRetail, PrepPrice1, "
                        "BarCode) VALUES ('%1', 'U2', '盒', 1, 12, 130, 100, '6901')")
             .arg(goods[1]));
    insert(QStringLiteral("AAAAADI"), {{"CodeName", "W01"}, {"LongName", "A架一层"}, {"StockID", warehouse}});
    option(29);
    // Positions in use, each line keeping its own.
    SetSysParamEntry(kSysParamCacheSize - 1, QStringLiteral("UsePos"), QStringLiteral("True"));
    SessionSettings().PosSimpleMode = 1;
    const auto restore = qScopeGuard([] {
        SetSysParamEntry(kSysParamCacheSize - 1, QString(), QString());
        SessionSettings().PosSimpleMode = 0;
    });
    TfrmBillServiceCall* f = openService();
    ASSERT_TRUE(f);
    fillHeader(*f);
    TStringExGrid* g = f->MainGrid2;
    pickGoods(*f, 1, goodsCode(1));
    ASSERT_TRUE(f->RowHasWare(1));
    ASSERT_GE(g->GetColByColIndex(svcol::Pos), 0);
    EXPECT_EQ(g->GetCurColIndex(), svcol::Pos) << "the line has no position yet";
    {
        ScopedModalHook hook([&](QDialog& d) {
            auto* s = qobject_cast<TfrmSelectBasic*>(&d);
            ASSERT_TRUE(s) << d.metaObject()->className();
            // The picker lists where the goods lies; 全部 lists every position of the warehouse.
            ASSERT_TRUE(s->tbJob && s->tbJob->isVisible());
            s->tbJob->trigger();
            choose(*s, QStringLiteral("A架一层"));
        });
        g->OnDblClick(g);
    }
    EXPECT_EQ(f->Cell(svcol::Pos, 1), QStringLiteral("A架一层"));
    EXPECT_FALSE(f->BillRows[1].PositionID.isEmpty());
    EXPECT_EQ(g->GetCurColIndex(), svcol::Qty);
    g->SetGridCell(svcol::Qty, 1, QStringLiteral("2"));
    g->SetColByColIndex(svcol::Memo);

    g->SetColByColIndex(svcol::Unit);
    ASSERT_EQ(g->GetCurColIndex(), svcol::Unit);
    SetSysOption(29, false);
    {
        ScopedMessageAnswers answers;
        g->OnDblClick(g);
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("系统配置中没有启动双单位功能！")});
    }
    SetSysOption(29, true);
    {
        ScopedModalHook hook([&](QDialog& d) {
            auto* picker = qobject_cast<TfrmSelectPrePrice*>(&d);
            ASSERT_TRUE(picker) << d.metaObject()->className();
            picker->MainGrid->SetRow(2);
            picker->Btn_OK->click();
        });
        g->OnDblClick(g);
    }
    const auto& row = f->BillRows[1];
    EXPECT_EQ(row.UnitID, QStringLiteral("U2"));
    EXPECT_DOUBLE_EQ(row.UnitRate, 12);
    EXPECT_EQ(f->Cell(svcol::Unit, 1), QStringLiteral("盒"));
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(svcol::Price, 1)), 100);
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(svcol::Amount, 1)), 200);
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(svcol::BaseQty, 1)), 24);
    // Posted, the line leaves 24 base units from its position.
    const Stock before = stockOf(1, warehouse);
    ASSERT_EQ(post(*f), QStringList());
    EXPECT_DOUBLE_EQ(stockOf(1, warehouse).qty, before.qty - 24);
}

// Goods picked into the material grid: one record replaces the line it lands on; several go to
// the empty rows from the cursor down, past rows that hold goods, and what does not fit is
// dropped. A posted bill being viewed takes no pick at all.
TEST_F(ServiceWindowTest, PickedGoodsFillTheEmptyMaterialRowsFromTheCursorDown)
{
    const auto name = [&](int i) { return one(QStringLiteral("SELECT LongName FROM AAAAAFT WHERE SelfID = '%1'").arg(goods[i])).toString(); };
    const struct {
        const char* what;
        int cursor;
        QList<int> heldBefore; // rows holding goods 0 before the pick
        QList<int> picked;     // goods ticked in the picker
        QList<QPair<int, int>> after; // row, goods index
    } cases[] = {
        {"one record replaces its row", 1, {1}, {1}, {{1, 1}}},
        {"several skip the rows holding goods", 1, {1, 3}, {1, 2}, {{1, 0}, {2, 1}, {3, 0}, {4, 2}}},
        {"what does not fit is dropped", 49, {}, {0, 1, 2}, {{49, 0}, {50, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TfrmBillServiceCall* f = openService();
        ASSERT_TRUE(f);
        fillHeader(*f);
        ASSERT_EQ(f->MainGrid2->RowCount(), 51);
        for (int r : c.heldBefore)
            pickGoods(*f, r, goodsCode(0));
        ScopedModalHook hook([&](QDialog& d) {
            auto* s = qobject_cast<TfrmSelectBasic*>(&d);
            ASSERT_TRUE(s) << d.metaObject()->className();
            for (int i : c.picked) {
                const int row = s->MainGrid->FindRowByText(s->MainGrid->GetColByColIndex(3), name(i));
                ASSERT_GT(row, 0) << name(i).toStdString();
                if (c.picked.size() > 1)
                    s->ToggleTick(row);
                else
                    s->MainGrid->SetRow(row);
            }
            s->tbSelectClick();
        });
        f->MainGrid2->SetRow(c.cursor);
        f->MainGrid2->SetColByColIndex(svcol::Code);
        f->MainGrid2->OnDblClick(f->MainGrid2);
        QList<QPair<int, int>> held;
        for (int r = 1; r < f->MainGrid2->RowCount(); ++r)
            if (f->RowHasWare(r))
                held << qMakePair(r, int(goods.indexOf(f->BillRows[size_t(r)].SelfID)));
        EXPECT_EQ(held, c.after);
        for (const auto& [r, i] : c.after)
            EXPECT_EQ(f->Cell(svcol::Code, r), goodsCode(i));
        f->ClearAllBillRows();
        f->ClientID.clear();
        f->close();
    }

    // Viewed: Enter, Ctrl+Insert and the cell button open no picker and change nothing.
    sellWithService(1, 30);
    TfrmBillServiceCall* f = openService();
    ASSERT_TRUE(f);
    fillHeader(*f);
    materialRow(*f, 1, goodsCode(0), QStringLiteral("1"));
    ASSERT_EQ(post(*f), QStringList());
    TfrmBillServiceCall* view = openService(one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 179")).toInt());
    ASSERT_TRUE(view);
    ASSERT_EQ(view->Mode, 3);
    int opened = 0;
    ScopedModalHook hook([&](QDialog& d) {
        ++opened;
        d.reject();
    });
    TStringExGrid* g = view->MainGrid2;
    g->SetRow(1);
    g->SetColByColIndex(svcol::Code);
    for (auto [key, mods] : {std::pair{int(Qt::Key_Return), Qt::KeyboardModifiers()}, std::pair{int(Qt::Key_Insert), Qt::KeyboardModifiers(Qt::ControlModifier)}}) {
        int k = key;
        view->MainGrid2KeyDown(k, mods);
    }
    g->OnDblClick(g);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(view->Cell(svcol::Code, 1), goodsCode(0));
}

// 库存数量 fills the stock of every material line, or says that the column is not shown; a
// stored line without a price reads as a gift and a stored discount of 0 as none.
TEST_F(ServiceWindowTest, StockQuantitiesAndStoredGiftLinesOfTheMaterialGrid)
{
    option(172);
    TfrmBillServiceCall* f = openService();
    ASSERT_TRUE(f);
    fillHeader(*f);
    materialRow(*f, 1, goodsCode(0), QStringLiteral("1"));
    materialRow(*f, 2, goodsCode(1), QStringLiteral("2"));
    TStringExGrid* g = f->MainGrid2;
    const int pos = g->GetColByColIndex(svcol::StockQty);
    ASSERT_GE(pos, 0);
    g->SetColWidths(pos, 64);
    for (int r : {1, 2})
        f->SetCell(svcol::StockQty, r, QString());
    {
        ScopedMessageAnswers shown;
        f->tbQuantityCol->trigger();
        EXPECT_TRUE(shown.texts().isEmpty());
    }
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(svcol::StockQty, 1)), stockOf(0, warehouse).qty);
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(svcol::StockQty, 2)), stockOf(1, warehouse).qty);
    g->SetColWidths(pos, 0);
    {
        ScopedMessageAnswers shown;
        f->tbQuantityCol->trigger();
        EXPECT_EQ(shown.texts(), QStringList{QStringLiteral("表格二中没有配置显示库存数量列，请先点配置按扭显示此列!")});
    }

    // A line of price 0 is kept as a gift.
    g->SetRow(2);
    g->SetColByColIndex(svcol::Price);
    g->SetGridCell(svcol::Price, 2, QStringLiteral("0"));
    g->SetColByColIndex(svcol::Memo);
    {
        ScopedMessageAnswers shown;
        f->tbDraft->trigger();
        ASSERT_TRUE(shown.texts().isEmpty()) << shown.texts().join(QLatin1Char('|')).toStdString();
    }
    const int draft = one(QStringLiteral("SELECT BillID FROM AAAAABG WHERE BillType = 179 AND Draft = 1")).toInt();
    exec(QStringLiteral("UPDATE AAAAAAR SET DISCOUNT = 0 WHERE BillID = %1 AND Orientation = 1002").arg(draft));
    f->tbLastDraft->trigger();
    ASSERT_EQ(f->Mode, 2);
    EXPECT_EQ(f->Cell(svcol::Gift, 2), QStringLiteral("赠品"));
    EXPECT_EQ(f->BillRows[2].GiftFlag, 1);
    EXPECT_EQ(f->Cell(svcol::Gift, 1).isEmpty(), ParseFloat(f->Cell(svcol::Price, 1)) != 0);
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(svcol::Discount, 1)), 1);
    f->ClientID.clear();
}

// The entry price is shown only with right 529: without it a picked line shows no price and the
// price column of every row is emptied.
TEST_F(ServiceWindowTest, WithoutTheCostRightPickedLinesShowNoPrice)
{
    exec(QStringLiteral("UPDATE AAAAAFT SET IntoPrice = 8 WHERE SelfID IN ('%1', '%2')").arg(goods[0], goods[1]));
    TfrmBillServiceCall* f = openService();
    ASSERT_TRUE(f);
    fillHeader(*f);
    pickGoods(*f, 1, goodsCode(0));
    ASSERT_DOUBLE_EQ(ParseFloat(f->Cell(svcol::Price, 1)), 8);
    const Rights clerk{{179, 1}, {179, 2}, {179, 3}, {179, 4}, {401, 1}, {404, 1}};
    ASSERT_NO_FATAL_FAILURE(loginClerk(clerk, clerk));
    pickGoods(*f, 2, goodsCode(1));
    ASSERT_TRUE(f->RowHasWare(2));
    EXPECT_TRUE(f->Cell(svcol::Price, 2).isEmpty());
    EXPECT_TRUE(f->Cell(svcol::Price, 1).isEmpty()) << "the other rows' prices go too";
    f->ClearAllBillRows();
    f->ClientID.clear();
}

// A strict-serial material line: its quantity is locked and comes from the serials typed into
// the serial dialog (double-click on the quantity, or F3); a draft keeps them and shows them again;
// a bill being viewed opens the dialog read-only and keeps its serials.
TEST_F(ServiceWindowTest, AStrictSerialMaterialLineCountsTheSerialsOfItsDialog)
{
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET StrictSerial = 1 WHERE SelfID = '%1'").arg(goods[2])));
    {
        // The serials the visit uses are bought in first: a service takes only serials in stock.
        TfrmBillSellBuy* in = open(112);
        ASSERT_TRUE(in);
        header(*in, QStringLiteral("S01"));
        goodsRow(*in, 1, goodsCode(2), QString(), QStringLiteral("8"));
        ScopedModalHook hook([](QDialog& d) {
            auto* entry = qobject_cast<TfrmQuerySerialNoInput*>(&d);
            ASSERT_TRUE(entry) << d.metaObject()->className();
            for (const char* sn : {"SN-1", "SN-2", "SN-3", "SN-4"}) {
                entry->edtFrom->setText(QString::fromLatin1(sn));
                entry->edtFromEnter();
            }
            entry->tbSelect->trigger();
        });
        in->MainGrid->SetRow(1);
        in->MainGrid->SetColByColIndex(sbcol::Qty);
        in->MainGridDblClick();
        ScopedMessageAnswers answers;
        in->tbSave->trigger();
        ASSERT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    TfrmBillServiceCall* f = openService();
    ASSERT_TRUE(f);
    fillHeader(*f);
    TStringExGrid* g = f->MainGrid2;
    pickGoods(*f, 1, goodsCode(2));
    ASSERT_TRUE(f->RowHasWare(1));
    f->MainGrid2LeaveCell(svcol::Qty, 1);
    EXPECT_TRUE(g->GridCol(g->GetColByColIndex(svcol::Qty))->EditReadOnly) << "the serials give the quantity";

    const auto enterSerials = [&](const QStringList& serials, const std::function<void()>& open) {
        QList<int> modes;
        ScopedModalHook hook([&](QDialog& d) {
            auto* entry = qobject_cast<TfrmQuerySerialNoInput*>(&d);
            ASSERT_TRUE(entry) << d.metaObject()->className();
            modes << entry->Mode;
            for (const QString& s : serials) {
                entry->edtFrom->setText(s);
                entry->edtFromEnter();
            }
            entry->tbSelect->trigger();
        });
        open();
        return modes;
    };
    g->SetRow(1);
    g->SetColByColIndex(svcol::Qty);
    EXPECT_EQ(enterSerials({QStringLiteral("SN-1"), QStringLiteral("SN-2"), QStringLiteral("SN-3")}, [&] { g->OnDblClick(g); }),
              QList<int>{0});
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(svcol::Qty, 1)), 3);
    EXPECT_EQ(f->Cell(svcol::Serial, 1), QStringLiteral("SN-1|SN-2|SN-3|"));
    // F3 adds to them.
    EXPECT_EQ(enterSerials({QStringLiteral("SN-4")}, [&] { f->mnOrderNo->trigger(); }), QList<int>{0});
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(svcol::Qty, 1)), 4);
    EXPECT_DOUBLE_EQ(ParseFloat(f->Cell(svcol::Amount, 1)), 4 * ParseFloat(f->Cell(svcol::Price, 1)));

    {
        ScopedMessageAnswers shown;
        f->tbDraft->trigger();
        ASSERT_TRUE(shown.texts().isEmpty()) << shown.texts().join(QLatin1Char('|')).toStdString();
    }
    f->tbLastDraft->trigger();
    ASSERT_EQ(f->Mode, 2);
    EXPECT_EQ(GetSerialNoCount(f->BillRows[1].SerialText), 4);
    EXPECT_TRUE(SerialNoExists(f->BillRows[1].SerialText, QStringLiteral("SN-3")));
    EXPECT_EQ(f->Cell(svcol::Serial, 1), QStringLiteral("SN-1|SN-2|SN-3|SN-4|"));

    // Posted and viewed, F3 only shows the serials: what is typed there changes nothing.
    ASSERT_EQ(post(*f), QStringList());
    const int id = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 179 AND Draft = 2")).toInt();
    TfrmBillServiceCall* view = openService(id);
    ASSERT_TRUE(view);
    ASSERT_EQ(view->Mode, 3);
    view->MainGrid2->SetRow(1);
    const QString before = view->BillRows[1].SerialText;
    EXPECT_EQ(enterSerials({QStringLiteral("SN-9")}, [&] { view->mnOrderNo->trigger(); }), QList<int>{3});
    EXPECT_EQ(view->BillRows[1].SerialText, before);
    EXPECT_DOUBLE_EQ(ParseFloat(view->Cell(svcol::Qty, 1)), 4);
}

// A batch-costed material leaves from the stock batch chosen in the batch list: the line takes
// the batch's number and price, the post takes the quantity out of that batch only.
TEST_F(ServiceWindowTest, ABatchCostedMaterialLeavesFromTheChosenBatch)
{
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFT SET CostingMode = 3 WHERE SelfID = '%1'").arg(goods[1])));
    for (const auto& [block, qty, price] : {std::tuple{"B-1", "3", "10"}, std::tuple{"B-2", "4", "12"}}) {
        TfrmBillSellBuy* in = open(112);
        ASSERT_TRUE(in);
        header(*in, QStringLiteral("S01"));
        goodsRow(*in, 1, goodsCode(1), QString::fromLatin1(qty), QString::fromLatin1(price));
        type(*in, 1, sbcol::Block, QString::fromLatin1(block));
        ScopedMessageAnswers answers;
        in->tbSave->trigger();
        ASSERT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    const auto lot = [&](const char* block) {
        return one(QStringLiteral("SELECT IFNULL(SUM(Quantity), 0) FROM AAAAAEY WHERE WareID = '%1' AND BlockNumber = '%2'")
                       .arg(goods[1], QString::fromLatin1(block)))
            .toDouble();
    };
    TfrmBillServiceCall* f = openService();
    ASSERT_TRUE(f);
    fillHeader(*f);
    QStringList listed;
    const auto chooseBatch = [&](const char* block) {
        return ScopedModalHook([&listed, block](QDialog& d) {
            auto* list = qobject_cast<TfrmQueryWareStockBlock*>(&d);
            ASSERT_TRUE(list) << d.metaObject()->className();
            for (int r = 1; r < list->MainGrid->RowCount(); ++r)
                if (!list->MainGrid->GetGridCell(7, r).isEmpty())
                    listed << list->MainGrid->GetGridCell(7, r);
            const int row = list->MainGrid->FindRowByText(list->MainGrid->GetColByColIndex(7), QString::fromLatin1(block));
            ASSERT_GT(row, 0);
            list->MainGrid->SetRow(row);
            list->tbSelect->trigger();
        });
    };
    {
        auto hook = chooseBatch("B-1");
        materialRow(*f, 1, goodsCode(1), QStringLiteral("2"));
    }
    EXPECT_TRUE(listed.contains(QStringLiteral("B-1")) && listed.contains(QStringLiteral("B-2"))) << listed.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(f->Cell(svcol::Block, 1), QStringLiteral("B-1"));
    EXPECT_GT(f->BillRows[1].WareNumber, 0);
    // The goods picked again on that row replaces the line, with the batch chosen anew.
    {
        auto hook = chooseBatch("B-2");
        materialRow(*f, 1, goodsCode(1), QStringLiteral("2"));
    }
    EXPECT_EQ(f->Cell(svcol::Block, 1), QStringLiteral("B-2"));
    EXPECT_FALSE(f->RowHasWare(2));
    ASSERT_EQ(post(*f), QStringList());
    EXPECT_DOUBLE_EQ(lot("B-1"), 3);
    EXPECT_DOUBLE_EQ(lot("B-2"), 2);
    const int id = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 179 AND Draft = 2")).toInt();
    TfrmBillServiceCall* view = openService(id);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->Cell(svcol::Block, 1), QStringLiteral("B-2"));
}

// ---------------------------------------------------------------------------------------------
// Colour/size profile

// In the apparel profile a material line's quantity is entered as a colour x size matrix: the
// quantity cell is locked and takes the matrix total, the post issues the colour/size stock cell
// by cell, and the posted bill shows the matrix again.
class ServiceColorSizeTest : public ServiceWindowTest {
protected:
    void SetUp() override
    {
        savedIndustry = AppInfo().IndustryCode;
        AppInfo().IndustryCode = QStringLiteral("FZ");
        ASSERT_NO_FATAL_FAILURE(ServiceWindowTest::SetUp());
        WriteClientIni(QStringLiteral("GridSizeColorMode_112"), QStringLiteral("1"), QStringLiteral("ClientConfig"));
        for (const char* n : {"红", "蓝"})
            colors << insert(QStringLiteral("AAAAACC"), {{"CodeName", n}, {"LongName", QString::fromUtf8(n)}});
        for (const char* n : {"S", "M"})
            sizes << insert(QStringLiteral("AAAAAEC"), {{"CodeName", n}, {"LongName", n}});
        shirt = insert(QStringLiteral("AAAAAFT"), {{"CodeName", "T01"}, {"LongName", "衬衫"}});
        for (int i = 0; i < 2; ++i) {
            exec(QStringLiteral("INSERT INTO AAAACIA(WareID, ColorID, ColOrder) VALUES('%1', '%2', %3)").arg(shirt, colors[i]).arg(i + 1));
            exec(QStringLiteral("INSERT INTO AAAACHZ(WareID, SizeID, ColOrder) VALUES('%1', '%2', %3)").arg(shirt, sizes[i]).arg(i + 1));
        }
    }
    void TearDown() override
    {
        ServiceWindowTest::TearDown();
        AppInfo().IndustryCode = savedIndustry;
        ycb::bills::ResetColorSizeBlock();
    }

    using Cells = std::map<QString, double>; // "红/S" -> quantity
    // Runs `open` with a colour/size dialog that types `cells` and saves; the modes it opened in.
    QList<int> enterCells(const Cells& cells, const std::function<void()>& open)
    {
        QList<int> modes;
        ScopedModalHook hook([&](QDialog& d) {
            auto* dlg = qobject_cast<TfrmBillColorSizeInput*>(&d);
            ASSERT_TRUE(dlg) << d.metaObject()->className();
            modes << dlg->Mode;
            billtest::TypeColorSizeCells(*dlg, cells);
            if (::testing::Test::HasFatalFailure())
                return;
            dlg->bbYes->click();
        });
        open();
        return modes;
    }
    Cells stock()
    {
        Cells out;
        store::Stmt q(db->handle(), QStringLiteral("SELECT C.LongName, Z.LongName, SUM(B.Quantity) FROM AAAAAEY A JOIN AAAAAFA B ON "
                                                   "A.IndexID = B.IndexID JOIN AAAAACC C ON C.SelfID = B.ColorID JOIN AAAAAEC Z ON "
                                                   "Z.SelfID = B.SizeID WHERE A.WareID = ? GROUP BY 1, 2"));
        q.bindAll({shirt});
        while (q.step())
            if (std::abs(q.value(2).toDouble()) > 1e-9)
                out[q.text(0) + QLatin1Char('/') + q.text(1)] = q.value(2).toDouble();
        return out;
    }

    QString savedIndustry, shirt;
    QStringList colors, sizes;
};

TEST_F(ServiceColorSizeTest, AMaterialLineIssuesTheColourSizeCellsOfItsMatrix)
{
    {
        TfrmBillSellBuy* in = open(112);
        ASSERT_TRUE(in);
        header(*in, QStringLiteral("S01"));
        ASSERT_EQ(in->GridMode, 1);
        in->MainGrid->SetRow(1);
        in->MainGrid->SetColByColIndex(sbcol::Code);
        in->MainGrid->SetGridCell(sbcol::Code, 1, QStringLiteral("T01"));
        int key = Qt::Key_Return;
        in->MainGridKeyDown(key, Qt::NoModifier);
        in->MainGrid->SetColByColIndex(sbcol::Qty);
        ASSERT_EQ(enterCells({{"红/S", 3}, {"蓝/M", 2}}, [&] { in->MainGridDblClick(); }).size(), 1);
        type(*in, 1, sbcol::Price, QStringLiteral("10"));
        ScopedMessageAnswers answers;
        in->tbSave->trigger();
        ASSERT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    ASSERT_EQ(stock(), (Cells{{"红/S", 3}, {"蓝/M", 2}}));
    sellWithService(1, 30);
    TfrmBillServiceCall* f = openService();
    ASSERT_TRUE(f);
    fillHeader(*f);
    pickGoods(*f, 1, QStringLiteral("T01"));
    ASSERT_TRUE(f->RowHasWare(1));
    TStringExGrid* g = f->MainGrid2;
    g->SetColByColIndex(svcol::Qty);
    f->MainGrid2LeaveCell(svcol::Qty, 1);
    EXPECT_TRUE(g->GridCol(g->GetColByColIndex(svcol::Qty))->EditReadOnly) << "the matrix gives the quantity";
    EXPECT_EQ(enterCells({{"红/S", 1}, {"蓝/M", 2}}, [&] { g->OnDblClick(g); }), QList<int>{1});
    EXPECT_EQ(f->Cell(svcol::Qty, 1), QStringLiteral("3"));
    // Kept as a draft and opened again, the line has its matrix.
    {
        ScopedMessageAnswers shown;
        f->tbDraft->trigger();
        ASSERT_TRUE(shown.texts().isEmpty()) << shown.texts().join(QLatin1Char('|')).toStdString();
    }
    f->tbLastDraft->trigger();
    ASSERT_EQ(f->Mode, 2);
    ASSERT_TRUE(f->BillRows[1].SizeColorCells);
    EXPECT_DOUBLE_EQ(ycb::bills::SumColorSizeCells(f->BillRows[1].SizeColorCells.get()), 3);
    EXPECT_EQ(stock(), (Cells{{"红/S", 3}, {"蓝/M", 2}})) << "a draft moves no stock";
    ASSERT_EQ(post(*f), QStringList());
    EXPECT_EQ(stock(), (Cells{{"红/S", 2}}));
    const int id = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 179 AND Draft = 2")).toInt();
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 179 AND Draft = 1")).toInt(), 0);
    // The red copy gives the cells back.
    const QVariantList red = CallServer(1037, {GetUserID(), GetCompanyID(), id, QString(), QString(), QString(), QString(), 0});
    ASSERT_EQ(red.value(7).toInt(), 0);
    EXPECT_EQ(stock(), (Cells{{"红/S", 3}, {"蓝/M", 2}}));
}

// ---------------------------------------------------------------------------------------------
// Service record lists

class ServiceRecordsTest : public ServiceWindowTest {
protected:
    void complaint(const QString& client, const QString& overTime, const QString& trouble)
    {
        const QVariantList r = CallServer(1283, {GetUserID(), GetCompanyID(), 1, 0, 0, QStringLiteral("TS01"), QString(),
                                                 QStringLiteral("2026-12-01 09:00:00"), overTime, client, QString(), 0, QString(),
                                                 QString(), trouble, QString(), QString(), QStringLiteral("满　意"), QString(), person,
                                                 QString(), QStringLiteral("C"), 0});
        ASSERT_EQ(r.last().toInt(), 0);
    }
    TfrmQueryCallService* list(int right, const char* kind, const QString& partner)
    {
        TfrmQueryCallService* w = ShowCallServiceRecords(right, QString::fromLatin1(kind), partner);
        if (w)
            serviceWindows << QPointer<QWidget>(w);
        return w;
    }
    static QStringList column(TfrmQueryCallService& w, int col)
    {
        QStringList out;
        for (int r = 1; r < w.MainGrid->RowCount() && !w.MainGrid->GetGridCell(1, r).isEmpty(); ++r)
            out << w.MainGrid->GetGridCell(col, r);
        return out;
    }
};

TEST_F(ServiceRecordsTest, EachKindListsItsRecordsFilteredBySolvedAndPartner)
{
    complaint(customer, QString(), QStringLiteral("不制冷"));
    complaint(customer, QStringLiteral("2026-12-02 10:00:00"), QStringLiteral("漏水"));
    complaint(supplier, QString(), QStringLiteral("噪音"));
    db->exec(QStringLiteral("INSERT INTO AAAAADL(Number, SenderID, ServiceType1, ServiceType2) VALUES('WX000001', '%1', 'TRUE', 'false')")
                 .arg(customer));
    db->exec(QStringLiteral("INSERT INTO AAAAADL(Number, SenderID) VALUES('WX000002', '%1')").arg(supplier));

    TfrmQueryCallService* c = list(465, "C", customer);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->windowTitle(), QStringLiteral("投诉反馈记录"));
    EXPECT_EQ(c->cbxFinish->currentText(), QStringLiteral("未解决"));
    EXPECT_EQ(column(*c, 15), QStringList{QStringLiteral("不制冷")});
    c->cbxFinish->setCurrentIndex(1);
    EXPECT_EQ(column(*c, 15), QStringList{QStringLiteral("漏水")});
    c->cbxFinish->setCurrentIndex(0);
    EXPECT_EQ(column(*c, 15).size(), 2);
    EXPECT_EQ(column(*c, 5).first(), QStringLiteral("客户甲"));
    EXPECT_EQ(column(*c, 20).first(), QStringLiteral("张师傅"));
    // Each kind has its dialog: add and edit are on.
    EXPECT_TRUE(c->ToolItem(QStringLiteral("tbAdd"))->isEnabled());
    EXPECT_TRUE(c->ToolItem(QStringLiteral("tbEdit"))->isEnabled());

    // Product problems ignore the partner.
    TfrmQueryCallService* b = list(466, "B", customer);
    ASSERT_TRUE(b);
    EXPECT_TRUE(column(*b, 1).isEmpty()) << "the complaints are not product problems";

    TfrmQueryCallService* s = list(467, "S", customer);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->windowTitle(), QStringLiteral("售后服务记录查询"));
    EXPECT_TRUE(s->cbxFinish->isHidden());
    EXPECT_EQ(column(*s, 1), QStringList{QStringLiteral("WX000001")});
    EXPECT_EQ(column(*s, 12), QStringList{QStringLiteral("是")});
    EXPECT_EQ(column(*s, 13), QStringList{QStringLiteral("否")});
}

// The server decides the record rights: a list it refuses says so and stays empty; a delete it
// refuses says so, removes nothing and keeps the list as it was.
TEST_F(ServiceRecordsTest, TheServerRefusingTheRecordRightIsSaidAndChangesNothing)
{
    complaint(customer, QString(), QStringLiteral("不制冷"));
    {
        ASSERT_NO_FATAL_FAILURE(loginClerk({{467, 1}}, {{465, 1}, {467, 1}}));
        QStringList shown;
        TfrmQueryCallService* c = nullptr;
        {
            ScopedMessageAnswers answers;
            c = list(465, "C", QString());
            shown = answers.texts();
        }
        ASSERT_TRUE(c);
        EXPECT_EQ(shown, QStringList{QStringLiteral("数据库未能查询到符合条件的记录！")});
        EXPECT_TRUE(column(*c, 15).isEmpty());
        EXPECT_FALSE(c->isHidden()) << "the window stays open";
    }
    // Listed while allowed, deleted after the right went.
    ASSERT_EQ(LoginOperator(QStringLiteral("00000"), QString()), 0);
    LoginContext().UserID = QStringLiteral("00000");
    TfrmQueryCallService* c = list(465, "C", QString());
    ASSERT_TRUE(c);
    c->cbxFinish->setCurrentIndex(0);
    ASSERT_EQ(column(*c, 15), QStringList{QStringLiteral("不制冷")});
    ASSERT_NO_FATAL_FAILURE(loginClerk({{467, 1}}, {{465, 1}, {467, 1}}));
    c->MainGrid->SetRow(1);
    ScopedMessageAnswers answers({QStringLiteral("myok")});
    c->ToolItem(QStringLiteral("tbDel"))->trigger();
    EXPECT_EQ(answers.texts(), (QStringList{QStringLiteral("数据删除后不能恢复，请确认删除！"), QStringLiteral("数据库删除失败！")}));
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM SRV_ServiceRecord")).toInt(), 1);
    EXPECT_EQ(column(*c, 15), QStringList{QStringLiteral("不制冷")});
}

TEST_F(ServiceRecordsTest, DeleteAsksAndRemovesOnlyOnOk)
{
    complaint(customer, QString(), QStringLiteral("不制冷"));
    complaint(customer, QString(), QStringLiteral("漏水"));
    TfrmQueryCallService* c = list(465, "C", QString());
    ASSERT_TRUE(c);
    ASSERT_EQ(column(*c, 15).size(), 2);
    c->MainGrid->SetRow(1);
    {
        ScopedMessageAnswers cancel({QStringLiteral("mycancel")});
        c->ToolItem(QStringLiteral("tbDel"))->trigger();
        EXPECT_EQ(cancel.texts(), QStringList{QStringLiteral("数据删除后不能恢复，请确认删除！")});
    }
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM SRV_ServiceRecord")).toInt(), 2);
    {
        ScopedMessageAnswers ok({QStringLiteral("myok")});
        c->ToolItem(QStringLiteral("tbDel"))->trigger();
    }
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM SRV_ServiceRecord")).toInt(), 1);
    EXPECT_EQ(column(*c, 15).size(), 1);
    // An empty row deletes nothing.
    c->MainGrid->SetRow(5);
    ScopedMessageAnswers none;
    c->ToolItem(QStringLiteral("tbDel"))->trigger();
    EXPECT_TRUE(none.texts().isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Service record dialogs

class ServiceRecordDialogsTest : public ServiceRecordsTest {
protected:
    void SetUp() override
    {
        ServiceRecordsTest::SetUp();
        exec(QStringLiteral("UPDATE AAAAABY SET Telephone = '0591-8800', Linkman = '王先生', Address = '五一路1号' WHERE SelfID = '%1'").arg(customer));
        exec(QStringLiteral("UPDATE AAAAAFT SET Standard = '5W-30', WareType = 'JX-1' WHERE SelfID = '%1'").arg(goods[0]));
    }
    // A code typed into a picker edit and Enter: the one record of that code is taken.
    static void enterPick(QLineEdit* e, const QString& code)
    {
        e->setFocus();
        e->setText(code);
        QTest::keyClick(e, Qt::Key_Return);
    }
    // 增加 or 修改 of the list with `script` answering the record dialog.
    template <class Dialog>
    void withDialog(TfrmQueryCallService& list, const char* tool, const std::function<void(Dialog&)>& script)
    {
        bool seen = false;
        ScopedModalHook hook([&](QDialog& d) {
            auto* f = qobject_cast<Dialog*>(&d);
            ASSERT_TRUE(f) << d.metaObject()->className();
            seen = true;
            script(*f);
        });
        list.ToolItem(QLatin1String(tool))->trigger();
        EXPECT_TRUE(seen) << tool;
        QCoreApplication::sendPostedEvents(&list); // the refresh the list posted to itself
    }
    QString record(const QString& column) { return one(QStringLiteral("SELECT %1 FROM SRV_ServiceRecord ORDER BY IndexID DESC LIMIT 1").arg(column)).toString(); }
    int records() { return one(QStringLiteral("SELECT COUNT(*) FROM SRV_ServiceRecord")).toInt(); }
};

// The checks come in their order and store nothing; the client's contact and the goods' standard
// fill from the pickers; saved without touching the time pickers, the complaint is unsolved.
TEST_F(ServiceRecordDialogsTest, AComplaintIsCheckedInOrderAndSavedUnsolved)
{
    TfrmQueryCallService* c = list(465, "C", QString());
    ASSERT_TRUE(c);
    QStringList refused;
    withDialog<TfrmEditCallService>(*c, "tbAdd", [&](TfrmEditCallService& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("投诉反馈记录"));
        EXPECT_EQ(f.cbxApprove->currentText(), QStringLiteral("满　意"));
        EXPECT_EQ(f.Qty_Edit->text(), QStringLiteral("0"));
        EXPECT_FALSE(f.Answer.Check->isChecked());
        {
            ScopedMessageAnswers shown;
            f.Ok_Button->click();
            enterPick(f.edtServiceName, QStringLiteral("E01"));
            f.Ok_Button->click();
            enterPick(f.edtClientName, QStringLiteral("C01"));
            f.Ok_Button->click();
            refused = shown.texts();
        }
        EXPECT_EQ(f.edtServiceName->text(), QStringLiteral("张师傅"));
        EXPECT_EQ(f.TelEdit->text(), QStringLiteral("0591-8800"));
        EXPECT_EQ(f.LinkManEdit->text(), QStringLiteral("王先生"));
        EXPECT_EQ(f.AddressEdit->text(), QStringLiteral("五一路1号"));
        EXPECT_FALSE(f.TelEdit->isEnabled());
        enterPick(f.edtWareName, goodsCode(0));
        EXPECT_EQ(f.StandardEdit->text(), QStringLiteral("5W-30"));
        EXPECT_EQ(f.TypeEdit->text(), QStringLiteral("JX-1"));
        f.edtBillNumber->setText(QStringLiteral("TS-9"));
        f.Qty_Edit->setText(QStringLiteral("2.5"));
        f.memTrouble->setPlainText(QStringLiteral("不制冷"));
        EXPECT_EQ(records(), 0);
        f.Ok_Button->click();
    });
    EXPECT_EQ(refused, (QStringList{QStringLiteral("必须选择服务人员！"), QStringLiteral("必须选择客户名称！"), QStringLiteral("必须选择产品名称！")}));
    ASSERT_EQ(records(), 1);
    EXPECT_EQ(record(QStringLiteral("AnswerTime || '|' || OverTime")), QStringLiteral("|"));
    EXPECT_DOUBLE_EQ(record(QStringLiteral("WareQty")).toDouble(), 2.5);
    EXPECT_EQ(record(QStringLiteral("Kind")), QStringLiteral("C"));
    EXPECT_EQ(record(QStringLiteral("ServerBillID")).toInt(), 0);
    EXPECT_EQ(c->cbxFinish->currentText(), QStringLiteral("未解决"));
    EXPECT_EQ(column(*c, 15), QStringList{QStringLiteral("不制冷")}) << "the list refreshed itself";

    // Only the finish date checked: the finish time takes the time picker's time; the record
    // keeps its IndexID and moves to 已解决.
    const QString id = record(QStringLiteral("IndexID"));
    c->MainGrid->SetRow(1);
    withDialog<TfrmEditCallService>(*c, "tbEdit", [&](TfrmEditCallService& f) {
        EXPECT_EQ(f.Mode, 2);
        EXPECT_EQ(f.edtBillNumber->text(), QStringLiteral("TS-9"));
        EXPECT_EQ(f.edtClientName->text(), QStringLiteral("客户甲"));
        EXPECT_EQ(f.TelEdit->text(), QStringLiteral("0591-8800"));
        f.Over.Check->setChecked(true);
        f.Over.Date->setDate(QDate(2026, 12, 3));
        f.Over.Time->setTime(QTime(14, 5, 6));
        f.Ok_Button->click();
    });
    EXPECT_EQ(records(), 1);
    EXPECT_EQ(record(QStringLiteral("IndexID")), id);
    EXPECT_EQ(record(QStringLiteral("OverTime")), QStringLiteral("2026-12-03 14:05:06"));
    EXPECT_TRUE(column(*c, 15).isEmpty()) << "solved now";
    c->cbxFinish->setCurrentIndex(1);
    EXPECT_EQ(column(*c, 4), QStringList{QStringLiteral("2026-12-03 14:05:06")});
}

// Picking an on-site service bill fills the client, the person, the bill number and the texts;
// the bill's ID is saved, and cleared from the edit it is 0 again.
TEST_F(ServiceRecordDialogsTest, AComplaintIsFilledFromAnOnSiteServiceBill)
{
    exec(QStringLiteral("INSERT INTO AAAAABG(BillType, Draft, Number, ClientID, PersonID, CompanyID, ServeRequire, ServeMethod, CustomerIdea, ServeMemo) "
                        "VALUES(179, 2, 'FW-7', '%1', '%2', '%3', '上门安装', '电话预约', '很满意', '已完成')")
             .arg(customer, person, GetCompanyID()));
    const int bill = one(QStringLiteral("SELECT BillID FROM AAAAABG WHERE Number = 'FW-7'")).toInt();
    TfrmQueryCallService* c = list(465, "C", QString());
    ASSERT_TRUE(c);
    withDialog<TfrmEditCallService>(*c, "tbAdd", [&](TfrmEditCallService& f) {
        {
            ScopedModalHook picker([](QDialog& d) {
                auto* p = qobject_cast<TfrmQueryCommBuyAndSals*>(&d);
                ASSERT_TRUE(p) << d.metaObject()->className();
                p->MainGrid->SetRow(1);
                p->tbSelectClick();
            });
            enterPick(f.edtServiceBillID, QString());
        }
        EXPECT_EQ(f.edtServiceBillID->text(), QStringLiteral("FW-7"));
        EXPECT_EQ(f.ServerBillID, bill);
        EXPECT_EQ(f.edtClientName->text(), QStringLiteral("客户甲"));
        EXPECT_EQ(f.edtServiceName->text(), QStringLiteral("张师傅"));
        EXPECT_EQ(f.TelEdit->text(), QStringLiteral("0591-8800"));
        EXPECT_EQ(f.memTrouble->toPlainText(), QStringLiteral("上门安装"));
        EXPECT_EQ(f.memResolvent->toPlainText(), QStringLiteral("电话预约"));
        EXPECT_EQ(f.memOpinion->toPlainText(), QStringLiteral("很满意"));
        EXPECT_EQ(f.memMemo->toPlainText(), QStringLiteral("已完成"));
        enterPick(f.edtWareName, goodsCode(0));
        f.Ok_Button->click();
    });
    ASSERT_EQ(records(), 1);
    EXPECT_EQ(record(QStringLiteral("ServerBillID")).toInt(), bill);
    c->cbxFinish->setCurrentIndex(0);
    EXPECT_EQ(c->MainGrid->GetGridCell(2, 1), QStringLiteral("FW-7"));
    c->MainGrid->SetRow(1);
    withDialog<TfrmEditCallService>(*c, "tbEdit", [&](TfrmEditCallService& f) {
        EXPECT_EQ(f.ServerBillID, bill);
        f.edtServiceBillID->clear();
        f.Ok_Button->click();
    });
    EXPECT_EQ(record(QStringLiteral("ServerBillID")).toInt(), 0);
}

// The product problem dialog has no client, asks for its record time and shows the operator.
TEST_F(ServiceRecordDialogsTest, AProductProblemNeedsItsRecordTime)
{
    TfrmQueryCallService* b = list(466, "B", QString());
    ASSERT_TRUE(b);
    QStringList refused;
    withDialog<TfrmEditTestBug>(*b, "tbAdd", [&](TfrmEditTestBug& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("产品问题记录"));
        EXPECT_TRUE(f.edtClientName->isHidden());
        EXPECT_EQ(f.lblTestMan->text(), GetUserName());
        enterPick(f.edtServiceName, QStringLiteral("E01"));
        enterPick(f.edtWareName, goodsCode(1));
        {
            ScopedMessageAnswers shown;
            f.Ok_Button->click();
            refused = shown.texts();
        }
        f.Answer.Check->setChecked(true);
        f.Answer.Date->setDate(QDate(2026, 12, 5));
        f.Answer.Time->setTime(QTime(9, 30, 0));
        f.memTrouble->setPlainText(QStringLiteral("异响"));
        f.Ok_Button->click();
    });
    EXPECT_EQ(refused, QStringList{QStringLiteral("必须选择记录时间！")});
    ASSERT_EQ(records(), 1);
    EXPECT_EQ(record(QStringLiteral("Kind || '|' || AnswerTime || '|' || ClientID || '|' || WareQty")),
              QStringLiteral("B|2026-12-05 09:30:00||0.0"));
    EXPECT_EQ(b->MainGrid->GetGridCell(5, 1), QStringLiteral("异响")) << "a record without a bill has no first column";
}

// The number is proposed from the count of records; the states and collection methods typed
// before are offered once each; the charges add up; the serial number's intake count shows.
TEST_F(ServiceRecordDialogsTest, AnAfterSaleRecordProposesLearnsCountsAndAddsUp)
{
    const char* states[] = {"待料", "维修中", "", "待料"};
    for (int i = 0; i < 11; ++i)
        exec(QStringLiteral("INSERT INTO AAAAADL(Number, MachineStatus, GetMethod, SerialNo) VALUES('WX%1', '%2', '%3', '%4')")
                 .arg(i + 1, 6, 10, QLatin1Char('0'))
                 .arg(QString::fromUtf8(states[i % 4]), i == 0 ? QStringLiteral("快递") : QString(), i < 3 ? QStringLiteral("SN''7") : QStringLiteral("SN%1").arg(i)));
    TfrmQueryCallService* s = list(467, "S", QString());
    ASSERT_TRUE(s);
    withDialog<TfrmEditAfterSaleService>(*s, "tbAdd", [&](TfrmEditAfterSaleService& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("售后服务记录单"));
        EXPECT_EQ(f.edtNumber->text(), QStringLiteral("WX000012"));
        QStringList items;
        for (int i = 0; i < f.cbxMachineStatus->count(); ++i)
            items << f.cbxMachineStatus->itemText(i);
        EXPECT_EQ(items, (QStringList{QStringLiteral("维修中"), QStringLiteral("已报价"), QStringLiteral("维修完毕"), QStringLiteral("已取走"),
                                      QStringLiteral("未修退回"), QStringLiteral("待料")}));
        EXPECT_EQ(f.cbxGetMethod->count(), 3);
        EXPECT_EQ(f.lbl_Comment->text(), QString()) << "a new record shows no warning";
        enterPick(f.edtSender, QStringLiteral("C01"));
        EXPECT_EQ(f.edtSenderTel->text(), QStringLiteral("0591-8800"));
        enterPick(f.edtReceiver, QStringLiteral("E01"));
        f.cbxServiceType2->setChecked(true);
        f.edtSerialNo->setText(QStringLiteral("SN'7"));
        f.edtMaterialMoney->setText(QStringLiteral("12.5"));
        f.edtManuallyMoney->setText(QStringLiteral("30"));
        emit f.edtManuallyMoney->editingFinished();
        EXPECT_DOUBLE_EQ(ParseFloat(f.edtMaterialMoney->text()), 12.5);
        EXPECT_DOUBLE_EQ(ParseFloat(f.edtSumTo->text()), 42.5);
        f.Ok_Button->click();
    });
    ASSERT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAADL")).toInt(), 12);
    const QString last = QStringLiteral(" FROM AAAAADL ORDER BY IndexID DESC LIMIT 1");
    EXPECT_EQ(one(QStringLiteral("SELECT Number || '|' || SenderID || '|' || ServiceType1 || ServiceType2 || '|' || MaterialMoney || '|' || "
                                 "ManuallyMoney || '|' || SumTo")
                  + last)
                  .toString(),
              QStringLiteral("WX000012|%1|FALSETRUE|12.5|30.0|42.5").arg(customer));
    EXPECT_EQ(one(QStringLiteral("SELECT ReceiverID") + last).toString(), person);
    // The machine came in four times now, this one included.
    const int row = int(column(*s, 1).indexOf(QStringLiteral("WX000012"))) + 1;
    ASSERT_GT(row, 0);
    s->MainGrid->SetRow(row);
    withDialog<TfrmEditAfterSaleService>(*s, "tbEdit", [&](TfrmEditAfterSaleService& f) {
        EXPECT_EQ(f.Mode, 2);
        EXPECT_TRUE(f.cbxServiceType2->isChecked());
        EXPECT_EQ(f.edtSender->text(), QStringLiteral("客户甲"));
        EXPECT_EQ(f.lbl_Comment->text(), QStringLiteral("提示：此机已经维修过4次！"));
        f.edtClientName->setText(QStringLiteral("不存"));
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAADL WHERE ClientName = '不存'")).toInt(), 0) << "Esc closes without saving";
    // A refused save says so, keeps the dialog and stores nothing.
    withDialog<TfrmEditAfterSaleService>(*s, "tbAdd", [&](TfrmEditAfterSaleService& f) {
        f.edtGetMoney->setText(QStringLiteral("-5"));
        ScopedMessageAnswers shown;
        f.Ok_Button->click();
        EXPECT_EQ(shown.texts(), QStringList{QStringLiteral("保存数据出错，请检查是否录入完整！")});
        EXPECT_TRUE(f.isVisible());
    });
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAADL")).toInt(), 12);
}

// ---------------------------------------------------------------------------------------------
// Service status

class ServiceStatusTest : public ServiceWindowTest {
protected:
    TfrmQueryServiceComplexion* status(int mode = 1, const QString& condition = QString(), const QString& client = QString(),
                                       const QString& sell = QString())
    {
        TfrmQueryServiceComplexion* w = ShowServiceComplexion(mode, condition, client, sell);
        if (w)
            serviceWindows << QPointer<QWidget>(w);
        return w;
    }
    // The cells of the first grid row from column 1, joined by '|'; numbers as plain numbers.
    static QString firstRow(TfrmQueryServiceComplexion& w)
    {
        QStringList out;
        for (int c = 1; c < w.MainGrid->ColCount(); ++c) {
            const QString t = w.MainGrid->GetGridCell(c, 1);
            bool number = false;
            const double v = t.toDouble(&number);
            out << (number ? QString::number(v) : t);
        }
        return out.join(u'|');
    }
    static int rows(TfrmQueryServiceComplexion& w)
    {
        int n = 0;
        while (n + 1 < w.MainGrid->RowCount() && !w.MainGrid->GetGridCell(1, n + 1).isEmpty())
            ++n;
        return n;
    }
    void counters(int sell, int count, int done, const QString& term)
    {
        exec(QStringLiteral("UPDATE AAAAABG SET ServeCount = %1, ServeDone = %2, ServeTerm = '%3' WHERE BillID = %4").arg(count).arg(done).arg(term).arg(sell));
    }
};

// Per client: allowed, used and remaining (each bill at least 0), charged and total; the filter
// items choose the sales bills by their remaining services and term.
TEST_F(ServiceStatusTest, TheFilterItemsChooseTheSalesBillsBeforeTheyAreSummed)
{
    const int a = sellWithService(3, 30), b = sellWithService(2, 30);
    const QString today = GetBusinessDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString later = GetBusinessDate().addDays(30).toString(QStringLiteral("yyyy-MM-dd"));
    counters(a, 3, 1, later);
    counters(b, 2, 4, later);
    TfrmQueryServiceComplexion* w = status();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("客户服务情况统计"));
    EXPECT_EQ(w->CB_Condition->currentText(), QStringLiteral("还有免费服务"));
    EXPECT_EQ(firstRow(*w), QStringLiteral("客户甲|市区|3|1|2|0|0")) << "only the bill with services left";
    w->CB_Condition->setCurrentIndex(0);
    EXPECT_EQ(firstRow(*w), QStringLiteral("客户甲|市区|5|5|2|0|0")) << "2 + 0, never negative per bill";
    const struct {
        const char* what;
        QString term;
        int item;
        QString shown;
    } cases[] = {
        {"a term of today is within", today, 1, QStringLiteral("客户甲|市区|3|1|2|0|0")},
        {"an empty term has ended", QString(), 1, QString()},
        {"an empty term has ended for item 2", QString(), 2, QStringLiteral("客户甲|市区|3|1|2|0|0")},
        {"a past term", GetBusinessDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd")), 2, QStringLiteral("客户甲|市区|3|1|2|0|0")},
        {"item 3 takes the bills used up within their term", later, 3, QStringLiteral("客户甲|市区|2|4|0|0|0")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        counters(a, 3, 1, k.term);
        w->CB_Condition->setCurrentIndex(0);
        w->CB_Condition->setCurrentIndex(k.item);
        EXPECT_EQ(firstRow(*w).section(u'|', 0, 0).isEmpty() ? QString() : firstRow(*w), k.shown);
    }
    // A draft or cancelled sales bill never counts.
    counters(a, 3, 1, later);
    exec(QStringLiteral("UPDATE AAAAABG SET OldAbolish = 'T' WHERE BillID = %1").arg(b));
    w->CB_Condition->setCurrentIndex(0);
    EXPECT_EQ(firstRow(*w), QStringLiteral("客户甲|市区|3|1|2|0|0"));
    exec(QStringLiteral("UPDATE AAAAABG SET Draft = 1 WHERE BillID = %1").arg(a));
    w->CB_Condition->setCurrentIndex(1);
    w->CB_Condition->setCurrentIndex(0);
    EXPECT_EQ(rows(*w), 0);
    EXPECT_EQ(w->MainGrid->RowCount(), 28);
}

// A posted service bill uses one free service: the status shows one fewer; the levels open each
// other with the same filter, and the last opens the service bill.
TEST_F(ServiceStatusTest, APostedServiceBillShowsAsOneFreeServiceFewer)
{
    const int sell = sellWithService(2, 30);
    TfrmQueryServiceComplexion* before = status();
    ASSERT_TRUE(before);
    EXPECT_EQ(firstRow(*before), QStringLiteral("客户甲|市区|2|0|2|0|0"));
    TfrmBillServiceCall* f = openService();
    ASSERT_TRUE(f);
    fillHeader(*f);
    moneyRow(*f, 1, QStringLiteral("000010000400501"), QStringLiteral("支付宝"), QStringLiteral("20"));
    tick(*f, 1);
    f->tx_requir->setPlainText(QStringLiteral("空调不制冷"));
    ASSERT_EQ(post(*f), QStringList());
    const int service = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 179 AND Draft = 2")).toInt();
    TfrmQueryServiceComplexion* w = status();
    ASSERT_TRUE(w);
    EXPECT_EQ(firstRow(*w), QStringLiteral("客户甲|市区|2|1|1|0|1"));

    w->MainGrid->SetRow(1);
    w->ToolItem(QStringLiteral("tbDetail"))->trigger();
    TfrmQueryServiceComplexion* sales = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* q = qobject_cast<TfrmQueryServiceComplexion*>(t); q && q->Mode == 2)
            sales = q;
    ASSERT_TRUE(sales);
    serviceWindows << QPointer<QWidget>(sales);
    EXPECT_EQ(sales->windowTitle(), QStringLiteral("销售单服务情况"));
    EXPECT_EQ(sales->Condition, w->Condition) << "the filter item of the first level";
    EXPECT_TRUE(sales->CB_Condition->isHidden());
    EXPECT_EQ(sales->MainGrid->LinkGrid()->Cells(0, 1), QString::number(sell));
    EXPECT_EQ(firstRow(*sales).section(u'|', 2), QStringLiteral("2|1|0|1"));
    sales->MainGrid->SetRow(1);
    sales->OpenRow();
    TfrmQueryServiceComplexion* list = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* q = qobject_cast<TfrmQueryServiceComplexion*>(t); q && q->Mode == 3)
            list = q;
    ASSERT_TRUE(list);
    serviceWindows << QPointer<QWidget>(list);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("服务单"));
    EXPECT_EQ(list->MainGrid->LinkGrid()->Cells(0, 1), QString::number(service));
    EXPECT_EQ(list->MainGrid->GetGridCell(4, 1), QStringLiteral("空调不制冷"));
    list->MainGrid->SetRow(1);
    list->ToolItem(QStringLiteral("tbLog"))->trigger();
    TfrmBillServiceCall* shown = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<TfrmBillServiceCall*>(t); s && s->BillID == service)
            shown = s;
    ASSERT_TRUE(shown);
    serviceWindows << QPointer<QWidget>(shown);
    // An empty row opens nothing.
    list->MainGrid->SetRow(5);
    list->OpenRow();
}

} // namespace
