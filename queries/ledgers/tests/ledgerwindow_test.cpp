// The detail ledger window driven as a user would, against an in-process server whose journal
// real postings wrote: the period is asked, the lines come in date order with the balance worked
// back from the server's closing one, the red-reversal filter and 显示全部 refill, a line opens
// its bill read-only, and a refusal or a cancelled period opens nothing.
#include "tests/support/InProcessLogin.h"
#include "tests/support/PrintedTotals.h"
#include "controls/grid/GridTools.h"
#include "core/login/SysParams.h"

#include "bills/framework/BillOpener.h"
#include "queries/openings/uQueryWareStockBorrow.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "controls/grid/CellStore.h"
#include "controls/grid/tests/GridAllTexts.h"
#include "forms/DateRangeDialog.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/lookup/BillLookups.h"
#include "core/lookup/RecordLookups.h"
#include "core/util/NumberUtils.h"
#include "queries/ledgers/uQueryDetailAccountBook.h"
#include "bills/framework/StockLinks.h"
#include "server/core/Connection.h"
#include "server/posting/tests/BillClient.h"
#include "server/store/Password.h"
#include "core/server/Calls.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QColor>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using posttest::GoodsLine;
using ycb::GetCodeNameByID;
using ycb::LoadSystemAccountIDs;
using ycb::SystemAccountID;

QString u(const char* s) { return QString::fromUtf8(s); }

// Answers the period dialog with [from, to]; a null `from` cancels it.
class AnswerPeriod {
public:
    AnswerPeriod(QDate from, QDate to)
        : m_hook([this, from, to](QDialog& d) {
              auto* w = dynamic_cast<TfrmSelectDateWindow*>(&d);
              if (!w) {
                  if (m_hook.previous())
                      m_hook.previous()(d);
                  return;
              }
              ++asked;
              caption = w->windowTitle();
              if (!from.isValid())
                  return w->bthCancel->click();
              w->dtpStartDate->setDate(from);
              w->dtpEndDate->setDate(to);
              w->btnOK->click();
          })
    {
    }
    int asked = 0;
    QString caption;

private:
    ScopedModalHook m_hook;
};

class LedgerWindow : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        qputenv("YCB_HOME", home.path().toUtf8());
        InstallMessageForms();
        ASSERT_NO_FATAL_FAILURE(startAndLogin(posttest::kSet, u("测试")));
        md = posttest::seedAccountSet(*db, 2);
        bills = std::make_unique<posttest::BillClient>(std::make_unique<wire::InProcessChannel>(srv->openInProcessSession()));
        ASSERT_TRUE(bills->login());
        LoadSystemAccountIDs();
        receive = SystemAccountID(QStringLiteral("ACCOUNT_SHOULD_RECEIVE_ID"));
        payable = SystemAccountID(QStringLiteral("ACCOUNT_PAYOUT_ARREAR_ID"));
        ASSERT_FALSE(receive.isEmpty());
        savedOpener = ycb::bills::OpenBillProc;
    }
    void TearDown() override
    {
        ycb::bills::OpenBillProc = savedOpener;
        StockReportLinks() = TStockReportLinks();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        stopClient();
    }

    static QDate day(int month, int d) { return QDate(QDate::currentDate().year(), month, d); }
    // The bill marked red-reversed.
    void markReversed(qint64 id)
    {
        store::Stmt u(db->handle(), QStringLiteral("UPDATE AAAAABG SET OldAbolish = 'T' WHERE BillID = ?"));
        u.bindAll({id});
        u.step();
        ASSERT_TRUE(u.error().isEmpty());
    }
    // A bill the window opens is listed instead, as (type, ID).
    static void listOpenedBills(QList<QVariantList>* opened)
    {
        ycb::bills::OpenBillProc = [opened](QObject*, int type, int id, QChar, QChar, int, const ycb::bills::BillChangeCallback&) {
            *opened << QVariantList{type, id};
            return true;
        };
    }

    qint64 postOn(QDate date, int type, const QString& partner, double amount, double paid = 0)
    {
        const qint64 id = bills->saveMaster(type, 3, partner, md.warehouse, amount, 0, date.toString(Qt::ISODate));
        EXPECT_GT(id, 0);
        EXPECT_GE(bills->saveGoodsLine(id, type, partner, md.warehouse, GoodsLine{md.goods[0], 1, amount, amount}), 0);
        if (paid > 0)
            EXPECT_GE(bills->saveMoneyLine(id, type, 1010, posttest::kCash, partner, paid), 0);
        EXPECT_EQ(bills->post(id, type).code, 0);
        return id;
    }

    // Purchase of 300 from the customer in January, sales of 100 (January), 40 paid 15 and 70
    // (February), 25 (March).
    void postBills()
    {
        postOn(day(1, 5), 112, md.customer, 300);
        postOn(day(1, 20), 115, md.customer, 100);
        febPaid = postOn(day(2, 10), 115, md.customer, 40, 15);
        postOn(day(2, 25), 115, md.customer, 70);
        postOn(day(3, 3), 115, md.customer, 25);
    }

    TLedgerRequest partnerLedger(const QString& account) const
    {
        TLedgerRequest q;
        q.RightNo = 300;
        q.Kind = QLatin1Char('B');
        q.AccountID = account;
        q.PartnerID = md.customer;
        return q;
    }

    static QStringList column(const TfrmQueryDetailAccountBook& w, int col, int rows)
    {
        QStringList out;
        for (int r = 1; r <= rows; ++r)
            out << w.MainGrid->GetGridCell(col, r);
        return out;
    }

    // The stock ledger of every goods in every warehouse from January to the end of `lastMonth`.
    QPointer<TfrmQueryDetailAccountBook> showAllGoodsStockLedger(int lastMonth, TLedgerRequest* request = nullptr)
    {
        AnswerPeriod period(day(1, 1), day(lastMonth, 31));
        TLedgerRequest q;
        q.RightNo = 496;
        q.Kind = QLatin1Char('P');
        q.AccountID = SystemAccountID(QStringLiteral("ACCOUNT_STOCK_GOODS_ID"));
        q.GoodsID = QStringLiteral("00000");
        q.StockID = QStringLiteral("00000");
        if (request)
            *request = q;
        return ShowDetailAccountBook(q);
    }

    static int lineCount(const TfrmQueryDetailAccountBook& w)
    {
        int n = 0;
        while (n + 1 < w.MainGrid->RowCount() && !w.MainGrid->Cells(0, n + 1).isEmpty())
            ++n;
        return n;
    }

    QTemporaryDir home;
    posttest::MasterData md;
    std::unique_ptr<posttest::BillClient> bills;
    QString receive, payable;
    qint64 febPaid = 0;
    ycb::bills::OpenBillProcType savedOpener;
};

TEST_F(LedgerWindow, ReceivablesWalkBackFromTheClosingBalanceOfThePeriodEnd)
{
    postBills();
    AnswerPeriod period(day(2, 1), day(2, 28));
    QPointer<TfrmQueryDetailAccountBook> w = ShowDetailAccountBook(partnerLedger(receive));
    ASSERT_TRUE(w);
    EXPECT_EQ(period.caption, u("请输入统计时间段"));
    EXPECT_EQ(w->windowTitle(), u("应收明细账本"));
    EXPECT_EQ(w->lblCaption->text(), u("应收明细账本"));
    ASSERT_EQ(lineCount(*w), 2);
    EXPECT_EQ(w->MainGrid->RowCount(), 28);
    EXPECT_EQ(w->MainGrid->GridCol(8)->Caption(), u("金额|应收余额"));
    EXPECT_EQ(column(*w, 1, 2), (QStringList{day(2, 10).toString(Qt::ISODate), day(2, 25).toString(Qt::ISODate)}));
    EXPECT_EQ(column(*w, 4, 2), (QStringList{RoundByKindText(3, 25), RoundByKindText(3, 70)}));
    // Net receivable at the end of February: 100 + 25 + 70 − 300 = −105; before the period −200.
    EXPECT_EQ(column(*w, 8, 2), (QStringList{RoundByKindText(3, -175), RoundByKindText(3, -105)}));
    EXPECT_EQ(w->Bname_Label->text(), u("客户甲"));
    EXPECT_EQ(w->SumTo_Label->text(), u("此前余额："));
    EXPECT_EQ(w->Tname_Label->text(), RoundByKindText(3, -200));
    EXPECT_TRUE(w->chkAll->isVisibleTo(w));
    EXPECT_FALSE(w->cbxFiltrate->isVisibleTo(w));
    w->close();
}

// 打印 of the generated layout: its totals line adds the amounts as the footer does, and leaves
// the running balance, which the footer does not add up, empty.
TEST_F(LedgerWindow, ThePrintsTotalsLineLeavesTheRunningBalanceAsTheFooterDoes)
{
    postBills();
    AnswerPeriod period(day(1, 1), day(12, 31));
    QPointer<TfrmQueryDetailAccountBook> w = ShowDetailAccountBook(partnerLedger(receive));
    ASSERT_TRUE(w);
    ASSERT_EQ(lineCount(*w), 5);
    EXPECT_FALSE(w->MainGrid->GridCol(8)->ColSumFooter) << "the footer adds no balances";
    const QStringList printed = testsupport::PrintedTotalsLine([&] {
        ScopedMessageAnswers messages;
        w->ToolItem(QStringLiteral("tbPrint"))->trigger();
    });
    // 100 + 40 + 70 + 25 sold less 15 paid, 300 bought, no discounts or carriage, and no sum of
    // the five balances after them.
    QStringList footer;
    for (int c = 4; c <= 7; ++c)
        footer << w->MainGrid->GetColSumText(c);
    EXPECT_EQ(footer, (QStringList{u("220"), u("300"), u("0"), u("0")}));
    EXPECT_EQ(printed, footer);
    w->close();
}

TEST_F(LedgerWindow, PayablesNegateTheNetReceivableAndTheAccountLedgerHasItsOwnBalance)
{
    postBills();
    struct Case {
        const char* name;
        TLedgerRequest request;
        QString title;
        int lines, balanceCol;
        double last, before;
    };
    TLedgerRequest cash;
    cash.Kind = QLatin1Char('A');
    cash.AccountID = posttest::kCash;
    const QList<Case> cases{
        // The partner's net receivable at the year's end is −80; seen as a payable it is 80.
        {"payables", partnerLedger(payable), u("应付明细账本"), 5, 8, 80, 0},
        {"cash account", cash, u("记账科目明细账"), 1, 6, 15, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        AnswerPeriod period(day(1, 1), day(12, 31));
        QPointer<TfrmQueryDetailAccountBook> w = ShowDetailAccountBook(k.request);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), k.title);
        ASSERT_EQ(lineCount(*w), k.lines);
        EXPECT_EQ(w->MainGrid->Cells(k.balanceCol, k.lines), RoundByKindText(3, k.last));
        EXPECT_EQ(w->Tname_Label->text(), RoundByKindText(3, k.before));
        w->close();
    }
}

TEST_F(LedgerWindow, ALineOpensItsBillReadOnlyAndTheFiltersRefill)
{
    postBills();
    QList<QVariantList> opened;
    ycb::bills::OpenBillProc = [&](QObject*, int type, int id, QChar state, QChar mode, int, const ycb::bills::BillChangeCallback&) {
        opened << QVariantList{type, id, QString(state), QString(mode)};
        return true;
    };
    AnswerPeriod period(day(2, 1), day(2, 28));
    QPointer<TfrmQueryDetailAccountBook> w = ShowDetailAccountBook(partnerLedger(receive));
    ASSERT_TRUE(w);
    w->MainGrid->SetRow(1);
    w->OpenRow();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], (QVariantList{115, int(febPaid), QStringLiteral(" "), QStringLiteral("I")}));
    // An empty row opens nothing.
    w->MainGrid->SetRow(5);
    w->OpenRow();
    EXPECT_EQ(opened.size(), 1);
    // No bill here is red-reversed: the filter keeps every line and the same balances.
    w->ComboBoxSet->setCurrentIndex(1);
    w->ApplyLineFilter();
    EXPECT_EQ(lineCount(*w), 2);
    EXPECT_EQ(w->MainGrid->Cells(8, 2), RoundByKindText(3, -105));
    w->close();
}

// The stock reports hand their goods row to the ledger: the stock ledger of the goods in the
// warehouse, its stock worked back from the stock at the period end.
TEST_F(LedgerWindow, StockReportsOpenTheGoodsLedgerOfTheirRow)
{
    postBills();
    InstallDetailLedgers();
    ASSERT_TRUE(StockReportLinks().ShowDetailAccountBook);
    AnswerPeriod period(day(2, 1), day(2, 28));
    StockReportLinks().ShowDetailAccountBook(300, QLatin1Char('P'), SystemAccountID(QStringLiteral("ACCOUNT_STOCK_GOODS_ID")), md.goods[0],
                                             md.warehouse, QString(), QString(), QString());
    EXPECT_EQ(period.asked, 1);
    TfrmQueryDetailAccountBook* w = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<TfrmQueryDetailAccountBook*>(top); l && l->isVisible())
            w = l;
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u("库存商品明细账"));
    ASSERT_EQ(lineCount(*w), 2);
    // In January one in (the purchase) and one out: 0 left; February's two sales take it to −2.
    EXPECT_EQ(column(*w, 15, 2), (QStringList{RoundByKindText(1, 1), RoundByKindText(1, 1)}));
    EXPECT_EQ(column(*w, 17, 2), (QStringList{RoundByKindText(1, -1), RoundByKindText(1, -2)}));
    EXPECT_EQ(w->Tname_Label->text(), RoundByKindText(3, 0));
    EXPECT_EQ(w->Bname_Label->text(), u("商品1"));
    // Reference quantities are off in this set: none of their columns shows.
    for (int col = 0; col < w->MainGrid->ColCount(); ++col)
        if (w->MainGrid->GridCol(col)->Caption().contains(u("参考")))
            EXPECT_TRUE(w->MainGrid->GridCol(col)->IsSystemID) << w->MainGrid->GridCol(col)->Caption().toStdString();
    w->close();
}

// The all-goods stock ledger made when first read shows what it shows written at once: texts,
// quantities in and out, the balances walked back, prices, average cost and amounts, footers
// included, over fractional and rounding quantities and a stock that goes below zero.
TEST_F(LedgerWindow, AllGoodsStockLedgerMadeWhenFirstReadReadsAsTheLedgerWrittenAtOnce)
{
    const struct {
        int month, day, type;
        int goods;
        double qty, price;
    } ledgerAllMoves[] = {
        {1, 5, 112, 0, 2.5, 1.333}, {1, 6, 112, 1, 0.005, 3},  {1, 20, 115, 0, 1.25, 2.675},
        {2, 10, 115, 1, 4, 0.125},  {2, 12, 115, 0, 1.255, 7}, {3, 3, 112, 1, 1e4, 0.0105},
    };
    for (const auto& m : ledgerAllMoves) {
        const QString partner = md.customer;
        const double amount = m.qty * m.price;
        const qint64 id = bills->saveMaster(m.type, 3, partner, md.warehouse, amount, 0, day(m.month, m.day).toString(Qt::ISODate));
        ASSERT_GT(id, 0);
        ASSERT_GE(bills->saveGoodsLine(id, m.type, partner, md.warehouse, GoodsLine{md.goods[size_t(m.goods)], m.qty, m.price, amount}), 0);
        ASSERT_EQ(bills->post(id, m.type).code, 0);
    }
    QPointer<TfrmQueryDetailAccountBook> w = showAllGoodsStockLedger(3);
    ASSERT_TRUE(w);
    ASSERT_EQ(lineCount(*w), int(std::size(ledgerAllMoves)));
    TStringExGrid* g = w->MainGrid;
    EXPECT_GT(g->Store().PendingCells(), 0); // painting made the cells in view
    // A refill keeps the columns where the opening left them, so both fills are refills.
    w->FillLines();
    const QStringList lazy = gridalltexts::allTexts(*g, true);
    const QString lazyBefore = w->Tname_Label->text();
    // Written at once, the amounts and red flags are read from the cells, not from what came
    // apart from the rows.
    w->LazyCells = false;
    w->FillLines();
    EXPECT_EQ(g->Store().PendingCells(), 0);
    EXPECT_EQ(gridalltexts::differences(gridalltexts::allTexts(*g, true), lazy), "");
    EXPECT_EQ(w->Tname_Label->text(), lazyBefore);
    // The last balance is the stock at the period end, the first one after the first move.
    EXPECT_EQ(g->Cells(13, 1), RoundByKindText(1, 2.5));
    EXPECT_EQ(g->Cells(15, 3), RoundByKindText(1, 1.25));
    EXPECT_TRUE(g->Cells(13, 3).isEmpty());
    w->LazyCells = true;
    w->FillLines();
    EXPECT_EQ(gridalltexts::differences(gridalltexts::allTexts(*g, true), lazy), "");
    w->close();
}

// A long ledger keeps a balance every so many lines and walks a line's back from the next one
// kept: every row's balances, average cost and stock amount against one walk back over all the
// lines from the stock at the period end, on inexact quantities and amounts across several blocks.
TEST_F(LedgerWindow, AllGoodsStockLedgerBalancesAreThoseOfOneWalkOverAllLines)
{
    for (int b = 0; b < 2; ++b) {
        const int type = b == 0 ? 112 : 115;
        const qint64 id = bills->saveMaster(type, 3, md.customer, md.warehouse, 1, 0, day(1, 5 + b).toString(Qt::ISODate));
        ASSERT_GT(id, 0);
        for (int i = 0; i < (b == 0 ? 97 : 71); ++i) {
            const double qty = 0.1 * (i % 7 + 1) + (i % 3 == 0 ? 1e4 : 0.005), price = 0.3 + 0.01 * (i % 11);
            ASSERT_GE(bills->saveGoodsLine(id, type, md.customer, md.warehouse, GoodsLine{md.goods[size_t(i % 2)], qty, price, qty * price}), 0);
        }
        ASSERT_EQ(bills->post(id, type).code, 0);
    }
    TLedgerRequest q;
    QPointer<TfrmQueryDetailAccountBook> w = showAllGoodsStockLedger(1, &q);
    ASSERT_TRUE(w);
    TStringExGrid* g = w->MainGrid;
    const int rows = lineCount(*w);
    ASSERT_EQ(rows, 97 + 71);
    // The reference columns may have moved to the end: the columns by their captions.
    const auto col = [g](const char* caption) {
        for (int c = 0; c < g->ColCount(); ++c)
            if (g->GridCol(c)->Caption() == u(caption))
                return c;
        ADD_FAILURE() << caption;
        return 0;
    };
    const int balance = col("库存数量|库存余量"), refBalance = col("库存数量|库存余量（参考）"), cost = col("成本均价"), stock = col("库存金额");
    const TfrmQueryDetailAccountBook::Closing closing = w->ClosingBalance(QStringLiteral("Ware"), q.AccountID);
    double qty = closing.d1, ref = closing.d2, amount = closing.d3;
    for (int r = rows; r >= 1; --r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(g->Cells(balance, r), RoundByKindText(1, qty));
        EXPECT_EQ(g->Cells(refBalance, r), RoundByKindText(1, ref));
        EXPECT_EQ(g->Cells(cost, r), std::abs(qty) > 0 ? RoundByKindText(2, amount / qty) : QStringLiteral("0"));
        EXPECT_EQ(g->Cells(stock, r), RoundByKindText(3, amount));
        w->MemoDataSet.SetRecNo(g->LinkGrid()->Cells(1, r).toInt());
        qty -= w->MemoDataSet.FindField(QStringLiteral("Quantity"))->AsFloat();
        ref -= w->MemoDataSet.FindField(QStringLiteral("ReferQuantity"))->AsFloat();
        amount -= w->MemoDataSet.FindField(QStringLiteral("SumTo"))->AsFloat();
    }
    w->close();
}

// A red-reversed bill shows red on each of its lines and on no other bill's, however the bills'
// lines and flags follow each other: every row against its own line's flag.
TEST_F(LedgerWindow, RedReversedBillsShowRedOnEveryLineOfTheirOwn)
{
    const struct {
        int month, day, lines;
        bool reversed;
    } moves[] = {{1, 5, 2, true}, {1, 5, 1, true}, {1, 6, 3, false}, {1, 7, 1, true}, {1, 8, 2, false}, {1, 8, 1, false}, {1, 9, 2, true}};
    int expectedLines = 0;
    for (const auto& m : moves) {
        const qint64 id = bills->saveMaster(112, 3, md.customer, md.warehouse, m.lines, 0, day(m.month, m.day).toString(Qt::ISODate));
        ASSERT_GT(id, 0);
        for (int i = 0; i < m.lines; ++i)
            ASSERT_GE(bills->saveGoodsLine(id, 112, md.customer, md.warehouse, GoodsLine{md.goods[size_t(i % 2)], 1, 1, 1}), 0);
        ASSERT_EQ(bills->post(id, 112).code, 0);
        expectedLines += m.lines;
        if (m.reversed) {
            ASSERT_NO_FATAL_FAILURE(markReversed(id));
        }
    }
    QPointer<TfrmQueryDetailAccountBook> w = showAllGoodsStockLedger(1);
    ASSERT_TRUE(w);
    TStringExGrid* g = w->MainGrid;
    const int rows = lineCount(*w);
    ASSERT_EQ(rows, expectedLines);
    int red = 0;
    for (int r = 1; r <= rows; ++r) {
        SCOPED_TRACE(r);
        w->MemoDataSet.SetRecNo(g->LinkGrid()->Cells(1, r).toInt());
        const bool reversed = w->MemoDataSet.FindField(QStringLiteral("OldAbolish"))->AsString() == QLatin1String("T");
        EXPECT_EQ(g->HasRowFont(r) && g->GetRowFontColor(r) == QColor(Qt::red), reversed);
        red += reversed;
    }
    EXPECT_EQ(red, 2 + 1 + 1 + 2);
    // Without the reversed bills the rows are a filtered view of the lines: each row's amounts,
    // balances and colour still its own line's, as a fill written at once shows them.
    w->ComboBoxSet->setCurrentIndex(1);
    w->ApplyLineFilter();
    ASSERT_EQ(lineCount(*w), expectedLines - red);
    for (int r = 1; r <= expectedLines - red; ++r)
        EXPECT_FALSE(g->HasRowFont(r) && g->GetRowFontColor(r) == QColor(Qt::red)) << r;
    w->FillLines(); // a refill, as the one written at once
    const QStringList filtered = gridalltexts::allTexts(*g, true);
    w->LazyCells = false;
    w->FillLines();
    EXPECT_EQ(gridalltexts::differences(gridalltexts::allTexts(*g, true), filtered), "");
    w->close();
}

// A long stock ledger comes its first lines alone with the amounts and red flags of every line:
// it shows the rows, balances, footers and red rows of the ledger that came whole, reads the rest
// in when a line beyond the first is read, and opens, filters and refills over the whole ledger.
TEST_F(LedgerWindow, AllGoodsStockLedgerInTwoPartsShowsTheLedgerThatCameWhole)
{
    const struct {
        int day, type;
        bool reversed;
        std::vector<double> qty; // in for a purchase (112), out for a sale (115)
    } bills_[] = {{5, 112, false, {2.5, 10, 0.005}}, {6, 115, true, {1, 1.255}}, {7, 112, true, {4}},
                  {8, 115, false, {3, 0.125, 2}},     {9, 112, false, {1e4}},      {10, 115, true, {7.5}}};
    int lines = 0, redLines = 0;
    for (const auto& b : bills_) {
        const qint64 id = bills->saveMaster(b.type, 3, md.customer, md.warehouse, 1, 0, day(1, b.day).toString(Qt::ISODate));
        ASSERT_GT(id, 0);
        for (size_t i = 0; i < b.qty.size(); ++i)
            ASSERT_GE(bills->saveGoodsLine(id, b.type, md.customer, md.warehouse, GoodsLine{md.goods[i % 2], b.qty[i], 1.25, b.qty[i] * 1.25}), 0);
        ASSERT_EQ(bills->post(id, b.type).code, 0);
        lines += int(b.qty.size());
        if (b.reversed) {
            redLines += int(b.qty.size());
            ASSERT_NO_FATAL_FAILURE(markReversed(id));
        }
    }
    QList<QVariantList> opened;
    listOpenedBills(&opened);
    QPointer<TfrmQueryDetailAccountBook> whole = showAllGoodsStockLedger(1);
    ASSERT_TRUE(whole);
    ASSERT_EQ(lineCount(*whole), lines);
    const QStringList wholeTexts = gridalltexts::allTexts(*whole->MainGrid, true);
    const QStringList wholeFooters = gridalltexts::footerTexts(*whole->MainGrid);
    const QList<QColor> wholeColors = gridalltexts::rowFontColors(*whole->MainGrid, lines);
    EXPECT_EQ(wholeColors.count(QColor(Qt::red)), redLines);
    const QString wholeBefore = whole->Tname_Label->text();
    whole->MainGrid->SetRow(lines);
    whole->OpenRow();
    whole->FillLines();
    const QStringList wholeRefilled = gridalltexts::allTexts(*whole->MainGrid, true);
    whole->ComboBoxSet->setCurrentIndex(1);
    whole->ApplyLineFilter();
    const QStringList wholeFiltered = gridalltexts::allTexts(*whole->MainGrid, true);
    whole->close();
    ASSERT_EQ(opened.size(), 1);

    ScopedQueryListFirstRows firstRows(4);
    for (const char* way : {"a line beyond read", "its bill opened", "filtered"}) {
        SCOPED_TRACE(way);
        QPointer<TfrmQueryDetailAccountBook> w = showAllGoodsStockLedger(1);
        ASSERT_TRUE(w);
        TStringExGrid* g = w->MainGrid;
        EXPECT_EQ(w->MemoDataSet.RecordCount(), 4) << "the first lines alone";
        ASSERT_EQ(lineCount(*w), lines);
        EXPECT_EQ(gridalltexts::footerTexts(*g), wholeFooters);
        EXPECT_EQ(gridalltexts::rowFontColors(*g, lines), wholeColors);
        EXPECT_EQ(w->Tname_Label->text(), wholeBefore);
        for (int c = 0; c < g->ColCount(); ++c)
            EXPECT_EQ(g->Cells(c, 4), wholeTexts[8].split(QLatin1Char('|')).value(c)) << c;
        EXPECT_EQ(w->MemoDataSet.RecordCount(), 4) << "nothing beyond read yet";
        if (way == std::string("a line beyond read")) {
            EXPECT_EQ(g->Cells(7, lines), wholeTexts[size_t(2 * lines)].split(QLatin1Char('|')).value(7));
            EXPECT_EQ(gridalltexts::differences(gridalltexts::allTexts(*g, true), wholeTexts), "");
            w->FillLines(); // a refill lists the lines it has got the same way
            EXPECT_EQ(gridalltexts::differences(gridalltexts::allTexts(*g, true), wholeRefilled), "");
        } else if (way == std::string("its bill opened")) {
            g->SetRow(lines);
            w->OpenRow();
            ASSERT_EQ(opened.size(), 2);
            EXPECT_EQ(opened[1], opened[0]);
            EXPECT_EQ(w->MemoDataSet.RecordCount(), lines);
            EXPECT_EQ(gridalltexts::differences(gridalltexts::allTexts(*g, true), wholeTexts), "");
        } else {
            w->ComboBoxSet->setCurrentIndex(1);
            w->ApplyLineFilter();
            EXPECT_EQ(lineCount(*w), lines - redLines);
            EXPECT_EQ(gridalltexts::differences(gridalltexts::allTexts(*g, true), wholeFiltered), "");
        }
        w->close();
    }
}

// A stock ledger longer than its first rows comes those rows alone with what the fill needs of
// the later lines: every line counted, the footers adding the posted quantities as their texts
// read, the later reversed bills' lines red, the last line's balance after scrolling there, a
// later line opening its own bill, and the print and the export those of the whole ledger; with
// the reference quantities shown and hidden.
TEST_F(LedgerWindow, AllGoodsStockLedgerInPartShowsThePostedBillsPastItsFirstRows)
{
    const struct {
        int day, type;
        bool reversed;
        std::vector<double> qty; // in for a purchase (112), out for a sale (115)
    } posted[] = {{5, 112, false, {3, 0.004, 2.5}}, {6, 115, false, {1.006}}, {7, 112, true, {4, 0.004}},
                  {8, 115, false, {0.125, 2}},      {9, 112, false, {7}},     {12, 115, true, {1.5, 0.5}}};
    int lines = 0;
    double in = 0, out = 0;
    QList<int> redRows;
    std::vector<QVariantList> billOfRow{{}}; // rows from 1
    for (const auto& b : posted) {
        const qint64 id = bills->saveMaster(b.type, 3, md.customer, md.warehouse, 1, 0, day(1, b.day).toString(Qt::ISODate));
        ASSERT_GT(id, 0);
        for (size_t i = 0; i < b.qty.size(); ++i) {
            ASSERT_GE(bills->saveGoodsLine(id, b.type, md.customer, md.warehouse, GoodsLine{md.goods[i % 2], b.qty[i], 1.25, b.qty[i] * 1.25}), 0);
            // The footers add the quantities as the cells show them.
            (b.type == 112 ? in : out) += RoundByKindText(1, b.qty[i]).toDouble();
            ++lines;
            billOfRow.push_back({b.type, int(id)});
            if (b.reversed)
                redRows << lines;
        }
        ASSERT_EQ(bills->post(id, b.type).code, 0);
        if (b.reversed) {
            ASSERT_NO_FATAL_FAILURE(markReversed(id));
        }
    }
    QList<QVariantList> opened;
    listOpenedBills(&opened);
    // The printed lines and the page's totals line (a footer given in part is printed as given,
    // not added up from the lines: the same total either way).
    const auto printed = [](TfrmQueryDetailAccountBook& w) {
        QStringList texts;
        TReportOutputHook previous = SetReportOutputHook([&](TReportOutput, TReport& r) {
            for (const TPrintDataSet& set : r.DataSets())
                for (int i = 0; i < set.DataSet->RecordCount() && set.Name == u("明细数据"); ++i) {
                    QStringList values;
                    for (int f = 0; f < set.DataSet->FieldCount(); ++f)
                        values << set.DataSet->Value(i, f).toString();
                    texts << values.join(u'|');
                }
        });
        ScopedMessageAnswers messages;
        w.ToolItem(QStringLiteral("tbPrint"))->trigger();
        SetReportOutputHook(previous);
        return texts + testsupport::PrintedTotalsLine([&] { w.ToolItem(QStringLiteral("tbPrint"))->trigger(); });
    };
    const auto exported = [&](TfrmQueryDetailAccountBook& w, const QString& name) {
        const QString file = home.filePath(name);
        const TGridSaveNameHook previous = SetGridSaveNameHook([&](const QString&, const QString&) { return file; });
        const TGridMessageHook previousMessage = SetGridMessageHook([](const QString&, const QString&, TGridMsgKind, bool) { return false; });
        w.mSaveToHTMLClick();
        SetGridSaveNameHook(previous);
        SetGridMessageHook(previousMessage);
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(u'\n') : QStringList();
    };
    const bool savedRefer = SysOption(24);
    for (const bool refer : {false, true}) {
        SCOPED_TRACE(refer ? "reference quantities shown" : "reference quantities hidden");
        SetSysOption(24, refer);
        QPointer<TfrmQueryDetailAccountBook> whole = showAllGoodsStockLedger(1);
        ASSERT_TRUE(whole);
        ASSERT_EQ(whole->ListRows, -1);
        const QStringList wholeTexts = gridalltexts::allTexts(*whole->MainGrid, true);
        const QStringList wholePrint = printed(*whole);
        EXPECT_GT(wholePrint.size(), lines);
        const QStringList wholeExport = exported(*whole, u("whole.htm"));
        EXPECT_GT(wholeExport.size(), lines);
        // Hidden reference columns move to the end: the columns by their captions.
        const auto col = [&](const char* caption) {
            for (int c = 0; c < whole->MainGrid->ColCount(); ++c)
                if (whole->MainGrid->GridCol(c)->Caption() == u(caption))
                    return c;
            ADD_FAILURE() << caption;
            return 0;
        };
        const int inCol = col("库存数量|入库量"), outCol = col("库存数量|出库量"), balanceCol = col("库存数量|库存余量");
        const QString lastBalance = whole->MainGrid->Cells(balanceCol, lines);
        EXPECT_TRUE(wholePrint.contains(whole->MainGrid->GetColSumText(inCol))) << "the totals line";

        const ScopedQueryListFirstRows firstRows(3);
        for (const char* way : {"scrolled", "printed", "exported"}) {
            SCOPED_TRACE(way);
            QPointer<TfrmQueryDetailAccountBook> w = showAllGoodsStockLedger(1);
            ASSERT_TRUE(w);
            TStringExGrid* g = w->MainGrid;
            EXPECT_EQ(w->MemoDataSet.RecordCount(), 3) << "the first rows alone";
            ASSERT_EQ(lineCount(*w), lines);
            int hiddenRefer = 0;
            for (int c = 0; c < g->ColCount(); ++c)
                hiddenRefer += g->GridCol(c)->Caption().contains(u("参考")) && g->GridCol(c)->IsSystemID;
            EXPECT_EQ(hiddenRefer, refer ? 0 : 3);
            EXPECT_NEAR(g->GetColSumText(inCol).toDouble(), in, 1e-9);
            EXPECT_NEAR(g->GetColSumText(outCol).toDouble(), out, 1e-9);
            EXPECT_EQ(gridalltexts::footerTexts(*g), gridalltexts::footerTexts(*whole->MainGrid));
            QList<int> red;
            for (int r = 1; r <= lines; ++r)
                if (g->HasRowFont(r) && g->GetRowFontColor(r) == QColor(Qt::red))
                    red << r;
            EXPECT_EQ(red, redRows);
            EXPECT_EQ(w->MemoDataSet.RecordCount(), 3) << "nothing beyond read yet";
            if (way == std::string("scrolled")) {
                // The last line: the period's closing stock, the stock before the first line and
                // every posted line after it.
                g->SetRow(lines);
                g->viewport()->repaint();
                EXPECT_EQ(g->Cells(outCol, lines), RoundByKindText(1, 0.5));
                EXPECT_EQ(g->Cells(balanceCol, lines), lastBalance);
                double before = 0;
                for (const auto& b : posted)
                    for (double q : b.qty)
                        before -= b.type == 112 ? q : -q;
                EXPECT_NEAR(g->Cells(balanceCol, lines).toDouble(), w->Tname_Label->text().toDouble() - before, 0.01);
                // A later line of the first reversed bill opens that bill.
                g->SetRow(redRows.first());
                g->OnDblClick(g);
                ASSERT_EQ(opened.size(), 1);
                EXPECT_EQ(opened.takeFirst(), billOfRow[size_t(redRows.first())]);
                EXPECT_EQ(gridalltexts::differences(gridalltexts::allTexts(*g, true), wholeTexts), "");
            } else if (way == std::string("printed")) {
                EXPECT_EQ(gridalltexts::differences(printed(*w), wholePrint), "");
            } else {
                EXPECT_EQ(gridalltexts::differences(exported(*w, u("parted.htm")), wholeExport), "");
            }
            w->close();
        }
        whole->close();
    }
    SetSysOption(24, savedRefer);
}

// The goods movement ledgers: the sales of the goods go out under 销售出库, its purchase in under
// 进货入库, each with its amount and unit price; 多单位模式 rebuilds the grid without asking again.
TEST_F(LedgerWindow, SalesAndPurchaseLedgersSplitTheGoodsLinesByDirection)
{
    postBills();
    struct Case {
        const char* name;
        char kind;
        QString title;
        int lines, qtyCol, amountCol;
        QStringList amounts;
    };
    const QList<Case> cases{
        {"sales", 'S', u("商品销售明细账"), 4, 15, 19,
         {RoundByKindText(1, 100), RoundByKindText(1, 40), RoundByKindText(1, 70), RoundByKindText(1, 25)}},
        {"purchases", 'I', u("商品进货明细账"), 1, 15, 19, {RoundByKindText(1, 300)}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        AnswerPeriod period(day(1, 1), day(12, 31));
        TLedgerRequest q;
        q.Kind = QLatin1Char(k.kind);
        q.GoodsID = md.goods[0];
        QPointer<TfrmQueryDetailAccountBook> w = ShowDetailAccountBook(q);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), k.title);
        ASSERT_EQ(lineCount(*w), k.lines);
        EXPECT_EQ(column(*w, k.qtyCol, k.lines), QStringList(k.lines, RoundByKindText(1, 1)));
        EXPECT_EQ(column(*w, k.amountCol, k.lines), k.amounts);
        EXPECT_EQ(column(*w, 17, 1), QStringList{RoundByKindText(2, k.kind == 'S' ? 100 : 300)});
        EXPECT_EQ(w->Bname_Label->text(), u("商品1"));
        EXPECT_EQ(w->MainGrid->GridCol(8)->Caption(), u("基本单位"));
        w->cbxManyUnits->click();
        EXPECT_EQ(w->MainGrid->GridCol(8)->Caption(), u("多单位"));
        EXPECT_EQ(lineCount(*w), k.lines);
        w->close();
    }
}

// Goods counted in 个 and in 箱 of 12, sold 2 箱 and 5 个: the sales ledger's 销售出库 total is 29 个,
// and in 多单位模式 (each line in its own unit) it adds unit by unit, "2箱5个", never 7.
TEST_F(LedgerWindow, TheSalesLedgerTotalsLinesInTwoUnitsUnitByUnit)
{
    constexpr double kCase = 12;
    ASSERT_TRUE(posttest::giveCases(*db, md.goods[1], kCase));
    const auto line = [&](double qty, bool cases, double price) {
        GoodsLine g{md.goods[1], qty, price, qty * price};
        g.unitRate = cases ? kCase : 1;
        g.unitNo = cases ? 1 : 0;
        return g;
    };
    ASSERT_EQ(bills->sendBill(112, md.customer, md.warehouse, {line(5, true, 120), line(24, false, 11)}).code, 0);
    const struct {
        double qty;
        bool cases;
    } sold[] = {{2, true}, {5, false}};
    double cases = 0, pieces = 0;
    QList<GoodsLine> lines;
    for (const auto& l : sold) {
        lines << line(l.qty, l.cases, l.cases ? 150 : 14);
        (l.cases ? cases : pieces) += l.qty;
    }
    ASSERT_EQ(bills->sendBill(115, md.customer, md.warehouse, lines).code, 0);
    AnswerPeriod period(QDate::currentDate().addDays(-1), QDate::currentDate());
    TLedgerRequest q;
    q.Kind = QLatin1Char('S');
    q.GoodsID = md.goods[1];
    QPointer<TfrmQueryDetailAccountBook> w = ShowDetailAccountBook(q);
    ASSERT_TRUE(w);
    ASSERT_EQ(lineCount(*w), 2);
    for (const bool many : {false, true, false}) {
        if (w->cbxManyUnits->isChecked() != many)
            w->cbxManyUnits->click();
        EXPECT_EQ(w->MainGrid->GetColSumText(w->MainGrid->GetColByColIndex(15)),
                  many ? QString::number(cases) + u("箱") + QString::number(pieces) + u("个") : QString::number(cases * kCase + pieces))
            << many;
    }
    w->close();
}

// A receipt of 30 in cash in March: the receivables ledger takes it off the balance, and the
// partner's collections ledger (any account other than the four) lists its cash line.
TEST_F(LedgerWindow, AReceiptLowersTheReceivablesAndShowsAmongTheCollections)
{
    postBills();
    const qint64 id = bills->saveMaster(171, 3, md.customer, QString(), 30, 0, day(3, 10).toString(Qt::ISODate));
    ASSERT_GT(id, 0);
    ASSERT_GE(bills->saveMoneyLine(id, 171, 1001, posttest::kCash, md.customer, 30), 0);
    ASSERT_EQ(bills->post(id, 171).code, 0);
    {
        AnswerPeriod period(day(3, 1), day(3, 31));
        QPointer<TfrmQueryDetailAccountBook> w = ShowDetailAccountBook(partnerLedger(receive));
        ASSERT_TRUE(w);
        ASSERT_EQ(lineCount(*w), 2);
        EXPECT_EQ(column(*w, 5, 2), (QStringList{RoundByKindText(3, 0), RoundByKindText(3, 30)}));
        // Before March −105; the sale of 25 and the receipt of 30 leave −110.
        EXPECT_EQ(column(*w, 8, 2), (QStringList{RoundByKindText(3, -80), RoundByKindText(3, -110)}));
        EXPECT_EQ(w->Tname_Label->text(), RoundByKindText(3, -105));
        w->close();
    }
    AnswerPeriod period(day(1, 1), day(12, 31));
    QPointer<TfrmQueryDetailAccountBook> w = ShowDetailAccountBook(partnerLedger(QString()));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u("往来单位回款明细账"));
    ASSERT_EQ(lineCount(*w), 1);
    EXPECT_EQ(w->MainGrid->Cells(6, 1), RoundByKindText(3, 30));
    EXPECT_EQ(w->MainGrid->Cells(7, 1), u("收款单"));
    EXPECT_FALSE(w->MainGrid->Cells(5, 1).isEmpty()) << "the cash account's name";
    w->close();
}

// A ledger whose lines are more than the server sends in one reply comes in parts and shows as
// the ledger sent whole, totals and balances alike. Only a line longer than a reply by itself
// is said: no window opens, and the program goes on over the same connection.
TEST_F(LedgerWindow, ALedgerLongerThanOneReplyComesInPartsAndOnlyALineTooLongIsSaid)
{
    postBills();
    server::Connection* conn = nullptr;
    SetEmbeddedServerFactory([this, &conn]() -> std::unique_ptr<wire::Endpoint> {
        auto c = srv->openInProcessSession();
        conn = dynamic_cast<server::Connection*>(c.get());
        return c;
    });
    ASSERT_TRUE(dm->Reconnect(false));
    ASSERT_EQ(LoginOperator(QStringLiteral("00000"), QString()), 0);
    ASSERT_TRUE(conn);
    QPointer<TfrmQueryDetailAccountBook> whole = showAllGoodsStockLedger(3);
    ASSERT_TRUE(whole);
    ASSERT_EQ(lineCount(*whole), 5);
    const QStringList wholeTexts = gridalltexts::allTexts(*whole->MainGrid, true);
    const QString wholeBalance = whole->Tname_Label->text();
    whole->close();
    const wire::Packet* sent = conn->session().prepared(QStringLiteral("MemoProvider"));
    ASSERT_TRUE(sent);
    wire::Reply reply;
    reply.hasPacket = true;
    reply.packet = *sent;
    const qint64 replyBytes = reply.encode().size();
    // A byte short: the lines take two replies at least.
    conn->setMaxReplyBytes(replyBytes - 1);
    {
        ScopedMessageAnswers answers;
        QPointer<TfrmQueryDetailAccountBook> parted = showAllGoodsStockLedger(3);
        ASSERT_TRUE(parted);
        EXPECT_TRUE(answers.texts().isEmpty());
        EXPECT_EQ(gridalltexts::differences(gridalltexts::allTexts(*parted->MainGrid, true), wholeTexts), "");
        EXPECT_EQ(parted->Tname_Label->text(), wholeBalance);
        parted->close();
    }
    conn->setMaxReplyBytes(64);
    {
        ScopedMessageAnswers answers;
        EXPECT_FALSE(showAllGoodsStockLedger(3));
        EXPECT_EQ(answers.texts(), QStringList{u("查询结果太大，一次无法传送，请缩小查询范围后再试！")});
    }
    conn->setMaxReplyBytes(wire::kMaxFrameLength);
    QPointer<TfrmQueryDetailAccountBook> w = showAllGoodsStockLedger(3);
    ASSERT_TRUE(w);
    EXPECT_EQ(lineCount(*w), 5);
    w->close();
}

TEST_F(LedgerWindow, RefusedOrCancelledOpensNoWindow)
{
    postBills();
    {
        AnswerPeriod cancel{QDate(), QDate()};
        EXPECT_FALSE(ShowDetailAccountBook(partnerLedger(receive)));
        EXPECT_EQ(cancel.asked, 1);
    }
    {
        // A ledger kind the server keeps nothing for: its message and no window.
        AnswerPeriod period(day(1, 1), day(12, 31));
        TLedgerRequest q = partnerLedger(receive);
        q.Kind = QLatin1Char('K');
        EXPECT_FALSE(ShowDetailAccountBook(q));
    }
    {
        // Without right 496 the period is not even asked.
        AnswerPeriod period(day(1, 1), day(12, 31));
        LoginContext().UserID = QStringLiteral("00001");
        LoginContext().RightsText = QString(8000, QLatin1Char('0'));
        EXPECT_FALSE(ShowDetailAccountBook(partnerLedger(receive)));
        EXPECT_EQ(period.asked, 0);
    }
}

// The remaining kinds, opened as their callers open them: goods held by partners and consignment
// walk back from their closing balance, the listing kinds show their own columns and titles.
class LedgerWindowKinds : public LedgerWindow {
protected:
    // A master with its handler, as the bill windows send it; its ID.
    qint64 masterOf(int type, int draft, const QString& partner, const QString& person, QDate date)
    {
        QVariantList m(60);
        for (int i = 0; i < 60; ++i)
            m[i] = QString();
        m[0] = posttest::kAdmin;
        m[1] = posttest::kCompany;
        m[2] = 0;
        m[3] = date.toString(Qt::ISODate);
        m[5] = 0;
        m[6] = type;
        m[9] = partner;
        m[10] = partner;
        m[11] = person;
        m[12] = md.warehouse;
        m[18] = posttest::kAdmin;
        m[19] = draft;
        m[20] = QStringLiteral("F");
        m[26] = 0;
        m[27] = false;
        m[28] = false;
        m[59] = 0;
        return bills->call(1006, m).last().toLongLong();
    }

    void stockBill(int type, QDate date, const QString& partner, double qty)
    {
        const qint64 id = bills->saveMaster(type, 3, partner, md.warehouse, 0, 0, date.toString(Qt::ISODate));
        ASSERT_GT(id, 0);
        ASSERT_GE(bills->saveGoodsLine(id, type, partner, md.warehouse, GoodsLine{md.goods[0], qty, 10, 10 * qty}), 0);
        ASSERT_EQ(bills->post(id, type).code, 0) << type;
    }

    QString clerk()
    {
        if (m_clerk.isEmpty())
            schema::insertTreeRow(*db, QStringLiteral("AAAAADG"), QStringLiteral("00000"), {{QStringLiteral("LongName"), u("张三")}}, &m_clerk);
        return m_clerk;
    }

    // Consignment bills do not post on this server yet: their bill and the partner's journal
    // line on the entrust account, as posting would keep them.
    void consignment(int type, QDate date, const char* entrustKey, double amount)
    {
        store::Stmt m(db->handle(), QStringLiteral("INSERT INTO AAAAABG(BillType, Draft, Number, Date, CompanyID, ClientID, SumTo) "
                                                   "VALUES(?, 2, ?, ?, ?, ?, ?)"));
        m.bindAll({type, QStringLiteral("WT-%1").arg(date.toString(Qt::ISODate)), date.toString(Qt::ISODate), posttest::kCompany, md.customer,
                   std::abs(amount)});
        m.step();
        const qint64 id = db->lastInsertRowId();
        store::Stmt j(db->handle(), QStringLiteral("INSERT INTO AAAAAAN(BillID, BillType, Date, CompanyID, AccountID, ClientID, WareID, SumTo) "
                                                   "VALUES(?, ?, ?, ?, ?, ?, ?, ?)"));
        j.bindAll({id, type, date.toString(Qt::ISODate), posttest::kCompany, SystemAccountID(QLatin1String(entrustKey)), md.customer,
                   md.goods[0], amount});
        j.step();
    }

    static TLedgerRequest request(char kind, const QString& partner = QString(), const QString& goods = QString())
    {
        TLedgerRequest q;
        q.RightNo = 300;
        q.Kind = QLatin1Char(kind);
        q.PartnerID = partner;
        q.GoodsID = goods;
        return q;
    }

private:
    QString m_clerk;
};

// Each kind with a balance: the last row shows the closing balance, every row the balance
// after its line, and 此前余额 / 此前库存 the balance before the first.
TEST_F(LedgerWindowKinds, HeldAndConsignedGoodsWalkBackFromTheirClosingBalance)
{
    postBills();
    // Lent 4 in February and 3 back in March; repair goods 2 in and 2 out.
    ASSERT_NO_FATAL_FAILURE(stockBill(164, day(2, 12), md.customer, 4));
    ASSERT_NO_FATAL_FAILURE(stockBill(165, day(3, 2), md.customer, 3));
    ASSERT_NO_FATAL_FAILURE(stockBill(167, day(2, 14), md.customer, 2));
    ASSERT_NO_FATAL_FAILURE(stockBill(168, day(3, 20), md.customer, 2));
    // Consignment out: 50 sent in February, 20 settled in March; 30 consigned in, 10 returned.
    consignment(151, day(2, 3), "ACCOUNT_ENTRUST_OUT_ID", 50);
    consignment(152, day(3, 8), "ACCOUNT_ENTRUST_OUT_ID", -20);
    consignment(155, day(2, 9), "ACCOUNT_ENTRUST_IN_ID", 30);
    consignment(157, day(3, 9), "ACCOUNT_ENTRUST_IN_ID", -10);
    TLedgerRequest lent = request('L', md.customer, md.goods[0]);
    lent.AccountID = SystemAccountID(QStringLiteral("ACCOUNT_LENDOUT_GOODS_ID"));
    lent.StockID = QStringLiteral("9999999999");
    TLedgerRequest repair = request('X', QString(), md.goods[0]);
    repair.StockID = QStringLiteral("9999999996");
    struct Case {
        const char* name;
        TLedgerRequest request;
        QString title, beforeCaption;
        int incCol, decCol, balCol;
        QStringList inc, dec, balance;
        double before;
        int round; // the balance column's rounding kind
    };
    const auto q = [](double v) { return RoundByKindText(1, v); };
    const auto a = [](double v) { return RoundByKindText(3, v); };
    const QList<Case> cases{
        {"lent goods", lent, u("借进借出商品明细账"), u("此前库存："), 7, 9, 11, {q(4), QString()}, {QString(), q(3)}, {q(4), q(1)}, 0, 1},
        {"repair goods", repair, u("维修商品明细账"), u("此前库存："), 7, 9, 11, {q(2), QString()}, {QString(), q(2)}, {q(2), q(0)}, 0, 1},
        {"consignment out", request('C', md.customer), u("明细账本"), u("此前余额："), 4, 5, 6, {a(50), QString()}, {QString(), a(20)},
         {a(50), a(30)}, 0, 3},
        {"consignment out by goods", request('W', md.customer), u("明细账本"), u("此前余额："), 5, 6, 7, {a(50), QString()}, {QString(), a(20)},
         {a(50), a(30)}, 0, 3},
        {"consigned in", request('R', md.customer), u("明细账本"), u("此前余额："), 5, 6, 7, {a(30), QString()}, {QString(), a(10)},
         {a(30), a(20)}, 0, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        AnswerPeriod period(day(1, 1), day(12, 31));
        QPointer<TfrmQueryDetailAccountBook> w = ShowDetailAccountBook(k.request);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), k.title);
        EXPECT_EQ(w->lblCaption->text(), k.title);
        ASSERT_EQ(lineCount(*w), 2);
        EXPECT_EQ(column(*w, k.incCol, 2), k.inc);
        EXPECT_EQ(column(*w, k.decCol, 2), k.dec);
        EXPECT_EQ(column(*w, k.balCol, 2), k.balance);
        EXPECT_EQ(w->SumTo_Label->text(), k.beforeCaption);
        EXPECT_EQ(w->Tname_Label->text(), a(k.before));
        w->close();
    }
    // A period after the first line: its balance is where the earlier lines left it.
    AnswerPeriod march(day(3, 1), day(3, 31));
    QPointer<TfrmQueryDetailAccountBook> w = ShowDetailAccountBook(request('W', md.customer));
    ASSERT_TRUE(w);
    ASSERT_EQ(lineCount(*w), 1);
    EXPECT_EQ(w->MainGrid->Cells(4, 1), u("商品1"));
    EXPECT_EQ(w->MainGrid->Cells(7, 1), RoundByKindText(3, 30));
    EXPECT_EQ(w->Tname_Label->text(), RoundByKindText(3, 50));
    EXPECT_EQ(w->Bname_Label->text(), u("客户甲"));
    w->close();
}

// The consigned-in settlement relations colour their rows by bill type and keep the window's
// caption; the legend says what the colours mean.
TEST_F(LedgerWindowKinds, SettlementRelationsColourTheirRowsByBillType)
{
    consignment(155, day(2, 9), "ACCOUNT_ENTRUST_IN_ID", 30);
    consignment(156, day(3, 1), "ACCOUNT_ENTRUST_IN_ID", -20);
    consignment(157, day(3, 9), "ACCOUNT_ENTRUST_IN_ID", -10);
    AnswerPeriod period(day(1, 1), day(12, 31));
    QPointer<TfrmQueryDetailAccountBook> w = ShowDetailAccountBook(request('N', md.customer));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u("明细账本"));
    EXPECT_EQ(w->lblCaption->text(), u("受托结算关系"));
    EXPECT_EQ(w->MainGrid->ZebraColor, QColor(0xF9, 0xF9, 0xF9));
    ASSERT_EQ(lineCount(*w), 3);
    EXPECT_EQ(column(*w, 5, 3), (QStringList{RoundByKindText(3, 30), QString(), QString()}));
    EXPECT_EQ(column(*w, 4, 3), (QStringList{QString(), RoundByKindText(3, 20), RoundByKindText(3, 10)}));
    EXPECT_FALSE(w->MainGrid->HasRowColor(1));
    EXPECT_EQ(w->MainGrid->GetRowColor(2), QColor(0xE8, 0xFF, 0xEC));
    EXPECT_EQ(w->MainGrid->GetRowColor(3), QColor(0xFF, 0xFF, 0xE1));
    EXPECT_TRUE(w->Otype_Label->isVisibleTo(w));
    EXPECT_EQ(w->Otype_Label->text(), u("浅绿色：代表结算单据  浅黄色：代表退货单据  白色：代表原单据"));
    w->close();
}

// The discounts, the employee's expenses, the orders and the stock changes of a bill type, each
// with its own columns, from bills the windows would post.
TEST_F(LedgerWindowKinds, ListingKindsShowTheirBillsInTheirOwnColumns)
{
    postBills();
    const QString person = clerk();
    const qint64 sale = masterOf(115, 3, md.customer, person, day(4, 2));
    ASSERT_GE(bills->saveGoodsLine(sale, 115, md.customer, md.warehouse, GoodsLine{md.goods[0], 1, 100, 100}), 0);
    ASSERT_GE(bills->saveMoneyLine(sale, 115, 1011, SystemAccountID(QStringLiteral("ACCOUNT_PREFERENTIAL_ID")), md.customer, 10), 0);
    ASSERT_EQ(bills->post(sale, 115).code, 0);
    for (double amount : {12.0, 8.0}) {
        const qint64 expense = masterOf(173, 3, QString(), person, day(4, 5));
        ASSERT_GE(bills->saveMoneyLine(expense, 173, 1001, QStringLiteral("000040000300005"), QString(), amount), 0);
        ASSERT_GE(bills->saveMoneyLine(expense, 173, 1010, posttest::kCash, QString(), amount), 0);
        ASSERT_EQ(bills->post(expense, 173).code, 0);
    }
    const qint64 order = masterOf(114, 0, md.customer, person, day(4, 6));
    qint64 orderLine = 0;
    ASSERT_GE(bills->saveGoodsLine(order, 114, md.customer, md.warehouse, GoodsLine{md.goods[0], 3, 10, 30}, &orderLine, 7), 0);
    const qint64 delivery = bills->saveMaster(115, 3, md.customer, md.warehouse, 10, 0, day(4, 7).toString(Qt::ISODate));
    QVariantList line = bills->goodsLineArgs(delivery, 115, md.customer, md.warehouse, GoodsLine{md.goods[0], 1, 10, 10});
    line[42] = 114;
    line[43] = order;
    line[44] = orderLine;
    ASSERT_GE(bills->call(1007, line).value(71).toLongLong(), 0);
    ASSERT_EQ(bills->post(delivery, 115).code, 0);

    TLedgerRequest byClerk = request('M');
    byClerk.EmployeeID = person;
    TLedgerRequest expenses = request('g');
    expenses.EmployeeID = person;
    TLedgerRequest orders = request('Z', QString(), md.goods[0]);
    orders.Value = 114;
    TLedgerRequest purchases = request('2', QString(), md.goods[0]);
    purchases.Value = 112;
    struct Case {
        const char* name;
        TLedgerRequest request;
        QString caption, label;
        int lines;
        QList<std::pair<int, QString>> headers;         // column, caption
        QList<std::pair<int, QStringList>> cells;       // column, rows from the first
        QVariantList opens;                             // type and ID of the first line's bill
    };
    QList<QVariantList> opened;
    ycb::bills::OpenBillProc = [&](QObject*, int type, int id, QChar, QChar mode, int, const ycb::bills::BillChangeCallback&) {
        opened << QVariantList{type, id, QString(mode)};
        return true;
    };
    const qint64 firstExpense = scalar(QStringLiteral("SELECT MIN(BillID) FROM AAAAABG WHERE BillType = 173")).toLongLong();
    const qint64 purchase = scalar(QStringLiteral("SELECT MIN(BillID) FROM AAAAABG WHERE BillType = 112")).toLongLong();
    const auto a = [](double v) { return RoundByKindText(3, v); };
    const auto q = [](double v) { return RoundByKindText(1, v); };
    const QList<Case> cases{
        {"discounts by partner", request('F', md.customer), u("明细账本"), u("单位优惠明细账本"), 1,
         {{4, u("全名")}, {5, u("金额|含税金额")}, {6, u("金额|优惠金额")}, {7, u("金额|应收金额")}},
         {{4, {u("客户甲")}}, {5, {a(100)}}, {6, {a(10)}}, {7, {a(90)}}}, {115, int(sale)}},
        {"discounts by handler", byClerk, u("明细账本"), u("职员优惠明细账本"), 1, {}, {{4, {u("张三")}}, {6, {a(10)}}}, {115, int(sale)}},
        {"expenses", expenses, u("明细账本"), u("明细账本"), 2, {{4, u("费用名称")}, {7, u("费用数据|合计金额")}},
         {{5, {u("张三"), u("张三")}}, {6, {a(12), a(8)}}, {7, {a(12), a(20)}}}, {173, int(firstExpense)}},
        {"sales orders", orders, u("销售订货明细账"), u("销售订货明细账"), 1,
         {{10, u("订货数据|订货进价")}, {11, u("订货数据|订货数量")}, {16, u("订货数据|参考未发货数量")}, {17, u("订货数据|订货金额")}},
         {{9, {u("客户甲")}}, {11, {q(3)}}, {13, {q(1)}}, {15, {q(2)}}, {17, {a(30)}}, {18, {a(10)}}, {19, {a(20)}}}, {114, int(order)}},
        {"stock changes of purchases", purchases, u("商品库存变动明细账"), u("商品库存变动明细账"), 1,
         {{13, u("变动数据|入库数量")}, {17, u("变动数据|成本单价")}, {18, u("变动数据|入库金额")}},
         {{13, {q(1)}}, {18, {q(300)}}, {17, {RoundByKindText(2, 300)}}, {10, {u("客户甲")}}}, {112, int(purchase)}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        AnswerPeriod period(day(1, 1), day(12, 31));
        QPointer<TfrmQueryDetailAccountBook> w = ShowDetailAccountBook(k.request);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), k.caption);
        EXPECT_EQ(w->lblCaption->text(), k.label);
        ASSERT_EQ(lineCount(*w), k.lines);
        for (const auto& [col, caption] : k.headers)
            EXPECT_EQ(w->MainGrid->GridCol(w->MainGrid->GetColByColIndex(col))->Caption(), caption) << col;
        for (const auto& [col, cells] : k.cells)
            EXPECT_EQ(column(*w, col, int(cells.size())), cells) << col;
        // The first line opens its own bill, read-only.
        opened.clear();
        w->MainGrid->SetRow(1);
        w->OpenRow();
        EXPECT_EQ(opened, (QList<QVariantList>{k.opens + QVariantList{QStringLiteral("I")}}));
        w->close();
    }
}

// Without the cost right the order ledger's price shows "..." on every row, the empty ones too.
TEST_F(LedgerWindowKinds, OrderPricesAreMaskedWithoutTheCostRight)
{
    const qint64 order = masterOf(111, 0, md.supplier, QString(), day(4, 6));
    ASSERT_GE(bills->saveGoodsLine(order, 111, md.supplier, md.warehouse, GoodsLine{md.goods[0], 2, 7, 14}, nullptr, 7), 0);
    TLedgerRequest q = request('Z', md.supplier);
    q.Value = 111;
    AnswerPeriod period(day(1, 1), day(12, 31));
    // A clerk who may open ledgers but not see costs.
    QString rights(8000, QLatin1Char('0'));
    rights[496 * 7] = QLatin1Char('1');
    store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES(?, ?, ?)"));
    ins.bindAll({QStringLiteral("00001"), store::hashPassword(QStringLiteral("pw")), rights});
    ins.step();
    ASSERT_EQ(LoginOperator(QStringLiteral("00001"), QStringLiteral("pw")), 0);
    LoginContext().UserID = QStringLiteral("00001");
    LoginContext().RightsText = rights;
    QPointer<TfrmQueryDetailAccountBook> w = ShowDetailAccountBook(q);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u("进货订货明细账"));
    EXPECT_EQ(w->Bname_Label->text(), u("供应商乙"));
    ASSERT_EQ(lineCount(*w), 1);
    const int rows = w->MainGrid->RowCount() - 1;
    EXPECT_EQ(rows, 27);
    EXPECT_EQ(column(*w, 10, rows), QStringList(rows, QStringLiteral("...")));
    EXPECT_EQ(w->MainGrid->Cells(11, 1), RoundByKindText(1, 2));
    w->close();
}

// A retail return keeps its negative quantity under 退货入库; the store-request order ledger has
// its ten captioned columns, its reference ones hidden with option 24 off; both name the goods
// with its code.
TEST_F(LedgerWindowKinds, RetailReturnsAndStoreRequestsKeepTheirOwnColumns)
{
    // Till bills are kept by the till's own completion, which this window does not drive.
    const auto till = [&](int type, QDate date, double qty, double amount) {
        store::Stmt m(db->handle(), QStringLiteral("INSERT INTO AAAAABK(BillType, Draft, Number, Date, CompanyID, ClientID) VALUES(?, 3, ?, ?, ?, ?)"));
        m.bindAll({type, QStringLiteral("LS-%1").arg(type), date.toString(Qt::ISODate), posttest::kCompany, md.customer});
        m.step();
        store::Stmt l(db->handle(), QStringLiteral("INSERT INTO AAAAAAZ(BillID, BillType, Date, CompanyID, WareID, StockID, Quantity, SumTo, "
                                                   "Orientation) VALUES(?, ?, ?, ?, ?, ?, ?, ?, 1001)"));
        l.bindAll({db->lastInsertRowId(), type, date.toString(Qt::ISODate), posttest::kCompany, md.goods[0], md.warehouse, qty, amount});
        l.step();
    };
    till(117, day(5, 2), 2, 20);
    till(118, day(5, 3), -1, -10);
    {
        AnswerPeriod period(day(1, 1), day(12, 31));
        QPointer<TfrmQueryDetailAccountBook> w = ShowDetailAccountBook(request('Q', QString(), md.goods[0]));
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), u("商品零售明细账"));
        EXPECT_EQ(w->MainGrid->GridCol(w->MainGrid->GetColByColIndex(13))->Caption(), u("零售数据|退货入库"));
        ASSERT_EQ(lineCount(*w), 2);
        EXPECT_EQ(column(*w, 15, 2), (QStringList{RoundByKindText(1, 2), QString()}));
        EXPECT_EQ(column(*w, 13, 2), (QStringList{QString(), RoundByKindText(1, -1)}));
        EXPECT_EQ(column(*w, 18, 2), (QStringList{QString(), RoundByKindText(1, -10)}));
        EXPECT_EQ(column(*w, 17, 2), (QStringList{RoundByKindText(2, 10), RoundByKindText(2, 10)}));
        EXPECT_TRUE(w->WareCode_Edit->isVisibleTo(w));
        EXPECT_EQ(w->WareCode_Edit->text(), GetCodeNameByID(QStringLiteral("AAAAAFT"), md.goods[0]));
        w->close();
    }
    TLedgerRequest requests = request('Z', QString(), md.goods[0]);
    requests.Value = 221;
    AnswerPeriod period(day(1, 1), day(12, 31));
    QPointer<TfrmQueryDetailAccountBook> w = ShowDetailAccountBook(requests);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u("门店请货明细账"));
    QStringList captions, hidden;
    for (int col = 10; col < 20; ++col) {
        const TGridCol* c = w->MainGrid->GridCol(w->MainGrid->GetColByColIndex(col));
        captions << c->Caption();
        if (c->IsSystemID)
            hidden << c->Caption();
    }
    EXPECT_EQ(captions, (QStringList{u("请货数据|请货进价"), u("请货数据|请货数量"), u("请货数据|参考请货数量"), u("请货数据|发货数量"),
                                     u("请货数据|参考发货数量"), u("请货数据|未发货数量"), u("请货数据|参考未发货数量"), u("请货数据|请货金额"),
                                     u("请货数据|发货金额"), u("请货数据|未发货金额")}));
    EXPECT_EQ(hidden, (QStringList{u("请货数据|参考请货数量"), u("请货数据|参考发货数量"), u("请货数据|参考未发货数量")}));
    w->close();
}

// The lent goods status list opens the ledger of its row: the partner's goods lent out, the
// balance worked back from what the partner holds now.
TEST_F(LedgerWindowKinds, TheLentGoodsStatusOpensTheLedgerOfItsRow)
{
    postBills();
    ASSERT_NO_FATAL_FAILURE(stockBill(164, day(2, 12), md.customer, 4));
    ASSERT_NO_FATAL_FAILURE(stockBill(165, day(3, 2), md.customer, 3));
    QPointer<TfrmQueryWareStockBorrow> status = ShowLendBorrowStock(427, QStringLiteral("9999999999"), false, QString());
    ASSERT_TRUE(status);
    status->MainGrid->SetRow(1);
    AnswerPeriod period(day(1, 1), day(12, 31));
    status->tbDetail->trigger();
    EXPECT_EQ(period.asked, 1);
    TfrmQueryDetailAccountBook* w = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<TfrmQueryDetailAccountBook*>(top); l && l->isVisible())
            w = l;
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u("借进借出商品明细账"));
    ASSERT_EQ(lineCount(*w), 2);
    EXPECT_EQ(column(*w, 4, 2), QStringList(2, u("客户甲")));
    EXPECT_EQ(column(*w, 11, 2), (QStringList{RoundByKindText(1, 4), RoundByKindText(1, 1)}));
    EXPECT_FALSE(w->Bname_Label->isVisibleTo(w));
    w->close();
    status->close();
}

} // namespace
