// The money queries on the 100,000 posted lines: each stock movement of the fixture also gets a
// receivable or payable journal line of one of 100 partners of one class (00079: the money
// reports' partners stand under 00078, and either area may be set up first), dated over the last
// year, with the partners' balances kept to match; the sale is given to the first of them. The receivables aging reads the journal by its
// eight day groups, the stock age the stock journal of the 10,000 goods, the partner
// transactions and the partner analysis the journal around their periods.
#include "bench/ReportsFixture.h"
#include "core/login/LoginContext.h"
#include "core/login/SysParams.h"
#include "queries/money/uEditAccountYearAnalyse.h"
#include "queries/money/uEditComeAndGoClient.h"
#include "queries/money/uQueryAccountYearRep.h"
#include "queries/money/uQueryBalanceAccordBill.h"
#include "queries/money/uQueryComeAndGoAnaly.h"
#include "queries/money/uQueryMakeInvoice.h"
#include "queries/money/uQueryMoneyLinkWare.h"
#include "queries/money/uQuerySalsInvoiceStat.h"
#include "queries/money/uQueryReceivePayDateSect.h"
#include "server/store/Db.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

#include <cstdio>

using namespace reportsbench;

namespace {

const bool moneyAnswers = addDialogAnswer([](QDialog& d) {
    if (auto* aging = dynamic_cast<TfrmEditAccountAgingOption*>(&d)) {
        aging->bbYesClick->click();
        return true;
    }
    if (auto* filter = dynamic_cast<TfrmEditComeAndGoClient*>(&d)) {
        filter->btnOK->click();
        return true;
    }
    if (auto* term = dynamic_cast<TfrmFilterInvoiceQueryTerm*>(&d)) {
        term->btnOK->click();
        return true;
    }
    return false;
});

bool moneyReady()
{
    return oncePerSet([] {
        Fixture& f = fixture();
        if (!f.ready())
            return false;
        if (f.fullSet)
            return true;
        QString error;
        auto db = store::Db::open(f.dbPath(), &error);
        if (!db)
            return false;
        const bool ok = db->exec(
            QStringLiteral(
                "BEGIN;"
                "INSERT INTO AAAAABY (SelfID, ParentID, CodeName, LongName, NodeSum, NodeIndex) VALUES ('00079', '00000', 'M', '账龄客户', 100, 1);"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
                "INSERT INTO AAAAABY (SelfID, ParentID, CodeName, LongName, NodeSum, NodeIndex) "
                "SELECT printf('00079%05d', i), '00079', 'M' || i, '账龄单位' || i, 0, 2 FROM n;"
                "INSERT INTO AAAAAAN (BillID, BillType, Date, CompanyID, AccountID, ClientID, SumTo) "
                "SELECT BillID, BillType, date('now', '-' || (IndexID % 360) || ' days'), '00001', "
                "CASE WHEN BillType = 115 THEN '0000100005' ELSE '0000200001' END, printf('00079%05d', IndexID % 100 + 1), abs(SumTo) "
                "FROM SRV_StockMove;"
                "INSERT INTO AAAAABW (ClientID, CompanyID, ReceiveSumTo, PayableSumTo) "
                "SELECT ClientID, '00001', SUM(CASE WHEN AccountID = '0000100005' THEN SumTo ELSE 0 END), "
                "SUM(CASE WHEN AccountID = '0000200001' THEN SumTo ELSE 0 END) FROM AAAAAAN WHERE ClientID LIKE '00079%' GROUP BY ClientID;"
                "UPDATE AAAAABY SET ReceiveSumTo = IFNULL((SELECT SUM(ReceiveSumTo) FROM AAAAABW W WHERE W.ClientID = AAAAABY.SelfID), 0), "
                "PayableSumTo = IFNULL((SELECT SUM(PayableSumTo) FROM AAAAABW W WHERE W.ClientID = AAAAABY.SelfID), 0) "
                "WHERE SelfID LIKE '00079_%';"
                "UPDATE AAAAABG SET ClientID = '0007900001' WHERE BillType = 115 AND IFNULL(ClientID, '') = '';"
                "COMMIT;"),
            &error);
        if (!ok)
            fprintf(stderr, "money partners failed: %s\n", qPrintable(error));
        // The aging dialog keeps the day groups under the login company.
        LoginContext().CompanyID = QStringLiteral("00001");
        return ok && LoadSysParams();
    });
}

// The visible window of type W that a show function opened without answering it.
template <typename W>
TfrmBaseQueryForm* shownWindow()
{
    TfrmBaseQueryForm* shown = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<W*>(top); w && w->isVisible())
            shown = w;
    return shown;
}

template <typename Open>
void runMoney(benchmark::State& state, Open open)
{
    if (!moneyReady()) {
        state.SkipWithError("money partners not ready");
        return;
    }
    runWindow(state, open);
}

} // namespace

// 应收账龄分析: the 100 partners by the eight default day groups and their openings.
static void BM_ReceivablesAging100k(benchmark::State& state)
{
    runMoney(state, [] { return ShowAccountAging(447, 101, QString()); });
}
YCB_REPORT_BENCHMARK(BM_ReceivablesAging100k);

// 商品库龄分析: the 10,000 goods' inflow by day group, the outflow taken from the oldest first.
static void BM_StockAge100k(benchmark::State& state)
{
    runMoney(state, [] { return ShowAccountAging(421, 103, QString()); });
}
YCB_REPORT_BENCHMARK(BM_StockAge100k);

// 单位往来查询 for the year so far: the top level of the partners and classes with their sections.
static void BM_PartnerDateSections100k(benchmark::State& state)
{
    runMoney(state, [] { return ShowClientTransactions(438, QString()); });
}
YCB_REPORT_BENCHMARK(BM_PartnerDateSections100k);

// 往来单位分析 since 1990: every partner with its period's movements and limits.
static void BM_PartnerAnalysis100k(benchmark::State& state)
{
    runMoney(state, [] { return ShowComeAndGoAnalyse(437, QString()); });
}
YCB_REPORT_BENCHMARK(BM_PartnerAnalysis100k);

// 销售开票统计 for the year so far: every line of the sale with its invoiced and open amounts.
static void BM_InvoiceStat100k(benchmark::State& state)
{
    runMoney(state, [] {
        // The show function answers false as its menu expects; the window is the one it opened.
        ShowInvoiceStat(438, 1, QString());
        return shownWindow<TfrmQuerySalsInvoiceStat>();
    });
}
YCB_REPORT_BENCHMARK(BM_InvoiceStat100k);

// 按单结算明细 for the year so far: the settlement links of the period's money bills.
static void BM_SettlementDetails100k(benchmark::State& state)
{
    runMoney(state, [] { return ShowInvoiceDetail(539, QLatin1Char('M'), QLatin1Char('B'), QString(), 0, 0); });
}
YCB_REPORT_BENCHMARK(BM_SettlementDetails100k);

// 按单结算查询 for the year so far: every trade bill of the period with its settled amount.
static void BM_SettleByBill100k(benchmark::State& state)
{
    runMoney(state, [] {
        ShowSettleByBill(539, QString(), QString(), 0, 2, QString(), QStringLiteral("M"));
        return shownWindow<TfrmQueryBalanceAccordBill>();
    });
}
YCB_REPORT_BENCHMARK(BM_SettleByBill100k);

// 按商品结算查询 for the year so far, settled goods first as the window opens.
static void BM_SettleByWare100k(benchmark::State& state)
{
    runMoney(state, [] {
        ShowSettleByWare(539, QString(), QStringLiteral("M"));
        return shownWindow<TfrmQueryMoneyLinkWare>();
    });
}
YCB_REPORT_BENCHMARK(BM_SettleByWare100k);
