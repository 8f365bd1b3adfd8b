// The parts reports opening their first screen on the shared account set: the stock reports over
// its goods, lots and 100,000 journal lines, the issue reports over two issued parts and one
// requested part added to each of the repair benchmarks' 10,000 orders. The lists confirm their
// conditions as they come; the panel windows show their first analysis.
#include "bench/ReportsFixture.h"
#include "repair/queries/uQueryDetailPart_QX.h"
#include "server/store/Db.h"

#include <QtGui/QAction>

using namespace reportsbench;

namespace reportsbench {
bool repairBenchOrdersReady();
} // namespace reportsbench

namespace {

// The issued and requested parts of every order, written once straight into the set; the
// stock limits of a goods in eight, so that the assays find some beyond them.
bool repairPartsReady()
{
    return oncePerSet([] {
        if (!repairBenchOrdersReady())
            return false;
        if (fixture().fullSet)
            return true;
        QString error;
        auto db = store::Db::open(fixture().dbPath(), &error);
        const bool ok =
            db && db->exec(QStringLiteral(
                               "BEGIN;"
                               "CREATE TEMP TABLE G (n INTEGER PRIMARY KEY, SelfID TEXT);"
                               "INSERT INTO G SELECT ROW_NUMBER() OVER (ORDER BY SelfID) - 1, SelfID FROM AAAAAFT "
                               "WHERE IFNULL(NodeSum, 0) = 0 AND SelfID <> '00000';"
                               "INSERT INTO AAAABYC (BillID, BillType, Date, WareID, StockID, Quantity, Price, DiscountPrice, "
                               "DiscountSumTo, CostPrice, CostSumTo) SELECT B.BillID, 251, substr(B.Date, 1, 10), G.SelfID, '00001', "
                               "1 + k.k, 9.5, 9.5, 9.5 * (1 + k.k), 5, 5 * (1 + k.k) FROM AAAAABG B "
                               "JOIN (SELECT 0 AS k UNION ALL SELECT 1) k "
                               "JOIN G ON G.n = (B.BillID * 2 + k.k) % (SELECT COUNT(*) FROM G) WHERE B.BillType = 251;"
                               "INSERT INTO AAAABXU (BillID, BillType, Date, WareID, RequestQuantity, TakeQuantity, DiscountPrice, "
                               "RequestDate) SELECT B.BillID, 251, substr(B.Date, 1, 10), G.SelfID, 2, B.BillID % 3, 9.5, "
                               "substr(B.Date, 1, 10) FROM AAAAABG B JOIN G ON G.n = B.BillID % (SELECT COUNT(*) FROM G) "
                               "WHERE B.BillType = 251;"
                               "UPDATE AAAAAFT SET WarningDown = CASE WHEN IndexID % 16 = 0 THEN 1000 ELSE 0 END, "
                               "WarningUP = CASE WHEN IndexID % 16 = 8 THEN 1 ELSE 0 END WHERE IFNULL(NodeSum, 0) = 0;"
                               "DROP TABLE G; COMMIT;"),
                           &error);
        if (!ok)
            fprintf(stderr, "repair parts failed: %s\n", qPrintable(error));
        return ok;
    });
}

template <class Form>
TfrmBaseQueryForm* analysed(Form* w)
{
    w->ToolItem(QStringLiteral("tbAnalyse"))->trigger();
    return w;
}

} // namespace

static void BM_RepairPartsReport100k(benchmark::State& state, TfrmBaseQueryForm* (*open)())
{
    if (!repairPartsReady()) {
        state.SkipWithError("repair parts not ready");
        return;
    }
    runWindow(state, open);
}
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairPartsReport100k, IssuedParts, [] { return static_cast<TfrmBaseQueryForm*>(ShowDetailPart_QX(915)); });
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairPartsReport100k, IssuedPartsByModel, [] { return static_cast<TfrmBaseQueryForm*>(ShowDetailPartStat_QX(0, TSelectRecord{}, 915)); });
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairPartsReport100k, PartsWanting, [] { return static_cast<TfrmBaseQueryForm*>(ShowNotEnoughPart_QX(938)); });
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairPartsReport100k, PartsShort, [] { return analysed(ShowPartAssayWant_QX(961)); });
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairPartsReport100k, PartsOverstocked, [] { return analysed(ShowPartAssaySpilth_QX(960)); });
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairPartsReport100k, PartsSalesByDay, [] { return analysed(ShowPartStatSellDay_QX(963)); });
YCB_REPORT_BENCHMARK_CAPTURE(BM_RepairPartsReport100k, PartsInOut, [] { return analysed(ShowPartStatInOut_QX(962)); });
