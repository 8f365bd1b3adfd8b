// The receivables windows on the 100,000 posted lines: the ten bills of the fixture are given to
// ten partners of one class (the sale to the first, each warehouse's purchase to one of the
// others) with their balances, then the receivables query opens its top level, the partner
// reconciliation statement the 10,000 lines of one purchase partner, and the not-invoiced list
// the same partner's lines.
#include "bench/ReportsFixture.h"
#include "queries/receivables/uQueryClientReceivePay.h"
#include "queries/receivables/uQueryComeAndGoClientCollate.h"
#include "server/store/Db.h"

#include <cstdio>

using namespace reportsbench;

namespace {

const QString kRcvBenchPartner = QStringLiteral("0007700002");

bool receivablesReady()
{
    static const bool ready = [] {
        Fixture& f = fixture();
        if (!f.ready())
            return false;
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
                "COMMIT;"),
            &error);
        if (!ok)
            fprintf(stderr, "receivables partners failed: %s\n", qPrintable(error));
        return ok;
    }();
    return ready;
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
BENCHMARK(BM_ReceivablesQuery100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// 往来单位对账 of the partner of one warehouse's purchase: 10,000 lines with their balances.
static void BM_CollateStatement100k(benchmark::State& state)
{
    runReceivables(state, [] { return ShowComeAndGoClientCollate(437, kRcvBenchPartner, QString(), QString()); });
}
BENCHMARK(BM_CollateStatement100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// 未开票单据 of the same partner: every line still to invoice, sorted by partner, date and bill.
static void BM_NotInvoiced100k(benchmark::State& state)
{
    runReceivables(state, [] { return ShowNoMakeInvoice(kRcvBenchPartner, QString()); });
}
BENCHMARK(BM_NotInvoiced100k)->Unit(benchmark::kMillisecond)->Iterations(3);
