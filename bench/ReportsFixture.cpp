/*
 * Gives the report benchmarks a logged-in client talking to an in-process server, over either a
 * small set seeded by SQL or a copy of a generated set. One Fixture is current at a time, because
 * the embedded-server factory, the login context and the system account IDs it fills belong to the
 * whole process. fixture() and useGeneratedSet() create it on demand, and dropFixture() ends it.
 * Benchmarks added through addFullSetVariant() are kept in a list until registerFullSetVariants()
 * registers each one against the generated sets. answerDialogs() supplies the input a user would
 * give to modal dialogs.
 */
#include "bench/ReportsFixture.h"

#include "bench/BenchSet.h"

#include "bills/journal/uFilterFnostrum.h"
#include "forms/DateRangeDialog.h"
#include "forms/FormsSetup.h"
#include "core/login/LoginContext.h"
#include "core/login/SysParams.h"
#include "core/lookup/BillLookups.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/server/Connection.h"
#include "core/server/DataModule.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/stock/uBasicInfoSearch.h"
#include "queries/stock/uFilterSelectType.h"
#include "server/core/Log.h"
#include "server/core/Server.h"
#include "server/posting/Posting.h"
#include "server/store/Db.h"
#include "wire/Channel.h"

#include <QtCore/QHash>
#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtNetwork/QTcpServer>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QPushButton>

#include <sqlite3.h>

#include <chrono>
#include <vector>

namespace reportsbench {

namespace {

const QString kSet = QStringLiteral("ReportsBench");

QString year() { return QString::number(QDate::currentDate().year()); }

// Classes 00001-00100, each with goods <class>00001-00100; warehouses 00001-00010; one purchase
// per warehouse 2-10 of every goods and one sale of every goods from warehouse 1.
QString seedSql()
{
    // Read once, so that the fiscal year and the bill dates written below agree.
    const QString y = year();
    // Expects a freshly created set, since the later join takes every row of AAAAABG. With 100
    // goods per class, i = 250 gives 250 / 100 + 1 = 3 and 250 % 100 + 1 = 51, so the goods are
    // 0000300051 with code G250. The day i % 9 + 1 stays between 1 and 9, which the fixed leading
    // 0 in the date relies on: bill 9 falls on the 1st, bill 10 on the 2nd. ParentIndexID is
    // filled only after both inserts, because it looks up the parent's row.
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
    // Ten bills times 10,000 goods give 100,000 lines: 90,000 bought and 10,000 sold. The join
    // with L keeps goods and drops classes by NodeSum, which is 0 only on goods. Warehouse 1 has
    // no purchases, so its stock is -2 at a value of -10 for all goods.
    return sql;
}

// A static inside the function exists from the first call on, so answers can be added even while
// other files' globals are being initialised.
std::vector<DialogAnswer>& areaAnswers()
{
    static std::vector<DialogAnswer> answers;
    return answers;
}

} // namespace

// REPORTS_BENCH_SQL=FILE: every statement the process runs, its bound values written in, with
// its time, so that the windows' statements can be asked for their plans on the set afterwards.
static int profileStatement(unsigned, void*, void* stmt, void* ns)
{
    // Opened and truncated at the first statement, then kept open for the life of the process. If
    // it can't be opened, out stays null and later statements are dropped without a message.
    static FILE* out = fopen(qgetenv("REPORTS_BENCH_SQL").constData(), "w");
    if (!out)
        return 0;
    // SQLite allocates this text and may return null, hence the empty string below and the
    // sqlite3_free().
    char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(stmt));
    // SQLite passes the time in nanoseconds: 2,500,000 is written as 2.5 ms.
    fprintf(out, "-- %.1f ms\n%s;\n", double(*static_cast<sqlite3_int64*>(ns)) / 1e6, sql ? sql : "");
    fflush(out);
    sqlite3_free(sql);
    return 0;
}

// Has the form of an SQLite extension entry point, so that SQLite calls it for each connection it
// opens. A result other than SQLITE_OK would make the opening fail.
static int profileConnection(sqlite3* db, const char**, const struct sqlite3_api_routines*)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE, profileStatement, nullptr);
    return SQLITE_OK;
}

// Starts at 1 and is never reused, so a fixture can be told from an earlier one that was dropped.
static int nextFixtureSerial()
{
    static int serial = 0;
    return ++serial;
}

// An empty setPath means the small seeded set, any other a copy of that file. A failure doesn't
// throw: it shows in seeded, loggedIn and notReady, and the rest of the setup still runs.
Fixture::Fixture(const QString& setPath) : fullSet(!setPath.isEmpty()), serial(nextFixtureSerial())
{
    qputenv("YCB_HOME", home.path().toUtf8());
    server::setLogEnabled(false);
    // Must come before the server is created, as an automatic extension reaches only connections
    // opened after it is registered.
    if (static bool profiling = false; !profiling && qEnvironmentVariableIsSet("REPORTS_BENCH_SQL")) {
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(profileConnection));
        profiling = true;
    }
    srv = std::make_unique<server::Server>(data.path());
    QString error;
    if (fullSet) {
        seeded = benchset::installCopy(*srv, kSet, setPath, &error);
        if (seeded) {
            auto db = store::Db::open(dbPath(), &error);
            lines = int(benchset::counts(db->handle()).lines);
            const QString receivable = server::bills::systemAccount(db->handle(), QStringLiteral("ACCOUNT_SHOULD_RECEIVE_ID"));
            // The value found on most rows of the receivable account. The column name is written
            // into the text because SQL can't bind names; the account is bound. The comparison
            // with '' leaves out nulls as well as empty values.
            const auto busiest = [&](const char* column) {
                return store::scalar(db->handle(), QStringLiteral("SELECT %1 FROM AAAAAAN WHERE AccountID = ? AND %1 <> '' "
                                                                  "GROUP BY %1 ORDER BY COUNT(*) DESC LIMIT 1")
                                                       .arg(QLatin1String(column)),
                                     {receivable})
                    .toString();
            };
            busyCustomer = busiest("ClientID");
            busyEmployee = busiest("PersonID");
        } else {
            // Kept rather than printed here: useGeneratedSet() reports it once and each variant
            // skips with it.
            notReady = error;
        }
    } else {
        srv->createAccountSet(kSet, QStringLiteral("报表测试"), &error);
    }
    if (!fullSet) {
        auto db = store::Db::open(QDir(data.path()).filePath(kSet + QStringLiteral(".db")), &error);
        // Straight through SQLite: the wide set takes longer than a statement may on the server.
        char* message = nullptr;
        // sqlite3_exec stops at the first failing statement, so COMMIT is reached only when the
        // whole seed went in.
        seeded = db && sqlite3_exec(db->handle(), (QStringLiteral("BEGIN;") + seedSql() + QStringLiteral("COMMIT;")).toUtf8().constData(),
                                    nullptr, nullptr, &message) == SQLITE_OK;
        if (message) {
            error = QString::fromUtf8(message);
            sqlite3_free(message);
        }
        // Purchase and sale lines live in two tables, so both are counted: 90,000 + 10,000.
        if (db)
            lines = store::scalar(db->handle(), QStringLiteral("SELECT (SELECT COUNT(*) FROM AAAAAAP) + (SELECT COUNT(*) FROM AAAAABB)")).toInt();
    }
    if (!seeded && !fullSet)
        fprintf(stderr, "seed failed: %s\n", qPrintable(error));
    // To look at the query plans afterwards: REPORTS_BENCH_KEEP=1 keeps the account set.
    if (qEnvironmentVariableIsSet("REPORTS_BENCH_KEEP")) {
        data.setAutoRemove(false);
        fprintf(stderr, "account set kept in %s\n", qPrintable(dbPath()));
    }
    // The factory is global and holds this, so the fixture must stay at its address and the
    // destructor must clear the factory.
    SetEmbeddedServerFactory([this] { return srv->openInProcessSession(); });
    dm = std::make_unique<TDataModule1>();
    dm->ServerHost = QStringLiteral("本地计算机");
    {
        // A port nobody listens on, so that the connection falls back to the embedded server.
        QTcpServer probe;
        // Port 0 lets the system choose a free port. The probe closes at the end of the block,
        // before Reconnect() tries that port.
        probe.listen(QHostAddress::LocalHost, 0);
        dm->ComConnect.Port = probe.serverPort();
    }
    SetAccountDBName(kSet);
    LoginContext().UserID = QStringLiteral("00000");
    LoginContext().UserName = QStringLiteral("系统管理员");
    // The login needs the connection, and the options and parameters below are loaded only after a
    // login that returned 0.
    loggedIn = dm->Reconnect(false) && LoginOperator(QStringLiteral("00000"), QString()) == 0;
    // What the program loads after its login, from this set: the windows read the books' state
    // (opened or still in the openings) and the system accounts from these, not from the server.
    loggedIn = loggedIn && LoadSysOptions() && LoadSysParams();
    if (loggedIn) {
        // The IDs are held for the process and may come from an earlier fixture's set, so they are
        // cleared before loading.
        ycb::ResetSystemAccountIDs();
        ycb::LoadSystemAccountIDs();
    }
    InstallMessageForms();
}
Fixture::~Fixture()
{
    // The client goes first, while the server it talks to still exists; then the factory that
    // points to this fixture; the server last.
    dm.reset();
    SetEmbeddedServerFactory({});
    srv.reset();
}
QString Fixture::dbPath() const { return QDir(data.path()).filePath(kSet + QStringLiteral(".db")); }

// A bare SQLite scan that sums quantity per goods, as a yardstick without server or client.
// Returns -1 and leaves rows untouched when the database can't be opened; rows may be null.
// Creates the small fixture if none is current.
double plainScanMs(int* rows)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(fixture().dbPath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it must still be closed;
        // closing null does nothing.
        sqlite3_close(db);
        return -1;
    }
    // Starts after the opening, so the time covers preparing, stepping and summing only.
    const auto start = std::chrono::steady_clock::now();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT WareID, StockID, Quantity, SumTo FROM SRV_StockMove", -1, &st, nullptr);
    QHash<QString, double> byGoods;
    int n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        byGoods[QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))] += sqlite3_column_double(st, 2);
        ++n;
    }
    sqlite3_finalize(st);
    // Keeps the compiler from dropping the sums, which nothing else reads.
    benchmark::DoNotOptimize(byGoods);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    sqlite3_close(db);
    if (rows)
        *rows = n;
    return ms;
}

namespace {

std::unique_ptr<Fixture>& current()
{
    static std::unique_ptr<Fixture> f;
    return f;
}

struct FullSetVariant {
    std::string name;
    std::function<void(benchmark::State&)> fn;
};
std::vector<FullSetVariant>& fullSetVariants()
{
    static std::vector<FullSetVariant> v;
    return v;
}

} // namespace

// Returns whichever fixture is current, a generated set included; the small one is built only when
// there is none.
Fixture& fixture()
{
    if (!current())
        current() = std::make_unique<Fixture>();
    return *current();
}

// References obtained earlier dangle after this; the next fixture() builds a new one.
void dropFixture() { current().reset(); }

Fixture& useGeneratedSet(const QString& setPath)
{
    static QString currentPath;
    // Readiness isn't tested, so a set that failed to install stays current and isn't tried again
    // for each benchmark.
    if (!current() || !current()->fullSet || currentPath != setPath) {
        // The old fixture must be gone before the new one is built: its destructor clears the
        // global server factory, which would otherwise wipe out the one the new fixture has just
        // set.
        current().reset();
        current() = std::make_unique<Fixture>(setPath);
        currentPath = setPath;
        if (!current()->notReady.isEmpty())
            fprintf(stderr, "benchmarks on %s skip: %s\n", qPrintable(setPath), qPrintable(current()->notReady));
    }
    return *current();
}

// Must run before registerFullSetVariants(), which goes through the list once. The constant result
// allows a call from a global's initialiser.
bool addFullSetVariant(const char* name, std::function<void(benchmark::State&)> fn)
{
    fullSetVariants().push_back({name, std::move(fn)});
    return true;
}

void registerFullSetVariants()
{
    const struct {
        const char* suffix; // in place of a trailing "100k", else appended after '_'
        QString path;
        bool years; // the "/Year" cases too
    } sets[] = {{"1M", benchset::setPath(), true}, {"Set100k", benchset::smallSetPath(), false}};
    // Sets are the outer loop, so benchmarks of one set are registered together and the costly
    // change of fixture happens rarely.
    for (const auto& set : sets)
        for (const FullSetVariant& v : fullSetVariants()) {
            std::string name = v.name;
            if (!set.years && name.size() > 5 && name.compare(name.size() - 5, 5, "/Year") == 0)
                continue;
            // Only the part before the first slash is renamed. For 1M, "Stock100k/Year" becomes
            // "Stock1M/Year" and "Stock/Month" becomes "Stock_1M/Month"; for the smaller set
            // "Stock100k" becomes "StockSet100k".
            const size_t slash = name.find('/');
            std::string head = name.substr(0, slash), tail = slash == std::string::npos ? std::string() : name.substr(slash);
            if (head.size() > 4 && head.compare(head.size() - 4, 4, "100k") == 0)
                head.replace(head.size() - 4, 4, set.suffix);
            else
                head += std::string("_") + set.suffix;
            // The function and path are captured by value, because the benchmark runs after the
            // local sets array is gone.
            benchmark::RegisterBenchmark((head + tail).c_str(),
                                         [fn = v.fn, path = set.path](benchmark::State& state) {
                                             // The set is installed when a benchmark first needs
                                             // it, before fn starts its timed loop.
                                             Fixture& f = useGeneratedSet(path);
                                             if (!f.ready()) {
                                                 state.SkipWithError(("no generated set: " + f.notReady.toStdString()).c_str());
                                                 return;
                                             }
                                             fn(state);
                                         })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
        }
}

// These answers are asked in the order added, and only for dialogs that answerDialogs() doesn't
// handle itself. Returning true means the dialog has been dealt with and ends the search.
bool addDialogAnswer(DialogAnswer answer)
{
    areaAnswers().push_back(std::move(answer));
    return true;
}

// The hook captures nothing and reads the added answers when a dialog appears, so answers added
// later count too.
ScopedModalHook answerDialogs()
{
    return ScopedModalHook([](QDialog& d) {
        if (auto* pick = dynamic_cast<TfrmSelectBasic*>(&d)) {
            ycb::TBaseRecord rec;
            // The same record is picked whatever the dialog selects from. In the small set it is
            // the first warehouse, and 00001 is also the first goods class and the company on the
            // bills.
            rec.SelfID = QStringLiteral("00001");
            rec.LongName = QStringLiteral("仓库1");
            pick->Picked = {rec};
            pick->Chosen = true;
            pick->accept();
        } else if (auto* dates = dynamic_cast<TfrmSelectDateWindow*>(&d)) {
            // Starts in the same calendar year that seedSql() uses for its bills.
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
            for (const DialogAnswer& answer : areaAnswers())
                if (answer(d))
                    return;
            // An unknown dialog is cancelled, since nobody is there to close it and the run would
            // wait for ever.
            d.reject();
        }
    });
}

} // namespace reportsbench
