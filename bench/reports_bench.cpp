// The stock distribution and movement windows opening their first screen on an account set
// holding 100,000 posted bill lines (10,000 goods in 100 classes, bought into nine warehouses
// and sold once each from the first), beside a plain SQLite read of the same stock journal.
// The rows are written straight into the account set before the server opens it.
#include "bills/journal/uFilterFnostrum.h"
#include "bills/journal/uQueryFareCourse.h"
#include "core/forms/FormsSetup.h"
#include "core/forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/Connection.h"
#include "core/server/DataModule.h"
#include "core/lookup/RecordLookups.h"
#include "masterdata/select/uSelectBasic.h"
#include "controls/grid/StringExGrid.h"
#include "core/forms/DateRangeDialog.h"
#include "queries/ledgers/uQueryDetailAccountBook.h"
#include "queries/stock/StockReportCommon.h"
#include "queries/stock/uBasicInfoSearch.h"
#include "queries/stock/uFilterSelectType.h"
#include "queries/stock/uQueryOrderStockRep.h"
#include "queries/stock/uQueryOutInClassSummary.h"
#include "queries/stock/uQueryStockColorSizeDistribute.h"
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

namespace {

const QString kSet = QStringLiteral("ReportsBench");
constexpr int kClasses = 100, kPerClass = 100, kWarehouses = 10;

QString year() { return QString::number(QDate::currentDate().year()); }

// Classes 00001-00100, each with goods <class>00001-00100; warehouses 00001-00010; one purchase
// per warehouse 2-10 of every goods and one sale of every goods from warehouse 1.
QString seedSql()
{
    const QString y = year();
    QString sql = QStringLiteral(
        "UPDATE AAAAAFH SET SubValue = '1' WHERE SubName = 'INIOVER';"
        "UPDATE AAAAAFH SET SubValue = '%1' WHERE SubName = 'FiscalYear';"
        "UPDATE AAAAAFT SET NodeSum = %2 WHERE SelfID = '00000';"
        "UPDATE AAAAAEO SET NodeSum = %3 WHERE SelfID = '00000';"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %3) "
        "INSERT INTO AAAAAEO (SelfID, ParentID, CodeName, LongName, NodeSum, NodeIndex) "
        "SELECT printf('%05d', i), '00000', 'K' || i, '仓库' || i, 0, 1 FROM n;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
        "INSERT INTO AAAAAFT (SelfID, ParentID, CodeName, LongName, NodeSum, NodeIndex) "
        "SELECT printf('%05d', i), '00000', 'C' || i, '分类' || i, %4, 1 FROM n;"
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %2 * %4 - 1) "
        "INSERT INTO AAAAAFT (SelfID, ParentID, CodeName, LongName, NodeSum, NodeIndex, PriceRetail, IntoPrice, CostingMode) "
        "SELECT printf('%05d%05d', i / %4 + 1, i % %4 + 1), printf('%05d', i / %4 + 1), 'G' || i, '商品' || i, 0, 2, 9.5, 5, 0 FROM n;"
        "UPDATE AAAAAFT SET ParentIndexID = (SELECT p.IndexID FROM AAAAAFT p WHERE p.SelfID = AAAAAFT.ParentID);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %3) "
        "INSERT INTO AAAAABG (BillType, Draft, Number, Date, CompanyID, StockID, FiscalYear, Period) "
        "SELECT CASE WHEN i = 1 THEN 115 ELSE 112 END, 2, 'B' || i, '%1-02-0' || (i % 9 + 1), '00001', printf('%05d', i), %1, 2 FROM n;")
                      .arg(y)
                      .arg(kClasses)
                      .arg(kWarehouses)
                      .arg(kPerClass);
    // Lines, journal and lots of every goods in every warehouse: quantity 10 at 5 bought, 2 at 9
    // sold from the first warehouse.
    sql += QStringLiteral(
        "CREATE TEMP TABLE L AS SELECT m.BillID, m.BillType, m.Date, m.StockID, g.SelfID AS WareID, "
        "CASE WHEN m.BillType = 115 THEN -2.0 ELSE 10.0 END AS Q, CASE WHEN m.BillType = 115 THEN -10.0 ELSE 50.0 END AS S "
        "FROM AAAAABG m JOIN AAAAAFT g ON IFNULL(g.NodeSum, 0) = 0 AND g.SelfID <> '00000';"
        "INSERT INTO AAAAAAP (BillID, BillType, Date, CompanyID, StockID, WareID, Quantity, Price, SumTo, DiscountSumTo, TaxSumTo, CostSumTo, Orientation) "
        "SELECT BillID, BillType, Date, '00001', StockID, WareID, Q, 5, S, S, S, S, 1001 FROM L WHERE BillType = 112;"
        "INSERT INTO AAAAABB (BillID, BillType, Date, CompanyID, StockID, WareID, Quantity, Price, SumTo, DiscountSumTo, TaxSumTo, CostSumTo, Orientation) "
        "SELECT BillID, BillType, Date, '00001', StockID, WareID, Q, 9, -18, -16, -18, S, 1001 FROM L WHERE BillType = 115;"
        "INSERT INTO SRV_StockMove (BillID, BillType, Date, CompanyID, StockID, WareID, Quantity, SumTo) "
        "SELECT BillID, BillType, Date, '00001', StockID, WareID, Q, S FROM L;"
        "INSERT INTO AAAAAEY (WareID, StockID, PositionID, CompanyID, Quantity, SumTo, Price) "
        "SELECT WareID, StockID, '', '00001', SUM(Q), SUM(S), 5 FROM L GROUP BY WareID, StockID;"
        "DROP TABLE L;");
    return sql;
}

class Fixture {
public:
    Fixture()
    {
        qputenv("YCB_HOME", home.path().toUtf8());
        server::setLogEnabled(false);
        srv = std::make_unique<server::Server>(data.path());
        QString error;
        srv->createAccountSet(kSet, QStringLiteral("报表测试"), &error);
        {
            auto db = store::Db::open(QDir(data.path()).filePath(kSet + QStringLiteral(".db")), &error);
            seeded = db && db->exec(QStringLiteral("BEGIN;") + seedSql() + QStringLiteral("COMMIT;"), &error);
            if (db)
                lines = store::scalar(db->handle(), QStringLiteral("SELECT (SELECT COUNT(*) FROM AAAAAAP) + (SELECT COUNT(*) FROM AAAAABB)")).toInt();
        }
        if (!seeded)
            fprintf(stderr, "seed failed: %s\n", qPrintable(error));
        // To look at the query plans afterwards: REPORTS_BENCH_KEEP=1 keeps the account set.
        if (qEnvironmentVariableIsSet("REPORTS_BENCH_KEEP")) {
            data.setAutoRemove(false);
            fprintf(stderr, "account set kept in %s\n", qPrintable(dbPath()));
        }
        SetEmbeddedServerFactory([this] { return srv->openInProcessSession(); });
        dm = std::make_unique<TDataModule1>();
        dm->ServerHost = QStringLiteral("本地计算机");
        {
            // A port nobody listens on, so that the connection falls back to the embedded server.
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost, 0);
            dm->ComConnect.Port = probe.serverPort();
        }
        SetAccountDBName(kSet);
        LoginContext().UserID = QStringLiteral("00000");
        LoginContext().UserName = QStringLiteral("系统管理员");
        loggedIn = dm->Reconnect(false) && LoginOperator(QStringLiteral("00000"), QString()) == 0;
        InstallMessageForms();
    }
    ~Fixture()
    {
        dm.reset();
        SetEmbeddedServerFactory({});
        srv.reset();
    }
    bool ready() const { return seeded && loggedIn && lines == 100000; }
    QString dbPath() const { return QDir(data.path()).filePath(kSet + QStringLiteral(".db")); }

    QTemporaryDir home, data;
    std::unique_ptr<server::Server> srv;
    std::unique_ptr<TDataModule1> dm;
    bool seeded = false, loggedIn = false;
    int lines = 0;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// Answers the opening dialogs: the first warehouse, the year so far, an empty search, the
// filter dialog's 确定.
ScopedModalHook answerDialogs()
{
    return ScopedModalHook([](QDialog& d) {
        if (auto* pick = dynamic_cast<TfrmSelectBasic*>(&d)) {
            ycb::TBaseRecord rec;
            rec.SelfID = QStringLiteral("00001");
            rec.LongName = QStringLiteral("仓库1");
            pick->Picked = {rec};
            pick->Chosen = true;
            pick->accept();
        } else if (auto* dates = dynamic_cast<TfrmSelectDateWindow*>(&d)) {
            dates->dtpStartDate->setDate(QDate(QDate::currentDate().year(), 1, 1));
            dates->dtpEndDate->setDate(QDate::currentDate());
            dates->btnOK->click();
        } else if (auto* box = dynamic_cast<TfrmBasicInfoSearch*>(&d)) {
            box->btnOK->click();
        } else if (auto* filter = dynamic_cast<TfrmFilterSelectType*>(&d)) {
            filter->Ok_Button->click();
        } else if (auto* bills = dynamic_cast<TfrmFilterFnostrum*>(&d)) {
            bills->dtpStartDate->setDate(QDate(QDate::currentDate().year(), 1, 1));
            bills->dtpEndDate->setDate(QDate::currentDate());
            bills->btnOk->click();
        } else {
            d.reject();
        }
    });
}

// Opens the window `open` returns, paints it once, closes it; the counters say how many grid
// rows it filled.
template <typename Open>
void runWindow(benchmark::State& state, Open open)
{
    Fixture& f = fixture();
    if (!f.ready()) {
        state.SkipWithError("fixture not ready");
        return;
    }
    int rows = 0;
    for (auto _ : state) {
        ScopedModalHook hook = answerDialogs();
        QPointer<TfrmBaseQueryForm> w = open();
        if (!w) {
            state.SkipWithError("the window did not open");
            return;
        }
        w->resize(1024, 693);
        w->MainGrid->viewport()->repaint();
        rows = w->MainGrid->RowCount();
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["gridRows"] = rows;
    state.counters["billLines"] = f.lines;
}

} // namespace

static void BM_SqliteScan100k(benchmark::State& state)
{
    Fixture& f = fixture();
    sqlite3* db = nullptr;
    if (!f.ready() || sqlite3_open_v2(f.dbPath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("fixture not ready");
        return;
    }
    int rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT WareID, StockID, Quantity, SumTo FROM SRV_StockMove", -1, &st, nullptr);
        QHash<QString, double> byGoods;
        rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            byGoods[QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))] += sqlite3_column_double(st, 2);
            ++rows;
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(byGoods);
    }
    sqlite3_close(db);
    state.counters["rows"] = rows;
}
BENCHMARK(BM_SqliteScan100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// The journal of posted bills from its menu item: the condition dialog confirmed for the year so
// far, the list of the bills holding the 100,000 lines prepared and shown.
static void BM_JournalOpen100k(benchmark::State& state)
{
    runWindow(state, [] { return ShowFareCourse(405, QLatin1Char('O'), TFilterRecord(), true); });
}
BENCHMARK(BM_JournalOpen100k)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_StockDistribution(benchmark::State& state)
{
    runWindow(state, [] { return ShowStockWareDistribute(435, QLatin1Char('P'), QString()); });
}
BENCHMARK(BM_StockDistribution)->Unit(benchmark::kMillisecond)->Iterations(3);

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
BENCHMARK(BM_StockDistributionList)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_ColorSizeDistribution(benchmark::State& state)
{
    runWindow(state, [] { return ShowStockColorSizeDistribute(435, QLatin1Char('P'), QString()); });
}
BENCHMARK(BM_ColorSizeDistribution)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_OutInClassSummary(benchmark::State& state)
{
    runWindow(state, [] { return ShowOutInClassSummary(421, QStringLiteral("S1"), QString()); });
}
BENCHMARK(BM_OutInClassSummary)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_MovementTable(benchmark::State& state)
{
    runWindow(state, [] { return ShowWareChangeList(435, QString()); });
}
BENCHMARK(BM_MovementTable)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_VirtualStock(benchmark::State& state)
{
    runWindow(state, [] {
        TfrmQueryOrderStockRep* w = ShowVirtualStock(444, QString());
        w->cbxShowAll->setCurrentIndex(1); // every goods, not only those with drafts or orders
        return w;
    });
}
BENCHMARK(BM_VirtualStock)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_SalesDiscount(benchmark::State& state)
{
    runWindow(state, [] { return ShowSaleDiscountStat(446, QString()); });
}
BENCHMARK(BM_SalesDiscount)->Unit(benchmark::kMillisecond)->Iterations(3);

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
BENCHMARK(BM_QueryFilterDialog)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- detail ledgers
// The ledger windows on the same 100,000 lines: the stock ledger of one goods class in all
// warehouses (its 1,000 lines found among them) and of all goods (every line a row), and the
// receivables and account ledgers of a partner whose money journal carries one receivable line
// per bill line (written once, before the first run).
namespace {

bool ledgerJournalReady()
{
    static const bool ready = [] {
        Fixture& f = fixture();
        if (!f.ready())
            return false;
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
    }();
    return ready;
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
        q.PartnerID = partner;
        q.StockID = QStringLiteral("00000");
        return ShowDetailAccountBook(q);
    });
}

} // namespace

static void BM_StockLedger100k(benchmark::State& state)
{
    runLedger(state, QLatin1Char('P'), QStringLiteral("ACCOUNT_STOCK_GOODS_ID"), QStringLiteral("00001"), QString());
}
BENCHMARK(BM_StockLedger100k)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_StockLedgerAllRows100k(benchmark::State& state)
{
    runLedger(state, QLatin1Char('P'), QStringLiteral("ACCOUNT_STOCK_GOODS_ID"), QStringLiteral("00000"), QString());
}
BENCHMARK(BM_StockLedgerAllRows100k)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_PartnerLedger100k(benchmark::State& state)
{
    runLedger(state, QLatin1Char('B'), QStringLiteral("ACCOUNT_SHOULD_RECEIVE_ID"), QString(), QStringLiteral("00001"));
}
BENCHMARK(BM_PartnerLedger100k)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_AccountLedger100k(benchmark::State& state)
{
    runLedger(state, QLatin1Char('A'), QStringLiteral("ACCOUNT_SHOULD_RECEIVE_ID"), QString(), QString());
}
BENCHMARK(BM_AccountLedger100k)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
