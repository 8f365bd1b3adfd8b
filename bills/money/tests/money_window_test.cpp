// The money bill window through the in-process server, as a user drives it: each bill type opens
// with its own header and captions; the checks refuse a bill with the window's message and store
// nothing; a receipt picks its partner, lists the partner's open sales bills, assigns its amount
// to them and posts, and the journal and the settlement links follow; drafts come back as saved.
#include "MoneyFixture.h"
#include "bills/framework/BillPayNumber.h"
#include "server/posting/tests/Ledger.h"

#include <algorithm>

namespace {

using moneytest::kCash;
using moneytest::kExpense;
using moneytest::MoneyWindow;

TEST_F(MoneyWindow, EachTypeOpensWithItsHeaderAndCaptions)
{
    struct Case {
        int type;
        const char* caption;
        bool partner, account, settle, mode;
        const char* col1;
        const char* col3;
    } cases[] = {
        {171, "收 款 单", true, false, true, true, "账户编号", "金额"},
        {172, "付 款 单", true, false, true, true, "账户编号", "金额"},
        {173, "现 金 费 用 单", false, false, false, false, "费用编号", "金额"},
        {174, "一 般 费 用 单", true, true, false, false, "费用编号", "金额"},
        {175, "其 它 收 入", true, true, false, false, "收入编号", "收入金额"},
        {176, "银行存取款单", false, true, false, false, "账户编号", "收款金额"},
        {177, "职员借款单", true, false, false, false, "账户编号", "金额"},
        {178, "职员还款单", true, false, false, false, "账户编号", "金额"},
        {180, "代收货款单", true, false, true, false, "账户编号", "金额"},
        {182, "固 定 资 产 购 置", true, true, false, false, "编号", "金额"},
        {183, "固 定 资 产 变 卖", true, true, false, false, "编号", "金额"},
        {184, "固 定 资 产 折 旧", false, false, false, false, "编号", "折旧金额"},
        {185, "待 摊 费 用 发 生", false, false, false, false, "账户编号", "支款金额"},
        {186, "待 摊 费 用 摊 销", false, false, false, false, "费用编号", "金额"},
        {187, "调 账-应 收 款 增 加", true, false, false, false, "收入编号", "增加金额"},
        {188, "调 账-应 收 款 减 少", true, false, false, false, "费用编号", "减少金额"},
        {189, "调 账-应 付 款 增 加", true, false, false, false, "费用编号", "增加金额"},
        {190, "调 账-应 付 款 减 少", true, false, false, false, "收入编号", "减少金额"},
        {191, "调 账-资 金 增 加", false, true, false, false, "收入编号", "金额"},
        {192, "调 账-资 金 减 少", false, true, false, false, "费用编号", "金额"},
        {193, "支付工资单", false, true, false, false, "科目编号", "支付金额"},
        {194, "工资费用分配", false, true, false, false, "费用编号", "金额"},
        {228, "配送付款单", true, false, true, true, "账户编号", "金额"},
        {229, "配送收款单", true, false, true, true, "账户编号", "金额"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        TfrmBillMoneyExes* f = openMoney(c.type);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(f->lblCaption->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(f->Client_Edit->isVisibleTo(f), c.partner);
        EXPECT_EQ(f->account_edit->isVisibleTo(f), c.account);
        EXPECT_EQ(f->JiePanel->isVisibleTo(f), c.settle);
        EXPECT_EQ(f->rgBalanceBWMode->isVisibleTo(f), c.mode);
        EXPECT_EQ(f->MainGrid->GridCol(f->MainGrid->GetColByColIndex(mncol::Code))->Caption(), QString::fromUtf8(c.col1));
        EXPECT_EQ(f->MainGrid->GridCol(f->MainGrid->GetColByColIndex(mncol::Amount))->Caption(), QString::fromUtf8(c.col3));
        if (!c.partner) // the handler takes the partner's place
            EXPECT_FALSE(f->Panel3->isVisibleTo(f));
        delete f;
    }
}

TEST_F(MoneyWindow, SpecialLayouts)
{
    TfrmBillMoneyExes* inv = openMoney(196);
    ASSERT_TRUE(inv);
    EXPECT_FALSE(inv->MainGrid->isVisibleTo(inv));
    EXPECT_TRUE(inv->JieSuanGrid->isVisibleTo(inv));
    EXPECT_TRUE(inv->pnlInvoicePlus->isVisibleTo(inv));
    EXPECT_FALSE(inv->tbRecast->isVisible());
    EXPECT_FALSE(inv->tbBalance->isVisible());

    TfrmBillMoneyExes* lend = openMoney(177);
    ASSERT_TRUE(lend);
    EXPECT_FALSE(lend->pnlClientBottom->isVisibleTo(lend));
    EXPECT_TRUE(lend->lblPersonLend->isVisibleTo(lend));
    EXPECT_EQ(lend->lblPersonLend->text(), QStringLiteral("这里职员是单位模拟的"));

    TfrmBillMoneyExes* cod = openMoney(180);
    ASSERT_TRUE(cod);
    EXPECT_TRUE(cod->cbxIsPrepare->isVisibleTo(cod));
    EXPECT_FALSE(cod->rgBalanceBWMode->isVisibleTo(cod));
    EXPECT_TRUE(cod->Freight_Edit->isVisibleTo(cod));

    TfrmBillMoneyExes* wages = openMoney(194);
    ASSERT_TRUE(wages);
    EXPECT_FALSE(wages->account_edit->isEnabled());
    EXPECT_EQ(wages->account_edit->text(), QStringLiteral("应付工资"));
}

TEST_F(MoneyWindow, ChecksRefuseWithTheirMessageAndStoreNothing)
{
    struct Case {
        const char* name;
        int type;
        bool partner;
        QString amount; // empty: no row
        int button;     // 1 post, 2 draft
        const char* message;
    } cases[] = {
        {"receipt without partner", 171, false, QStringLiteral("10"), 1, "必须输入往来单位!"},
        {"receipt row of 0", 171, true, QStringLiteral("0"), 1, "第 1 行录入错误!"},
        {"post without rows", 171, true, QString(), 1, "没有有效数据!"},
        {"draft without rows", 171, false, QString(), 2, "表格无有效数据!"},
        {"cash expense cleared to nothing", 173, false, QStringLiteral("-5"), 1, "第 1 行录入错误!"},
        {"bank move paid short", 176, false, QStringLiteral("90"), 1, "付（收）款金额与应付（收）款总金额不等，请修正！"},
        {"salary without salary", 193, false, QStringLiteral("10"), 2, "没有可支付的工资，请确定是否录入了当月的工资！"},
    };
    const QString before = books();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmBillMoneyExes* f = openMoney(c.type);
        ASSERT_TRUE(f);
        if (c.partner)
            pick(f->Client_Edit, QStringLiteral("C01"));
        if (!c.amount.isNull())
            accountRow(*f, 1, c.type == 171 || c.type == 176 ? QStringLiteral("0000100003") : QStringLiteral("000040000300005"), c.amount);
        if (c.type == 176) {
            f->Panel7DblClick();
            f->money_edit->setText(QStringLiteral("80"));
        }
        ScopedMessageAnswers answers;
        (c.button == 1 ? f->tbSave : f->tbDraft)->trigger();
        EXPECT_EQ(answers.texts().value(0), QString::fromUtf8(c.message)) << answers.texts().join(QLatin1Char('|')).toStdString();
        delete f;
    }
    EXPECT_EQ(books(), before);
}

TEST_F(MoneyWindow, AmountCellsFollowTheType)
{
    struct Case {
        int type;
        const char* typed;
        const char* shown;
    } cases[] = {
        {171, "-20", "-20"}, {171, "10+5*2", "20"}, {174, "0", ""}, {174, "-3", ""}, {174, "12.345", "12.35"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TfrmBillMoneyExes* f = openMoney(c.type);
        accountRow(*f, 1, c.type == 171 ? kCash : kExpense, QString::fromUtf8(c.typed));
        EXPECT_EQ(f->Cell(mncol::Amount, 1), QString::fromUtf8(c.shown));
        delete f;
    }
}

TEST_F(MoneyWindow, TheNextReceiptAfterAPostedOneHasNothingToDistribute)
{
    option(136);
    ASSERT_GT(sale(QStringLiteral("2"), QStringLiteral("50")), 0);
    TfrmBillMoneyExes* f = openMoney(171);
    ASSERT_TRUE(f);
    pick(f->Client_Edit, QStringLiteral("C01"));
    accountRow(*f, 1, kCash, QStringLiteral("30"));
    EXPECT_EQ(f->Labelno->text(), QStringLiteral("可分配金额:30"));
    {
        ScopedMessageAnswers answers;
        f->tbSave->trigger();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    ASSERT_TRUE(f->Client_Edit->text().isEmpty());
    EXPECT_EQ(f->Labelno->text(), QStringLiteral("可分配金额:0"));
    delete f;
}

TEST_F(MoneyWindow, ReceiptSettlesTheOpenSaleAndPosts)
{
    option(136);
    const qint64 sold = sale(QStringLiteral("2"), QStringLiteral("50"));
    ASSERT_GT(sold, 0);
    TfrmBillMoneyExes* f = openMoney(171);
    ASSERT_TRUE(f);
    pick(f->Client_Edit, QStringLiteral("C01"));
    // The partner's open sale is listed with its balance.
    EXPECT_EQ(f->JieSuanGrid->GetGridCell(stlcol::Number, 1), one(QStringLiteral("SELECT Number FROM AAAAABG WHERE BillID = %1").arg(sold)).toString());
    EXPECT_EQ(f->JieSuanGrid->GetGridCell(stlcol::Balance, 1), QStringLiteral("100"));
    EXPECT_EQ(f->ArAPSumTo->text(), QStringLiteral("100"));
    accountRow(*f, 1, kCash, QStringLiteral("60"));
    f->tbAutoAssignClick();
    EXPECT_EQ(f->JieSuanGrid->GetGridCell(stlcol::Settled, 1), QStringLiteral("60"));
    EXPECT_EQ(f->JieSuanGrid->GetGridCell(stlcol::Rest, 1), QStringLiteral("40"));
    EXPECT_EQ(f->Labelno->text(), QStringLiteral("可分配金额:0"));
    {
        ScopedMessageAnswers answers;
        f->tbSave->trigger();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    const qint64 receipt = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 171 AND Draft = 2")).toLongLong();
    ASSERT_GT(receipt, 0);
    EXPECT_DOUBLE_EQ(journalBalance(), 0);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT ReceiveSumTo FROM AAAAABY WHERE SelfID = '%1'").arg(customer)).toDouble(), 40);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SumTo FROM AAAAADD WHERE GatheringBillID = %1 AND BillID = %2").arg(receipt).arg(sold)).toDouble(), 60);
    // The window is ready for the next receipt.
    EXPECT_TRUE(f->Client_Edit->text().isEmpty());

    // Opened again read-only, the posted receipt shows its amount and its settlement.
    TfrmBillMoneyExes* seen = openMoney(171, int(receipt), QLatin1Char('D'), QLatin1Char('I'));
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->Cell(mncol::Amount, 1), QStringLiteral("60"));
    EXPECT_EQ(seen->JieSuanGrid->GetGridCell(stlcol::Settled, 1), QStringLiteral("60"));
    EXPECT_FALSE(seen->tbSave->isEnabled());
    EXPECT_TRUE(seen->tbRecast->isEnabled());
    // However the caller names its state (a query's view passes 'I', the opener hands the
    // window 'B'), the posted receipt reads as posted.
    for (const QChar state : {QLatin1Char('D'), QLatin1Char('I'), QLatin1Char('B')}) {
        TfrmBillMoneyExes* view = openMoney(171, int(receipt), state, QLatin1Char('I'));
        ASSERT_TRUE(view);
        EXPECT_EQ(view->lblStatus->text(), QStringLiteral("已过账")) << QString(state).toStdString();
        EXPECT_FALSE(view->lblAuditingPic->isHidden()) << QString(state).toStdString();
        EXPECT_FALSE(view->tbSave->isEnabled()) << QString(state).toStdString();
    }
    // The window that posted it is ready for the next receipt, unposted.
    EXPECT_EQ(f->lblStatus->text(), QStringLiteral("未过账"));

    // A second receipt can settle only the 40 left: a row settled beyond it is refused before
    // anything is stored, with the row named.
    TfrmBillMoneyExes* second = openMoney(171);
    pick(second->Client_Edit, QStringLiteral("C01"));
    EXPECT_EQ(second->JieSuanGrid->GetGridCell(stlcol::Balance, 1), QStringLiteral("40"));
    accountRow(*second, 1, kCash, QStringLiteral("50"));
    second->JieSuanGrid->SetGridCell(stlcol::Settled, 1, QStringLiteral("50"));
    const QString books = one(QStringLiteral("SELECT COUNT(*) || '/' || IFNULL(SUM(SumTo), 0) FROM AAAAAAN")).toString();
    {
        ScopedMessageAnswers answers;
        second->tbSave->trigger();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("第 1 行的结算金额超过了该单据的未结金额！")});
    }
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 171")).toInt(), 1);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) || '/' || IFNULL(SUM(SumTo), 0) FROM AAAAAAN")).toString(), books);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT IFNULL(SUM(SumTo), 0) FROM AAAAADD WHERE BillID = %1").arg(sold)).toDouble(), 60);

    // Settled within what is open, the receipt posts.
    second->JieSuanGrid->SetGridCell(stlcol::Settled, 1, QStringLiteral("40"));
    {
        ScopedMessageAnswers answers;
        second->tbSave->trigger();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT IFNULL(SUM(SumTo), 0) FROM AAAAADD WHERE BillID = %1").arg(sold)).toDouble(), 100);
    EXPECT_DOUBLE_EQ(journalBalance(), 0);
}

// A payment to the supplier lists its open purchase and 自动分配 settles it: the payment side of
// the settlement of the receipt above.
TEST_F(MoneyWindow, PaymentSettlesTheOpenPurchaseAndPosts)
{
    option(136);
    ASSERT_GT(sale(QStringLiteral("30"), QStringLiteral("2")), 0); // bought first: 30 at 1
    const qint64 bought = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 112 AND Draft = 2")).toLongLong();
    TfrmBillMoneyExes* f = openMoney(172);
    ASSERT_TRUE(f);
    pick(f->Client_Edit, QStringLiteral("S01"));
    EXPECT_EQ(f->JieSuanGrid->GetGridCell(stlcol::Number, 1), one(QStringLiteral("SELECT Number FROM AAAAABG WHERE BillID = %1").arg(bought)).toString());
    EXPECT_EQ(f->JieSuanGrid->GetGridCell(stlcol::Balance, 1), QStringLiteral("30"));
    accountRow(*f, 1, kCash, QStringLiteral("20"));
    f->tbAutoAssignClick();
    EXPECT_EQ(f->JieSuanGrid->GetGridCell(stlcol::Settled, 1), QStringLiteral("20"));
    EXPECT_EQ(f->JieSuanGrid->GetGridCell(stlcol::Rest, 1), QStringLiteral("10"));
    {
        ScopedMessageAnswers answers;
        f->tbSave->trigger();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    const qint64 payment = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 172 AND Draft = 2")).toLongLong();
    ASSERT_GT(payment, 0);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SumTo FROM AAAAADD WHERE GatheringBillID = %1 AND BillID = %2").arg(payment).arg(bought)).toDouble(), 20);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT PayableSumTo FROM AAAAABY WHERE SelfID = '%1'").arg(supplier)).toDouble(), 10);
    EXPECT_DOUBLE_EQ(journalBalance(), 0);
}

// Without the option that lists the open bills on the partner's pick, 自动分配 lists them when
// asked and settles them; so does a change of the settlement mode.
TEST_F(MoneyWindow, AutoAssignListsTheOpenBillsWhenThePickDidNot)
{
    const qint64 sold = sale(QStringLiteral("2"), QStringLiteral("50"));
    ASSERT_GT(sold, 0);
    TfrmBillMoneyExes* f = openMoney(171);
    ASSERT_TRUE(f);
    pick(f->Client_Edit, QStringLiteral("C01"));
    EXPECT_TRUE(f->JieSuanGrid->GetGridCell(stlcol::Number, 1).isEmpty()) << "the pick lists nothing in this set";
    accountRow(*f, 1, kCash, QStringLiteral("60"));
    f->tbAutoAssignClick();
    EXPECT_EQ(f->JieSuanGrid->GetGridCell(stlcol::Number, 1), one(QStringLiteral("SELECT Number FROM AAAAABG WHERE BillID = %1").arg(sold)).toString());
    EXPECT_EQ(f->JieSuanGrid->GetGridCell(stlcol::Balance, 1), QStringLiteral("100"));
    EXPECT_EQ(f->JieSuanGrid->GetGridCell(stlcol::Settled, 1), QStringLiteral("60"));
    {
        ScopedMessageAnswers answers;
        f->tbSave->trigger();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    const qint64 receipt = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 171 AND Draft = 2")).toLongLong();
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SumTo FROM AAAAADD WHERE GatheringBillID = %1 AND BillID = %2").arg(receipt).arg(sold)).toDouble(), 60);

    // The mode switched to by goods and back lists the 40 left.
    TfrmBillMoneyExes* g = openMoney(171);
    ASSERT_TRUE(g);
    pick(g->Client_Edit, QStringLiteral("C01"));
    g->rbByGoods->click();
    g->rbByBill->click();
    EXPECT_EQ(g->JieSuanGrid->GetGridCell(stlcol::Balance, 1), QStringLiteral("40"));
}

// A receipt and a payment paid partly in cash and partly by a discount: 自动分配 spreads both
// over the open bill, 审核 posts once and says nothing went wrong, and the partner owes nothing.
TEST_F(MoneyWindow, AReceiptOrPaymentWithADiscountSettlesTheWholeBill)
{
    option(136);
    ASSERT_GT(sale(QStringLiteral("120"), QStringLiteral("2")), 0); // 120 bought at 1, sold at 2
    const struct {
        int type;
        const char* partner;
        const char* balance;
        double cash, discount;
    } cases[] = {
        {171, "C01", "ReceiveSumTo", 230, 10},
        {172, "S01", "PayableSumTo", 110, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const QString partner = c.type == 171 ? customer : supplier;
        const double open = one(QStringLiteral("SELECT %1 FROM AAAAABY WHERE SelfID = '%2'").arg(QLatin1String(c.balance), partner)).toDouble();
        ASSERT_DOUBLE_EQ(open, c.cash + c.discount);
        TfrmBillMoneyExes* f = openMoney(c.type);
        ASSERT_TRUE(f);
        pick(f->Client_Edit, QString::fromUtf8(c.partner));
        accountRow(*f, 1, kCash, QString::number(c.cash));
        f->Preferential_Edit->setText(QString::number(c.discount));
        f->tbAutoAssignClick();
        EXPECT_DOUBLE_EQ(ParseFloat(f->JieSuanGrid->GetGridCell(stlcol::Settled, 1)), open);
        {
            ScopedMessageAnswers answers;
            f->tbSave->trigger();
            EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
        }
        EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = %1 AND Draft = 2").arg(c.type)).toInt(), 1);
        const qint64 bill = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = %1 AND Draft = 2").arg(c.type)).toLongLong();
        EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT IFNULL(SUM(SumTo), 0) FROM AAAAADD WHERE GatheringBillID = %1").arg(bill)).toDouble(), open);
        EXPECT_NEAR(one(QStringLiteral("SELECT %1 FROM AAAAABY WHERE SelfID = '%2'").arg(QLatin1String(c.balance), partner)).toDouble(), 0, 1e-9);
        EXPECT_DOUBLE_EQ(journalBalance(), 0);
    }
}

// A payment for a purchase and its return: 自动分配 settles the return in full and the purchase by
// what is left; the links go to the server so that their running total never exceeds the payment,
// and all are kept.
TEST_F(MoneyWindow, APaymentSettlingAPurchaseAndItsReturnKeepsEveryLink)
{
    option(136);
    ASSERT_GT(sale(QStringLiteral("300"), QStringLiteral("2")), 0); // 300 bought at 1
    TfrmBillSellBuy* back = open(113);
    header(*back, QStringLiteral("S01"));
    goodsRow(*back, 1, goodsCode(0), QStringLiteral("60"), QStringLiteral("1"));
    {
        ScopedMessageAnswers answers;
        back->tbSave->trigger();
        ASSERT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    ASSERT_DOUBLE_EQ(one(QStringLiteral("SELECT PayableSumTo FROM AAAAABY WHERE SelfID = '%1'").arg(supplier)).toDouble(), 240);
    TfrmBillMoneyExes* f = openMoney(172);
    ASSERT_TRUE(f);
    pick(f->Client_Edit, QStringLiteral("S01"));
    accountRow(*f, 1, kCash, QStringLiteral("230"));
    f->Preferential_Edit->setText(QStringLiteral("10"));
    f->tbAutoAssignClick();
    EXPECT_EQ(f->JieSuanGrid->GetGridCell(stlcol::Settled, 1), QStringLiteral("300"));
    EXPECT_EQ(f->JieSuanGrid->GetGridCell(stlcol::Settled, 2), QStringLiteral("-60"));
    {
        ScopedMessageAnswers answers;
        f->tbSave->trigger();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    const qint64 payment = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 172 AND Draft = 2")).toLongLong();
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) || '/' || SUM(SumTo) FROM AAAAADD WHERE GatheringBillID = %1").arg(payment)).toString(),
              QStringLiteral("2/240.0"));
    EXPECT_NEAR(one(QStringLiteral("SELECT PayableSumTo FROM AAAAABY WHERE SelfID = '%1'").arg(supplier)).toDouble(), 0, 1e-9);
}

TEST_F(MoneyWindow, DraftComesBackAsSavedAndPostsLater)
{
    TfrmBillMoneyExes* f = openMoney(172);
    ASSERT_TRUE(f);
    pick(f->Client_Edit, QStringLiteral("S01"));
    accountRow(*f, 1, kCash, QStringLiteral("25"));
    f->Preferential_Edit->setText(QStringLiteral("1.5"));
    {
        ScopedMessageAnswers answers;
        f->tbDraft->trigger();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("草稿保存成功！")});
    }
    const int draft = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 172 AND Draft = 1")).toInt();
    ASSERT_GT(draft, 0);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAAAN")).toInt(), 0);

    // Printed twice as a draft (the print menu counts each print on the server).
    ASSERT_EQ(SetBillPrintCount(draft, 172, 2), 0);
    TfrmBillMoneyExes* again = openMoney(172, draft);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->edtPrintCount->text(), QStringLiteral("2"));
    EXPECT_EQ(again->Client_Edit->text(), QStringLiteral("供应商乙"));
    EXPECT_EQ(again->Cell(mncol::Amount, 1), QStringLiteral("25"));
    EXPECT_EQ(again->Preferential_Edit->text(), QStringLiteral("1.5"));
    {
        ScopedMessageAnswers answers;
        again->tbSave->trigger();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    const int posted = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 172 AND Draft = 2")).toInt();
    ASSERT_GT(posted, 0);
    EXPECT_DOUBLE_EQ(journalBalance(), 0);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT PayableSumTo FROM AAAAABY WHERE SelfID = '%1'").arg(supplier)).toDouble(), -26.5);
    EXPECT_EQ(one(QStringLiteral("SELECT PrintCount FROM AAAAABG WHERE BillID = %1").arg(posted)).toInt(), 2)
        << "the posted payment keeps the prints of its draft";

    // The posted payment shows its amounts positive although they are stored negated.
    TfrmBillMoneyExes* seen = openMoney(172, posted, QLatin1Char('D'), QLatin1Char('I'));
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->Cell(mncol::Amount, 1), QStringLiteral("25"));
    EXPECT_EQ(seen->Preferential_Edit->text(), QStringLiteral("1.5"));
}

// A draft is stored whole or not at all: a discount line the server refuses after the header and
// the account row were taken (its account removed at another workstation meanwhile) leaves
// nothing of the save: a new draft is not stored, a stored one saved again stays as it was stored
// (its row and amount read back, the window keeps its ID); the message says which, and the draft
// saves once the account is back.
TEST_F(MoneyWindow, DraftWithALineTheServerRefusesKeepsNothingAndSaysWhy)
{
    auto removeDiscountAccount = [&](int deleted) {
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAAC SET deleted = %1 WHERE SelfID = '000040000300006'").arg(deleted)));
    };
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored draft saved again" : "new draft");
        ScopedMessageAnswers answers;
        TfrmBillMoneyExes* f = paymentOnScreen(stored);
        ASSERT_TRUE(f);
        ASSERT_EQ(answers.texts(), stored ? QStringList{QStringLiteral("草稿保存成功！")} : QStringList());
        const int id = f->BillID;
        const auto before = posttest::everyTable(*db);
        // Changed on screen before the save: the row's amount, and a discount.
        accountRow(*f, 1, kCash, QStringLiteral("30"));
        f->Preferential_Edit->setText(QStringLiteral("1.5"));
        removeDiscountAccount(1);
        const qsizetype shown = answers.texts().size();
        f->tbDraft->trigger();
        // One message, the one that says why: no general "not saved" after it.
        const QStringList texts = answers.texts().mid(shown);
        ASSERT_EQ(texts.size(), 1) << texts.join(QLatin1Char('|')).toStdString();
        const QString said = texts.first();
        EXPECT_TRUE(said.startsWith(QStringLiteral("在保存单据时发生下列错误，不能保存。"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("保存单据行失败"))) << said.toStdString();
        EXPECT_EQ(said.contains(QStringLiteral("已存的草稿没有改变")), stored) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("原来保存的这张草稿已一并删除"))) << said.toStdString();
        removeDiscountAccount(0);
        EXPECT_EQ(posttest::changedTables(before, posttest::everyTable(*db)), QStringList());
        EXPECT_EQ(f->BillID, id);
        if (stored) {
            // As stored: the one row of 25, no discount.
            EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAAAR WHERE BillID = %1").arg(id)).toInt(), 1);
            EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SUM(SumTo) FROM AAAAAAR WHERE BillID = %1").arg(id)).toDouble(), 25);
        }

        f->tbDraft->trigger();
        EXPECT_EQ(answers.texts().last(), QStringLiteral("草稿保存成功！"));
        const int draft = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE Draft = 1")).toInt();
        if (stored)
            EXPECT_EQ(draft, id);
        EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAAAR WHERE BillID = %1").arg(draft)).toInt(), 2);
        EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SUM(SumTo) FROM AAAAAAR WHERE BillID = %1").arg(draft)).toDouble(), 31.5);
    }
}

// The refused line's draft cannot be removed (the delete refused at the database; for a stored
// draft saved again, its earlier row could not be put back either): the message says part of it
// is stored, the window keeps a stored draft's ID, and the corrected save stores the draft over
// what was left.
TEST_F(MoneyWindow, DraftWhoseRemovalFailsSaysPartIsStored)
{
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored draft saved again" : "new draft");
        ScopedMessageAnswers answers;
        TfrmBillMoneyExes* f = paymentOnScreen(stored);
        ASSERT_TRUE(f);
        const int id = f->BillID;
        const int drafts = one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE Draft = 1")).toInt();
        f->Preferential_Edit->setText(QStringLiteral("1.5"));
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAAC SET deleted = 1 WHERE SelfID = '000040000300006'")));
        ASSERT_TRUE(db->exec(QStringLiteral("CREATE TRIGGER keep_bills BEFORE DELETE ON AAAAABG BEGIN SELECT RAISE(ABORT, 'kept'); END")));
        ASSERT_TRUE(db->exec(QStringLiteral("CREATE TRIGGER keep_old_lines BEFORE INSERT ON AAAAAAR WHEN NEW.BillDetailID <= %1 "
                                            "BEGIN SELECT RAISE(ABORT, 'kept'); END")
                                 .arg(one(QStringLiteral("SELECT IFNULL(MAX(BillDetailID), 0) FROM AAAAAAR")).toLongLong())));
        const qsizetype shown = answers.texts().size();
        f->tbDraft->trigger();
        const QStringList texts = answers.texts().mid(shown);
        EXPECT_EQ(texts, QStringList{QStringLiteral("在保存单据时发生下列错误，单据没有保存完整。\r错误类型：保存单据行失败！\r"
                                                    "已经存入的部分没有能删除，请打开这张单据核对后删除或重新保存。\r")});
        EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE Draft = 1")).toInt(), drafts + (stored ? 0 : 1));
        EXPECT_EQ(f->BillID, id);

        ASSERT_TRUE(db->exec(QStringLiteral("DROP TRIGGER keep_bills")));
        ASSERT_TRUE(db->exec(QStringLiteral("DROP TRIGGER keep_old_lines")));
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAAC SET deleted = 0 WHERE SelfID = '000040000300006'")));
        f->tbDraft->trigger();
        EXPECT_EQ(answers.texts().last(), QStringLiteral("草稿保存成功！"));
        if (stored)
            EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAAAR WHERE BillID = %1").arg(id)).toInt(), 2);
    }
}

// A stored draft whose old lines the server will not clear once its new header is taken says that
// the header is stored and the lines are not, in one message.
TEST_F(MoneyWindow, StoredDraftWhoseOldLinesStaySaysWhatIsStored)
{
    ScopedMessageAnswers answers;
    TfrmBillMoneyExes* f = paymentOnScreen(true);
    ASSERT_TRUE(f);
    accountRow(*f, 1, kCash, QStringLiteral("30"));
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TRIGGER keep_lines BEFORE DELETE ON AAAAAAR BEGIN SELECT RAISE(ABORT, 'kept'); END")));
    const qsizetype shown = answers.texts().size();
    f->tbDraft->trigger();
    EXPECT_EQ(answers.texts().mid(shown),
              QStringList{QStringLiteral("草稿的表头已保存，但原来的明细没有清除，新的明细没有保存，请重新打开这张草稿核对！")});
    ASSERT_TRUE(db->exec(QStringLiteral("DROP TRIGGER keep_lines")));
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SUM(SumTo) FROM AAAAAAR WHERE BillID = %1").arg(f->BillID)).toDouble(), 25);
}

// A stored draft whose old lines the server will not clear while the save's new header stands gets
// its stored version back whole: the save says it failed and changed nothing, and saves later.
TEST_F(MoneyWindow, StoredDraftWhoseOldLinesStayUnderItsNewHeaderIsPutBack)
{
    ScopedMessageAnswers answers;
    TfrmBillMoneyExes* f = paymentOnScreen(true);
    ASSERT_TRUE(f);
    const int id = f->BillID;
    const double stored = one(QStringLiteral("SELECT SumTo FROM AAAAABG WHERE BillID = %1").arg(id)).toDouble();
    const auto before = posttest::everyTable(*db);
    accountRow(*f, 1, kCash, QStringLiteral("30"));
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TRIGGER keep_lines BEFORE DELETE ON AAAAAAR "
                                        "WHEN (SELECT SumTo FROM AAAAABG WHERE BillID = OLD.BillID) <> %1 BEGIN SELECT RAISE(ABORT, 'kept'); END")
                             .arg(stored, 0, 'g', 17)));
    const qsizetype shown = answers.texts().size();
    f->tbDraft->trigger();
    EXPECT_EQ(answers.texts().mid(shown), QStringList{QStringLiteral("数据保存失败！\n原来的明细没有清除，已存的草稿没有改变")});
    ASSERT_TRUE(db->exec(QStringLiteral("DROP TRIGGER keep_lines")));
    EXPECT_EQ(posttest::changedTables(before, posttest::everyTable(*db)), QStringList());
    EXPECT_EQ(f->BillID, id);
    f->tbDraft->trigger();
    EXPECT_EQ(answers.texts().last(), QStringLiteral("草稿保存成功！"));
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SUM(SumTo) FROM AAAAAAR WHERE BillID = %1").arg(id)).toDouble(), 30);
}

// A draft whose header the server refuses (eleven rows within the window's bound whose total is
// beyond the books') stores nothing and says why; a stored draft saved so keeps what it had.
TEST_F(MoneyWindow, DraftWhoseHeaderTheServerRefusesKeepsWhatWasStored)
{
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored draft saved again" : "new draft");
        ScopedMessageAnswers answers;
        TfrmBillMoneyExes* f = paymentOnScreen(stored);
        ASSERT_TRUE(f);
        ASSERT_EQ(answers.texts(), stored ? QStringList{QStringLiteral("草稿保存成功！")} : QStringList());
        const auto before = posttest::everyTable(*db);
        for (int r = 1; r <= 11; ++r)
            accountRow(*f, r, kCash, QStringLiteral("99999999"));
        f->tbDraft->trigger();
        EXPECT_TRUE(answers.texts().contains(QStringLiteral("数据保存失败！\n金额：超出允许的范围（绝对值不超过1000000000）")))
            << answers.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(posttest::changedTables(before, posttest::everyTable(*db)), QStringList());
    }
}

// Multi-level audit (option 40) on a payment: the strip under the grid, a new bill refused the
// post, the draft signed in turn, a signed draft refused a save, and the post once all have signed.
TEST_F(MoneyWindow, AuditStripHoldsThePaymentsPostUntilEveryLevelIsSigned)
{
    option(40);
    db->exec(QStringLiteral("INSERT INTO SRV_AuditSetup(BillType, LevelCount, Name1, Name2, Name3) VALUES(172, 3, '制单', '主管', '财务');"
                            "INSERT INTO SRV_Auditor(BillType, Level, PersonID) VALUES(172, 2, '%1')")
                 .arg(GetUserID()));
    const QString notDone = QStringLiteral("这张单据采用分级审核，现在还没有审核完，不能过账！");
    TfrmBillMoneyExes* f = openMoney(172);
    ASSERT_TRUE(f);
    pick(f->Client_Edit, QStringLiteral("S01"));
    accountRow(*f, 1, kCash, QStringLiteral("25"));
    ScopedMessageAnswers answers;
    f->tbSave->trigger();
    EXPECT_EQ(answers.texts().value(0), notDone);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 172 AND Draft = 2")).toInt(), 0);
    f->tbDraft->trigger();
    const int draft = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 172 AND Draft = 1")).toInt();
    ASSERT_GT(draft, 0);

    TfrmBillMoneyExes* g = openMoney(172, draft);
    ASSERT_TRUE(g);
    EXPECT_FALSE(g->pnlCheckBottom->isHidden());
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(g->btnInput[k - 1]->isHidden(), k > 3) << k;
    EXPECT_EQ(g->LabelInput[2]->text(), QStringLiteral("财务:"));
    const auto click = [&](int level) {
        const qsizetype before = answers.texts().size();
        g->btnInput[level - 1]->click();
        return answers.texts().mid(before);
    };
    EXPECT_EQ(click(3), QStringList{QStringLiteral("请先通过前一级审核才能点击该级审核！")});
    EXPECT_EQ(click(2), QStringList());
    EXPECT_EQ(g->AuditLock, 999);
    const qsizetype before = answers.texts().size();
    g->tbDraft->trigger();
    EXPECT_EQ(answers.texts().mid(before), QStringList{QStringLiteral("这张单据已经审核过，不能修改！")});
    g->tbSave->trigger();
    EXPECT_EQ(answers.texts().last(), notDone) << "level 3 is still open";
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 172 AND Draft = 2")).toInt(), 0);

    db->exec(QStringLiteral("INSERT INTO SRV_Auditor(BillType, Level, PersonID) VALUES(172, 3, '%1')").arg(GetUserID()));
    EXPECT_EQ(click(3), QStringList());
    const qsizetype beforePost = answers.texts().size();
    g->tbSave->trigger();
    EXPECT_EQ(answers.texts().mid(beforePost), QStringList());
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 172 AND Draft = 2")).toInt(), 1);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT PayableSumTo FROM AAAAABY WHERE SelfID = '%1'").arg(supplier)).toDouble(), -25);
}

TEST_F(MoneyWindow, OpenedFromTheMenuThroughTheBillOpener)
{
    EXPECT_TRUE(ycb::bills::NewBillProc(nullptr, 173, 0));
    TfrmBillMoneyExes* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TfrmBillMoneyExes*>(w))
            found = f;
    ASSERT_TRUE(found);
    moneyWindows << QPointer<TfrmBillMoneyExes>(found);
    EXPECT_EQ(found->windowTitle(), QStringLiteral("现 金 费 用 单"));
}

} // namespace

namespace {

using moneytest::kCash;
using moneytest::MoneyWindow;

class MoneyOnlinePay : public MoneyWindow {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MoneyWindow::SetUp());
        ycb::SetBarcodePayLibrary(ycb::CreateSimulatedBarcodePayLibrary());
    }
    void TearDown() override
    {
        ycb::SetBarcodePayLibrary(nullptr);
        MoneyWindow::TearDown();
    }
};

TEST_F(MoneyOnlinePay, UnionPaymentTakesItsRowAndIsRefundedOnlyBeforePosting)
{
    const QString union_ = QStringLiteral("000010000400503");
    TfrmBillMoneyExes* f = openMoney(171);
    ASSERT_TRUE(f);
    f->edtBillNumber->setText(QStringLiteral("SK-2026-001"));
    pick(f->Client_Edit, QStringLiteral("C01"));
    accountRow(*f, 1, kCash, QStringLiteral("30"));
    accountRow(*f, 2, QStringLiteral("000010000400501"), QStringLiteral("20"));
    {
        ScopedMessageAnswers answers;
        f->tbBstPay->trigger();
    }
    // The payment goes into the first free row with what the rows collect.
    EXPECT_EQ(f->BillRows[3].AccountID, union_);
    EXPECT_EQ(f->Cell(mncol::Amount, 3), QStringLiteral("50"));
    EXPECT_TRUE(f->comment_edit->text().startsWith(QStringLiteral("支付单号：W")));
    const QString payNumber = f->NetPayNumber;
    EXPECT_FALSE(payNumber.isEmpty());
    // Paid again, the union row is found again and its amount replaced.
    {
        ScopedMessageAnswers answers;
        f->tbBstPay->trigger();
    }
    EXPECT_EQ(f->Cell(mncol::Amount, 3), QStringLiteral("100"));
    EXPECT_TRUE(f->BillRows[4].AccountID.isEmpty());
    // A new bill may refund: the union rows go, the pay number with them.
    {
        ScopedMessageAnswers answers;
        f->tbBstRefund->trigger();
    }
    EXPECT_TRUE(f->BillRows[3].AccountID.isEmpty());
    EXPECT_TRUE(f->NetPayNumber.isEmpty());
    EXPECT_TRUE(f->comment_edit->text().startsWith(QStringLiteral("支付已退款，单号:")));
    EXPECT_EQ(f->Cell(mncol::Amount, 1), QStringLiteral("30"));

    // A posted bill is refunded by its red copy only.
    {
        ScopedMessageAnswers answers;
        f->tbSave->trigger();
        ASSERT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    const int posted = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 171 AND Draft = 2")).toInt();
    TfrmBillMoneyExes* seen = openMoney(171, posted, QLatin1Char('D'), QLatin1Char('I'));
    ASSERT_TRUE(seen);
    ScopedMessageAnswers answers;
    seen->tbBstRefund->trigger();
    EXPECT_EQ(answers.texts().value(0), QStringLiteral("只有新开单据和草稿才能退款，过账单据请红冲后再退款！"));
}

} // namespace

namespace {

using moneytest::kCash;
using moneytest::MoneyWindow;

TEST_F(MoneyWindow, ReceiptSettlesByGoodsAndRemembersTheMode)
{
    option(136);
    const qint64 sold = sale(QStringLiteral("4"), QStringLiteral("25"));
    ASSERT_GT(sold, 0);
    TfrmBillMoneyExes* f = openMoney(171);
    ASSERT_TRUE(f);
    pick(f->Client_Edit, QStringLiteral("C01"));
    f->rbByGoods->click();
    TStringExGrid* g = f->JieSuanGrid;
    EXPECT_EQ(g->ColCount(), 29);
    EXPECT_EQ(g->GetGridCell(5, 1), goodsCode(0));
    EXPECT_EQ(g->GetGridCell(20, 1), QStringLiteral("4"));
    EXPECT_EQ(g->GetGridCell(21, 1), QStringLiteral("100"));
    accountRow(*f, 1, kCash, QStringLiteral("60"));
    f->tbAutoAssignClick();
    EXPECT_EQ(g->GetGridCell(22, 1), QStringLiteral("2.4"));
    EXPECT_EQ(g->GetGridCell(24, 1), QStringLiteral("60"));
    // The print job's merged detail, grouped by the column the parameter names.
    EXPECT_FALSE(f->BuildMergedSettlePrint(*g, QStringLiteral("没有这一列")));
    const std::unique_ptr<TPrintTable> merged = f->BuildMergedSettlePrint(*g, QStringLiteral("商品编号"));
    ASSERT_TRUE(merged);
    ASSERT_EQ(merged->RecordCount(), 1);
    EXPECT_EQ(merged->Value(0, QStringLiteral("商品编号")).toString(), goodsCode(0));
    const struct {
        const char* field;
        double value;
    } sums[] = {{"数量", 4}, {"金额", 100}, {"未结数量", 4}, {"未结金额", 100}, {"结算数量", 2.4}, {"结算金额", 60}};
    for (const auto& sum : sums)
        EXPECT_DOUBLE_EQ(merged->Value(0, QString::fromUtf8(sum.field)).toDouble(), sum.value) << sum.field;
    {
        ScopedMessageAnswers answers;
        f->tbSave->trigger();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    const qint64 receipt = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 171 AND Draft = 2")).toLongLong();
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SumTo FROM AAAACDH WHERE GatheringBillID = %1").arg(receipt)).toDouble(), 60);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT Quantity FROM AAAACDH WHERE GatheringBillID = %1").arg(receipt)).toDouble(), 2.4);
    EXPECT_EQ(one(QStringLiteral("SELECT BalanceGridMode FROM AAAAABG WHERE BillID = %1").arg(receipt)).toInt(), 1);

    // The next receipt of the partner starts by goods, with what is left of the line.
    pick(f->Client_Edit, QStringLiteral("C01"));
    EXPECT_EQ(f->BalanceMode(), 1);
    EXPECT_EQ(g->GetGridCell(21, 1), QStringLiteral("40"));
    EXPECT_EQ(g->GetGridCell(20, 1), QStringLiteral("1.6"));

    // The posted receipt shows its settlement by goods again.
    TfrmBillMoneyExes* seen = openMoney(171, int(receipt), QLatin1Char('D'), QLatin1Char('I'));
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->BalanceMode(), 1);
    EXPECT_EQ(seen->JieSuanGrid->GetGridCell(24, 1), QStringLiteral("60"));
    EXPECT_EQ(seen->JieSuanGrid->GetGridCell(22, 1), QStringLiteral("2.4"));
}

} // namespace

namespace {

using moneytest::kCash;
using moneytest::MoneyWindow;

TEST_F(MoneyWindow, OpeningModesAndClosing)
{
    // A bill the server no longer has: the message, and no window.
    {
        ScopedMessageAnswers answers;
        EXPECT_FALSE(openMoney(172, 987654, QLatin1Char('B'), QLatin1Char('E')));
        EXPECT_EQ(answers.texts().value(0), QStringLiteral("这张单据不存在,可能已经被其他用户删除！"));
    }
    // A new bill without rows closes without a question.
    TfrmBillMoneyExes* empty = openMoney(174);
    ASSERT_TRUE(empty);
    {
        ScopedMessageAnswers answers;
        EXPECT_TRUE(empty->close());
        EXPECT_TRUE(answers.texts().isEmpty());
    }
    // With a row, closing asks how to save; 取消 keeps the window and stores nothing.
    TfrmBillMoneyExes* f = openMoney(173);
    ASSERT_TRUE(f);
    accountRow(*f, 1, moneytest::kExpense, QStringLiteral("8"));
    const QString before = books();
    int asked = 0;
    {
        ScopedModalHook cancel([&](QDialog& d) {
            ++asked;
            d.reject();
        });
        EXPECT_FALSE(f->close());
    }
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(books(), before);

    // Timed posting ('T') posts without a question and closes the window.
    {
        ScopedMessageAnswers answers;
        f->tbDraft->trigger();
        ASSERT_EQ(answers.texts(), QStringList{QStringLiteral("草稿保存成功！")});
    }
    const int draft = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 173 AND Draft = 1")).toInt();
    ASSERT_GT(draft, 0);
    QPointer<TfrmBillMoneyExes> timed = openMoney(173, draft, QLatin1Char('B'), QLatin1Char('T'));
    ASSERT_TRUE(timed);
    EXPECT_TRUE(QTest::qWaitFor([&] { return timed.isNull() || !timed->isVisible(); }, 2000));
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 173 AND Draft = 2")).toInt(), 1);
    EXPECT_DOUBLE_EQ(journalBalance(), 0);
    // The cash expense pays its total from the cash account, whatever the bottom showed.
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT SUM(SumTo) FROM AAAAAAN WHERE AccountID = '%1'").arg(kCash)).toDouble(), -8);

    // 'G' loads and closes.
    const int posted = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 173 AND Draft = 2")).toInt();
    EXPECT_FALSE(openMoney(173, posted, QLatin1Char('D'), QLatin1Char('G')));
}

} // namespace

namespace {

using moneytest::MoneyWindow;

TEST_F(MoneyWindow, SalesInvoiceTakesTheOpenBillsAndStoresItsInvoicing)
{
    option(136);
    const qint64 sold = sale(QStringLiteral("2"), QStringLiteral("30"));
    ASSERT_GT(sold, 0);
    TfrmBillMoneyExes* f = openMoney(197);
    ASSERT_TRUE(f);
    pick(f->Client_Edit, QStringLiteral("C01"));
    // Invoicing proposes the whole open amount of each bill, and the invoice amount follows.
    EXPECT_EQ(f->JieSuanGrid->GetGridCell(stlcol::Balance, 1), QStringLiteral("60"));
    EXPECT_EQ(f->JieSuanGrid->GetGridCell(stlcol::Settled, 1), QStringLiteral("60"));
    EXPECT_EQ(f->edtInvoiceSumTo->text(), QStringLiteral("60"));
    EXPECT_EQ(f->JieSuanGrid->GridCol(f->JieSuanGrid->GetColByColIndex(stlcol::Balance))->Caption(), QStringLiteral("未开票金额"));
    f->edtInvoiceNo->setText(QStringLiteral("FP-0001"));
    const double receivable = one(QStringLiteral("SELECT ReceiveSumTo FROM AAAAABY WHERE SelfID = '%1'").arg(customer)).toDouble();
    {
        ScopedMessageAnswers answers;
        f->tbSave->trigger();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    const qint64 invoice = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 197 AND Draft = 2")).toLongLong();
    ASSERT_GT(invoice, 0);
    EXPECT_EQ(one(QStringLiteral("SELECT InvoiceNo FROM AAAAABG WHERE BillID = %1").arg(invoice)).toString(), QStringLiteral("FP-0001"));
    EXPECT_EQ(one(QStringLiteral("SELECT InvMode FROM AAAAADD WHERE GatheringBillID = %1").arg(invoice)).toString(), QStringLiteral("I"));
    // An invoice moves no money.
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAAAN WHERE BillID = %1").arg(invoice)).toInt(), 0);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT ReceiveSumTo FROM AAAAABY WHERE SelfID = '%1'").arg(customer)).toDouble(), receivable);
    // Invoiced in full, the sale is no longer offered for invoicing, but still for receipts.
    pick(f->Client_Edit, QStringLiteral("C01"));
    EXPECT_TRUE(f->JieSuanGrid->GetGridCell(stlcol::Number, 1).isEmpty());
    TfrmBillMoneyExes* r = openMoney(171);
    pick(r->Client_Edit, QStringLiteral("C01"));
    EXPECT_EQ(r->JieSuanGrid->GetGridCell(stlcol::Balance, 1), QStringLiteral("60"));
}

} // namespace

namespace {

using moneytest::kCash;
using moneytest::MoneyWindow;

TEST_F(MoneyWindow, HeaderAndRowEditing)
{
    TfrmBillMoneyExes* f = openMoney(171);
    ASSERT_TRUE(f);
    pick(f->Client_Edit, QStringLiteral("C01"));
    EXPECT_EQ(f->Client_Edit->text(), QStringLiteral("客户甲"));
    // Typed text the picker did not confirm goes back to the chosen partner.
    f->Client_Edit->setFocus();
    f->Client_Edit->setText(QStringLiteral("别的单位"));
    f->edtBillDateExit(f->Client_Edit);
    EXPECT_EQ(f->Client_Edit->text(), QStringLiteral("客户甲"));
    // With a partner chosen the advance box keeps its state.
    {
        ScopedMessageAnswers answers;
        f->cbxIsPrepare->click();
        EXPECT_EQ(answers.texts().value(0), QStringLiteral("录入往来单位或录入表格内容后，不能改变预收款单状态！"));
        EXPECT_FALSE(f->cbxIsPrepare->isChecked());
        EXPECT_FALSE(f->PrepareFlag);
    }
    // Blanking the name of a row with an account deletes it; the rows below move up.
    accountRow(*f, 1, kCash, QStringLiteral("10"));
    accountRow(*f, 2, QStringLiteral("000010000400501"), QStringLiteral("20"));
    TStringExGrid* g = f->MainGrid;
    g->SetRow(1);
    g->SetColByColIndex(mncol::Name);
    f->MainGridSelectCell(mncol::Name, 1);
    g->SetGridCell(mncol::Name, 1, QString());
    g->SetColByColIndex(mncol::Memo);
    f->MainGridSelectCell(mncol::Memo, 1);
    EXPECT_EQ(f->BillRows[1].AccountID, QStringLiteral("000010000400501"));
    EXPECT_EQ(f->Cell(mncol::Amount, 1), QStringLiteral("20"));
    EXPECT_TRUE(f->BillRows[2].AccountID.isEmpty());
    EXPECT_DOUBLE_EQ(f->BillAmountTotal, 20);

    // The wage allocation takes no other account than the wages payable.
    TfrmBillMoneyExes* wages = openMoney(194);
    ASSERT_TRUE(wages);
    wages->account_edit->setEnabled(true);
    ScopedMessageAnswers answers;
    pick(wages->account_edit, QStringLiteral("000010000400501"));
    EXPECT_EQ(answers.texts().value(0), QStringLiteral("请选择正确的工资科目，默认请选择应付工资！"));
    EXPECT_EQ(wages->AccountID, TfrmBillMoneyExes::MoneyAccount(QStringLiteral("ACCOUNT_SHOULD_WAGE_ID")));
}

TEST_F(MoneyWindow, AccountDetailsOfAPostedBill)
{
    TfrmBillMoneyExes* f = openMoney(173);
    ASSERT_TRUE(f);
    {
        ScopedMessageAnswers answers;
        f->tbAccountClick();
        EXPECT_EQ(answers.texts().value(0), QStringLiteral("只有先保存数据后才能查看科目详情。"));
    }
    accountRow(*f, 1, moneytest::kExpense, QStringLiteral("12"));
    {
        ScopedMessageAnswers answers;
        f->tbSave->trigger();
        ASSERT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    const int posted = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 173 AND Draft = 2")).toInt();
    TfrmBillMoneyExes* seen = openMoney(173, posted, QLatin1Char('D'), QLatin1Char('I'));
    ASSERT_TRUE(seen);
    EXPECT_TRUE(seen->tbAccount->isVisible());
    ScopedMessageAnswers answers;
    seen->tbAccountClick();
    // One line per journal row with an account: the expense and the cash that paid it.
    EXPECT_EQ(answers.texts().value(0).split(QLatin1Char('\n')).size(), 2) << answers.texts().value(0).toStdString();
    EXPECT_TRUE(answers.texts().value(0).contains(QStringLiteral("现金：-12"))) << answers.texts().value(0).toStdString();
}

} // namespace

namespace {

using moneytest::kCash;
using moneytest::kExpense;
using moneytest::MoneyWindow;

// Option 37: a post dated other than the business date asks first; declined, the business date
// comes back and nothing is stored.
TEST_F(MoneyWindow, PostDatedOtherThanTheBusinessDateAsksFirst)
{
    option(37);
    TfrmBillMoneyExes* f = openMoney(173);
    ASSERT_TRUE(f);
    accountRow(*f, 1, kExpense, QStringLiteral("12"));
    const QString other = declinePostOnOtherDate(*f);
    EXPECT_EQ(f->Cell(mncol::Amount, 1), QStringLiteral("12")); // the bill stays on the screen

    f->edtBillDate->setText(other);
    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        f->tbSave->trigger();
        EXPECT_EQ(answers.texts().size(), 1) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 173 AND Draft = 2 AND substr(Date, 1, 10) = '%1'").arg(other)).toInt(), 1);
}

// A draft open in two windows: once one of them posts it, the other is asked whether to store
// its bill as a new draft.
TEST_F(MoneyWindow, DraftPostedInAnotherWindowIsStoredAnewOnlyWhenAgreed)
{
    const QString kGoneDraft = QStringLiteral("保存草稿失败,该单据可能已经删除,保存为新的草稿单？");
    TfrmBillMoneyExes* f = openMoney(172);
    ASSERT_TRUE(f);
    pick(f->Client_Edit, QStringLiteral("S01"));
    accountRow(*f, 1, kCash, QStringLiteral("25"));
    {
        ScopedMessageAnswers answers;
        f->tbDraft->trigger();
        ASSERT_EQ(answers.texts(), QStringList{QStringLiteral("草稿保存成功！")});
    }
    const int draft = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 172 AND Draft = 1")).toInt();
    ASSERT_GT(draft, 0);
    TfrmBillMoneyExes* first = openMoney(172, draft);
    TfrmBillMoneyExes* second = openMoney(172, draft);
    ASSERT_TRUE(first && second);
    {
        ScopedMessageAnswers answers;
        second->tbSave->trigger();
        ASSERT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    const QString before = books();
    {
        ScopedMessageAnswers answers({QStringLiteral("mycancel")});
        first->tbDraft->trigger();
        // Declined, nothing is stored and nothing more is said.
        EXPECT_EQ(answers.texts(), QStringList{kGoneDraft});
    }
    EXPECT_EQ(books(), before);
    EXPECT_EQ(first->Cell(mncol::Amount, 1), QStringLiteral("25"));
    // Agreed, the bill is stored as a new draft.
    {
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        first->tbDraft->trigger();
        EXPECT_EQ(answers.texts(), (QStringList{kGoneDraft, QStringLiteral("草稿保存成功！")}));
    }
    const int fresh = one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 172 AND Draft = 1")).toInt();
    EXPECT_GT(fresh, draft);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 172 AND Draft = 1")).toInt(), 1);
}

} // namespace
