// The stock distribution, movement, journal and ledger windows opening their first screen on the
// shared 100,000-line account set, beside a plain SQLite read of the same stock journal.
#include "bench/WidgetBenchMain.h"
#include "core/util/ProcessStart.h"
#include "bench/ReportsFixture.h"
#include "bills/journal/uFilterFnostrum.h"
#include "bills/journal/uQueryFareCourse.h"
#include "forms/FormsSetup.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/Connection.h"
#include "core/server/DataModule.h"
#include "core/lookup/RecordLookups.h"
#include "masterdata/select/uSelectBasic.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "queries/ledgers/uQueryDetailAccountBook.h"
#include "queries/stock/StockReportCommon.h"
#include "queries/stock/uBasicInfoSearch.h"
#include "queries/stock/uFilterSelectType.h"
#include "queries/stock/uQueryOrderStockRep.h"
#include "queries/stock/uQueryOutInClassSummary.h"
#include "queries/stock/uQueryStockColorSizeDistribute.h"
#include "queries/stock/uQueryStockWare.h"
#include "queries/stock/uQueryStockWareDistribute.h"
#include "queries/stock/uQueryWareSelAndBuyChangeList.h"
#include "server/core/Log.h"
#include "server/core/Server.h"
#include "server/posting/Posting.h"
#include "server/store/Db.h"
#include "wire/Channel.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QTcpServer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QPushButton>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

using namespace reportsbench;

static void BM_SqliteScan100k(benchmark::State& state)
{
    if (!fixture().ready() || plainScanMs() < 0) {
        state.SkipWithError("fixture not ready");
        return;
    }
    int rows = 0;
    for (auto _ : state)
        plainScanMs(&rows);
    state.counters["rows"] = rows;
}
YCB_REPORT_BENCHMARK(BM_SqliteScan100k);

// The journal of posted bills from its menu item: the condition dialog confirmed for the year so
// far, the list of the bills holding the 100,000 lines prepared and shown.
static void BM_JournalOpen100k(benchmark::State& state)
{
    runWindow(state, [] { return ShowFareCourse(405, QLatin1Char('O'), TFilterRecord(), true); });
}
YCB_REPORT_BENCHMARK(BM_JournalOpen100k);

// 商品库存状况 from its menu item: the current stock of every warehouse by goods class.
static void BM_StockStatus100k(benchmark::State& state)
{
    runWindow(state, [] { return ShowStockStatus(421, true, QLatin1Char('K'), QString(), QString(), QString()); });
}
YCB_REPORT_BENCHMARK(BM_StockStatus100k);

static void BM_StockDistribution(benchmark::State& state)
{
    runWindow(state, [] { return ShowStockWareDistribute(435, QLatin1Char('P'), QString()); });
}
YCB_REPORT_BENCHMARK(BM_StockDistribution);

static void BM_StockDistributionList(benchmark::State& state)
{
    // The flat list of all 10,000 goods with their ten warehouse columns.
    runWindow(state, [] {
        QPointer<TfrmQueryStockWareDistribute> d = ShowStockWareDistribute(435, QLatin1Char('P'), QString());
        TfrmBaseQueryForm* list = d ? ShowStockDistributeList(435, d->Table, QString(), QStringLiteral("00000")) : nullptr;
        if (d)
            d->close();
        return list;
    });
}
YCB_REPORT_BENCHMARK(BM_StockDistributionList);

static void BM_ColorSizeDistribution(benchmark::State& state)
{
    runWindow(state, [] { return ShowStockColorSizeDistribute(435, QLatin1Char('P'), QString()); });
}
YCB_REPORT_BENCHMARK(BM_ColorSizeDistribution);

static void BM_OutInClassSummary(benchmark::State& state)
{
    runWindow(state, [] { return ShowOutInClassSummary(421, QStringLiteral("S1"), QString()); });
}
YCB_REPORT_BENCHMARK(BM_OutInClassSummary);

static void BM_MovementTable(benchmark::State& state)
{
    runWindow(state, [] { return ShowWareChangeList(435, QString()); });
}
YCB_REPORT_BENCHMARK(BM_MovementTable);

static void BM_VirtualStock(benchmark::State& state)
{
    runWindow(state, [] {
        TfrmQueryOrderStockRep* w = ShowVirtualStock(444, QString());
        w->cbxShowAll->setCurrentIndex(1); // every goods, not only those with drafts or orders
        return w;
    });
}
YCB_REPORT_BENCHMARK(BM_VirtualStock);

static void BM_SalesDiscount(benchmark::State& state)
{
    runWindow(state, [] { return ShowSaleDiscountStat(446, QString()); });
}
YCB_REPORT_BENCHMARK(BM_SalesDiscount);

static void BM_QueryFilterDialog(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.ready()) {
        state.SkipWithError("fixture not ready");
        return;
    }
    for (auto _ : state) {
        ScopedModalHook hook = answerDialogs();
        QString goods, partner, employee, department, stock, inStock;
        benchmark::DoNotOptimize(
            SelectQueryFilter(QLatin1Char('P'), QLatin1Char('B'), goods, partner, employee, department, stock, inStock, 1));
    }
}
YCB_REPORT_BENCHMARK(BM_QueryFilterDialog);

// ---- detail ledgers
// The ledger windows on the same 100,000 lines: the stock ledger of one goods class in all
// warehouses (its 1,000 lines found among them) and of all goods (every line a row), and the
// receivables and account ledgers of a partner whose money journal carries one receivable line
// per bill line (written once, before the first run).
namespace {

bool ledgerJournalReady()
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
        const QString receive = server::bills::systemAccount(db->handle(), QStringLiteral("ACCOUNT_SHOULD_RECEIVE_ID"));
        store::Stmt ins(db->handle(), QStringLiteral(
                                          "INSERT INTO AAAAAAN (BillID, BillType, Date, CompanyID, AccountID, ClientID, WareID, SumTo) "
                                          "SELECT BillID, BillType, Date, CompanyID, ?, '00001', WareID, -SumTo FROM SRV_StockMove"));
        ins.bindAll({receive});
        const bool ok = db->exec(QStringLiteral("BEGIN; INSERT INTO AAAAABY (SelfID, ParentID, CodeName, LongName, NodeSum, NodeIndex) "
                                                "VALUES ('00001', '00000', 'P1', '客户1', 0, 1);"),
                                 &error) &&
                        ins.step() != SQLITE_ERROR && ins.error().isEmpty() &&
                        db->exec(QStringLiteral("INSERT INTO AAAAABW (ClientID, CompanyID, ReceiveSumTo) SELECT '00001', '00001', "
                                                "SUM(SumTo) FROM AAAAAAN WHERE ClientID = '00001'; COMMIT;"),
                                 &error);
        if (!ok)
            fprintf(stderr, "ledger journal failed: %s %s\n", qPrintable(error), qPrintable(ins.error()));
        return ok;
    });
}

void runLedger(benchmark::State& state, QChar kind, const QString& accountRole, const QString& goods, const QString& partner)
{
    if (!ledgerJournalReady()) {
        state.SkipWithError("ledger journal not ready");
        return;
    }
    runWindow(state, [&] {
        TLedgerRequest q;
        q.RightNo = 496;
        q.Kind = kind;
        q.AccountID = ycb::SystemAccountID(accountRole);
        q.GoodsID = goods;
        // The full set's partners are its own: the customer with the most receivable rows.
        q.PartnerID = partner.isEmpty() || !fixture().fullSet ? partner : fixture().busyCustomer;
        q.StockID = QStringLiteral("00000");
        return ShowDetailAccountBook(q);
    });
}

} // namespace

static void BM_StockLedger100k(benchmark::State& state)
{
    runLedger(state, QLatin1Char('P'), QStringLiteral("ACCOUNT_STOCK_GOODS_ID"), QStringLiteral("00001"), QString());
}
YCB_REPORT_BENCHMARK(BM_StockLedger100k);

static void BM_StockLedgerAllRows100k(benchmark::State& state)
{
    runLedger(state, QLatin1Char('P'), QStringLiteral("ACCOUNT_STOCK_GOODS_ID"), QStringLiteral("00000"), QString());
}
YCB_REPORT_BENCHMARK(BM_StockLedgerAllRows100k);

static void BM_PartnerLedger100k(benchmark::State& state)
{
    runLedger(state, QLatin1Char('B'), QStringLiteral("ACCOUNT_SHOULD_RECEIVE_ID"), QString(), QStringLiteral("00001"));
}
YCB_REPORT_BENCHMARK(BM_PartnerLedger100k);

static void BM_AccountLedger100k(benchmark::State& state)
{
    runLedger(state, QLatin1Char('A'), QStringLiteral("ACCOUNT_SHOULD_RECEIVE_ID"), QString(), QString());
}
YCB_REPORT_BENCHMARK(BM_AccountLedger100k);

int main(int argc, char** argv)
{
    // The process as the program prepares its own.
    PrepareProcess(argv);
    return runWidgetBenchmarks(argc, argv, {.beforeRun = registerFullSetVariants, .afterRun = dropFixture});
}
