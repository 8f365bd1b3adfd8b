// The money query windows on the 100,000 posted lines: every goods line of the fixture gets its
// money line (the sale's received in cash, the purchases' paid from Alipay) and the sale's lines
// their receivable, handled by ten employees of one class. Each window opens its first screen:
// the collection and receivable trees, their details, the cash and bank daily report, the
// receipt journal, the cashiers' collections with their bills and the expenses.
#include "bench/ReportsFixture.h"
#include "core/login/SysParams.h"
#include "core/lookup/BillLookups.h"
#include "queries/receivables/uQueryAccountWasteBook.h"
#include "queries/receivables/uQueryCashDateReport.h"
#include "queries/receivables/uQueryComeClientReceiveAnalyse.h"
#include "queries/receivables/uQueryDetailGathering.h"
#include "queries/receivables/uQueryPersonnelCharge.h"
#include "queries/receivables/uQueryPersonnelPayDetail.h"
#include "queries/receivables/uQueryPersonnelReceiveCashStat.h"
#include "queries/receivables/uQueryPersonnelReceiveDetail.h"
#include "queries/receivables/uQueryYearChargeStat.h"
#include "server/store/Db.h"

#include <QtCore/QDate>

#include <cstdio>

using namespace reportsbench;

namespace {

const QString kMoneyBenchClerk = QStringLiteral("0007900001");

// The employee of the details: the fixture's clerk, on the full set its busiest employee.
QString clerk() { return fixture().fullSet ? fixture().busyEmployee : kMoneyBenchClerk; }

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
                "INSERT INTO AAAAADG (SelfID, ParentID, CodeName, LongName, NodeSum, NodeIndex) VALUES ('00079', '00000', 'Y', '营业部', 10, 1);"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10) "
                "INSERT INTO AAAAADG (SelfID, ParentID, CodeName, LongName, NodeSum, NodeIndex) "
                "SELECT printf('00079%05d', i), '00079', 'Y' || i, '职员' || i, 0, 2 FROM n;"
                "UPDATE AAAAADG SET ParentIndexID = (SELECT p.IndexID FROM AAAAADG p WHERE p.SelfID = AAAAADG.ParentID) WHERE SelfID LIKE '00079%';"
                "INSERT INTO AAAAABY (SelfID, ParentID, CodeName, LongName, NodeSum, NodeIndex) VALUES ('00078', '00000', 'M', '收款客户', 10, 1);"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10) "
                "INSERT INTO AAAAABY (SelfID, ParentID, CodeName, LongName, NodeSum, NodeIndex) "
                "SELECT printf('00078%05d', i), '00078', 'M' || i, '客户' || i, 0, 2 FROM n;"
                "UPDATE AAAAABY SET ParentIndexID = (SELECT p.IndexID FROM AAAAABY p WHERE p.SelfID = AAAAABY.ParentID) WHERE SelfID LIKE '00078%';"
                "UPDATE AAAAABG SET ClientID = printf('00078%05d', BillID) WHERE BillID BETWEEN 1 AND 10 AND IFNULL(ClientID, '') = '';"
                "UPDATE AAAAABG SET PersonID = printf('00079%05d', BillID), AuditingMan = printf('00079%05d', BillID) WHERE BillID BETWEEN 1 AND 10;"
                "INSERT INTO AAAAAAN (BillID, BillType, Date, CompanyID, AccountID, ClientID, PersonID, WareID, SumTo) "
                "SELECT S.BillID, S.BillType, S.Date, S.CompanyID, CASE WHEN S.BillType = 115 THEN '0000100003' ELSE '000010000400501' END, "
                "M.ClientID, M.PersonID, S.WareID, -S.SumTo "
                "FROM SRV_StockMove S JOIN AAAAABG M ON M.BillID = S.BillID;"
                "INSERT INTO AAAAAAN (BillID, BillType, Date, CompanyID, AccountID, ClientID, PersonID, WareID, SumTo) "
                "SELECT S.BillID, S.BillType, S.Date, S.CompanyID, '0000100005', M.ClientID, M.PersonID, S.WareID, 8 "
                "FROM SRV_StockMove S JOIN AAAAABG M ON M.BillID = S.BillID WHERE S.BillType = 115;"
                "COMMIT;"),
            &error);
        if (!ok)
            fprintf(stderr, "money lines failed: %s\n", qPrintable(error));
        if (!ok || !LoadSysParams())
            return false;
        // The system accounts the login loads: the daily report's funds root among them.
        ycb::LoadSystemAccountIDs();
        return true;
    });
}

template <typename Open>
void runMoney(benchmark::State& state, Open open)
{
    if (!moneyReady()) {
        state.SkipWithError("money lines not ready");
        return;
    }
    runWindow(state, open);
}

QString yearStart() { return QDate(QDate::currentDate().year(), 1, 1).toString(Qt::ISODate); }
QString today() { return QDate::currentDate().toString(Qt::ISODate); }

} // namespace

// 职员回款统计: the employees' classes with what they collected.
static void BM_MoneyCollections100k(benchmark::State& state)
{
    runMoney(state, [] { return ShowClientReceiveAnalyse(433, QLatin1Char('E'), QString()); });
}
YCB_REPORT_BENCHMARK(BM_MoneyCollections100k);

// 职员应收应付: the receivables each employee carries.
static void BM_MoneyEmployeeReceivables100k(benchmark::State& state)
{
    runMoney(state, [] { return ShowPersonnelReceivePay(433, QString()); });
}
YCB_REPORT_BENCHMARK(BM_MoneyEmployeeReceivables100k);

// 职员回款详情 of the sale's employee.
static void BM_MoneyCollectionDetail100k(benchmark::State& state)
{
    runMoney(state, [] { return ShowPersonnelReceiveDetail(433, clerk(), yearStart(), today(), QString()); });
}
YCB_REPORT_BENCHMARK(BM_MoneyCollectionDetail100k);

// 职员应收款详情 of the same employee.
static void BM_MoneyReceivableDetail100k(benchmark::State& state)
{
    runMoney(state, [] { return ShowPersonnelPayDetail(433, clerk(), QStringLiteral("职员1"), QString()); });
}
YCB_REPORT_BENCHMARK(BM_MoneyReceivableDetail100k);

// 现金银行经营日报表 of today: every money line before it in the openings.
static void BM_MoneyCashDailyReport100k(benchmark::State& state)
{
    runMoney(state, [] { return ShowCashDailyReport(442, QString()); });
}
YCB_REPORT_BENCHMARK(BM_MoneyCashDailyReport100k);

// 收款流水报表 for the year so far: the 10,000 receipt lines of the sale.
static void BM_MoneyReceiptJournal100k(benchmark::State& state)
{
    runMoney(state, [] { return ShowAccountWasteBook(429, QLatin1Char('S'), QString()); });
}
YCB_REPORT_BENCHMARK(BM_MoneyReceiptJournal100k);

// 付款流水报表 for the year so far: the 90,000 payment lines of the purchases, every one a grid row.
static void BM_MoneyPaymentJournal100k(benchmark::State& state)
{
    runMoney(state, [] { return ShowAccountWasteBook(428, QLatin1Char('F'), QString()); });
}
YCB_REPORT_BENCHMARK(BM_MoneyPaymentJournal100k);

// 销售收款统计 for the year so far: the cashiers with their sales bills' money.
static void BM_MoneyCashierStat100k(benchmark::State& state)
{
    runMoney(state, [] { return ShowPersonnelReceiveCashStat(433, QLatin1Char('S'), QString()); });
}
YCB_REPORT_BENCHMARK(BM_MoneyCashierStat100k);

// 销售收款明细表 of every cashier.
static void BM_MoneyCashierBills100k(benchmark::State& state)
{
    runMoney(state, [] { return ShowDetailGathering(433, QLatin1Char('S'), 0, QString(), yearStart(), today(), QString()); });
}
YCB_REPORT_BENCHMARK(BM_MoneyCashierBills100k);

// 职员费用统计 for the year so far.
static void BM_MoneyEmployeeExpenses100k(benchmark::State& state)
{
    runMoney(state, [] { return ShowPersonnelChargeStat(428, QString()); });
}
YCB_REPORT_BENCHMARK(BM_MoneyEmployeeExpenses100k);

// 年度费用统计 of the fiscal year.
static void BM_MoneyYearExpenses100k(benchmark::State& state)
{
    runMoney(state, [] { return ShowYearChargeStat(441, QString()); });
}
YCB_REPORT_BENCHMARK(BM_MoneyYearExpenses100k);
