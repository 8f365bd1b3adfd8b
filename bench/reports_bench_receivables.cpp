// The receivables windows on the 100,000 posted lines: the ten bills of the fixture are given to
// ten partners of one class (the sale to the first, each warehouse's purchase to one of the
// others) with their balances, and each line gets a journal line of an expense booked to one of
// ten departments. The receivables query opens its top level, the partner reconciliation
// statement the 10,000 lines of one purchase partner, the not-invoiced list the same partner's
// lines; the balance sheet, the monthly books and the department expense table read the
// 100,000 journal lines.
#include "bench/ReportsFixture.h"
#include "core/login/SysParams.h"
#include "queries/receivables/uQueryClientReceivePay.h"
#include "queries/receivables/uQueryAccountSubject.h"
#include "queries/receivables/uQueryComeAndGoClientCollate.h"
#include "queries/receivables/uQueryDeptManageList.h"
#include "server/store/Db.h"

#include <QtCore/QDate>

#include <cstdio>

using namespace reportsbench;

namespace {

const QString kRcvBenchPartner = QStringLiteral("0007700002");
// The partner of the statements: on the full set its busiest customer.
QString rcvPartner() { return fixture().fullSet ? fixture().busyCustomer : kRcvBenchPartner; }

bool receivablesReady()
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
                "INSERT INTO AAAAABY (SelfID, ParentID, CodeName, LongName, NodeSum, NodeIndex) VALUES ('00077', '00000', 'R', '往来客户', 10, 1);"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10) "
                "INSERT INTO AAAAABY (SelfID, ParentID, CodeName, LongName, NodeSum, NodeIndex) "
                "SELECT printf('00077%05d', i), '00077', 'R' || i, '往来单位' || i, 0, 2 FROM n;"
                "UPDATE AAAAABG SET ClientID = printf('00077%05d', BillID) WHERE BillID BETWEEN 1 AND 10;"
                "INSERT INTO AAAAABW (ClientID, CompanyID, ReceiveSumTo, PayableSumTo) "
                "SELECT M.ClientID, '00001', CASE WHEN M.BillType = 115 THEN SUM(abs(L.TaxSumTo)) ELSE 0 END, "
                "CASE WHEN M.BillType = 112 THEN SUM(abs(L.TaxSumTo)) ELSE 0 END FROM AAAAABG M "
                "JOIN (SELECT BillID, TaxSumTo FROM AAAAABB UNION ALL SELECT BillID, TaxSumTo FROM AAAAAAP) L ON L.BillID = M.BillID "
                "WHERE M.ClientID LIKE '00077%' GROUP BY M.ClientID, M.BillType;"
                "UPDATE AAAAABY SET ReceiveSumTo = IFNULL((SELECT SUM(ReceiveSumTo) FROM AAAAABW W WHERE W.ClientID = AAAAABY.SelfID), 0), "
                "PayableSumTo = IFNULL((SELECT SUM(PayableSumTo) FROM AAAAABW W WHERE W.ClientID = AAAAABY.SelfID), 0) "
                "WHERE SelfID LIKE '00077_%';"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10) "
                "INSERT INTO AAAAABS (SelfID, ParentID, CodeName, LongName, NodeSum, NodeIndex) "
                "SELECT printf('%05d', i), '00000', 'D' || i, '部门' || i, 0, 1 FROM n;"
                "INSERT INTO AAAAAAN (BillID, BillType, Date, CompanyID, AccountID, BranchID, WareID, SumTo) "
                "SELECT BillID, BillType, Date, CompanyID, '000040000300005', printf('%05d', rowid % 10 + 1), WareID, abs(SumTo) "
                "FROM SRV_StockMove;"
                // The account caches of the journal rows written so far, as posting keeps them: the statements read them.
                "UPDATE AAAAAAC SET SumTo = IFNULL(SumTo00, 0) + IFNULL((SELECT SUM(n.SumTo) FROM AAAAAAN n WHERE n.AccountID = AAAAAAC.SelfID), 0);"
                "INSERT INTO AAAAAAA(CompanyID, AccountID, SumTo) SELECT DISTINCT n.CompanyID, n.AccountID, 0 FROM AAAAAAN n "
                "WHERE NOT EXISTS (SELECT 1 FROM AAAAAAA a WHERE a.CompanyID = n.CompanyID AND a.AccountID = n.AccountID);"
                "UPDATE AAAAAAA SET SumTo = IFNULL(SumTo00, 0) + IFNULL((SELECT SUM(n.SumTo) FROM AAAAAAN n "
                "WHERE n.AccountID = AAAAAAA.AccountID AND n.CompanyID = AAAAAAA.CompanyID), 0);"
                "COMMIT;"),
            &error);
        if (!ok)
            fprintf(stderr, "receivables partners failed: %s\n", qPrintable(error));
        // The system parameters the main window loads after its login (the statements read them).
        return ok && LoadSysParams();
    });
}

template <typename Open>
void runReceivables(benchmark::State& state, Open open)
{
    if (!receivablesReady()) {
        state.SkipWithError("receivables partners not ready");
        return;
    }
    runWindow(state, open);
}

} // namespace

// 单位应收应付: the partners and classes of the top level with their four balances.
static void BM_ReceivablesQuery100k(benchmark::State& state)
{
    runReceivables(state, [] { return ShowClientReceivePay(438, QLatin1Char('B'), QString()); });
}
YCB_REPORT_BENCHMARK(BM_ReceivablesQuery100k);

// 往来单位对账 of the partner of one warehouse's purchase: 10,000 lines with their balances.
static void BM_CollateStatement100k(benchmark::State& state)
{
    runReceivables(state, [] { return ShowComeAndGoClientCollate(437, rcvPartner(), QString(), QString()); });
}
YCB_REPORT_BENCHMARK(BM_CollateStatement100k);

// 未开票单据 of the same partner: every line still to invoice, sorted by partner, date and bill.
static void BM_NotInvoiced100k(benchmark::State& state)
{
    runReceivables(state, [] { return ShowNoMakeInvoice(rcvPartner(), QString()); });
}
YCB_REPORT_BENCHMARK(BM_NotInvoiced100k);

// 资产负债表(平衡表) over the year: every journal line summed up the account tree.
static void BM_BalanceSheet100k(benchmark::State& state)
{
    runReceivables(state, [] {
        TfrmQueryAccountSubject* w = ShowAccountSubjectReport(436, QLatin1Char('T'));
        if (w) {
            w->RangeMode = 1;
            w->EndDateText = QDate(QDate::currentDate().year(), 12, 31).toString(Qt::ISODate);
            w->Reload();
        }
        return w;
    });
}
YCB_REPORT_BENCHMARK(BM_BalanceSheet100k);

// 月结存查询: the year's months with their bills and journal lines counted.
static void BM_MonthBooks100k(benchmark::State& state)
{
    runReceivables(state, [] { return ShowMonthCloseInfo(); });
}
YCB_REPORT_BENCHMARK(BM_MonthBooks100k);

// 部门费用统计: the expense accounts by the ten departments.
static void BM_DepartmentExpenses100k(benchmark::State& state)
{
    runReceivables(state, [] { return ShowDepartmentFareDetail(452, QString()); });
}
YCB_REPORT_BENCHMARK(BM_DepartmentExpenses100k);
