// Opening a stored repair order: the window created, the order's master row and each grid's lines
// pulled over loopback TCP and written into the header and grids, the window shown. The order
// has 50 repair items and 50 issued parts, each with its item, account class, goods and warehouse.
// The auto-repair master-data list on 100,000 cars: the window opened on its first page, then the
// next page; no car on two pages.
#include "bench/WidgetBenchMain.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/Connection.h"
#include "core/server/DataModule.h"
#include "controls/grid/StringExGrid.h"
#include "repair/BasicInfoList_QX.h"
#include "repair/order/RepairGridLayout_QX.h"
#include "repair/order/RepairOrderWindow_QX.h"
#include "repair/tests/RepairOrderSeed.h"
#include "server/core/Log.h"
#include "server/core/Server.h"
#include "server/schema/Schema.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QHostAddress>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Both the repair items and the issued parts get this many lines, so a fully loaded window shows 2
// * 50 = 100 rows, the number the benchmark checks at its end.
constexpr int kLines = 50;
const QString kSet = QStringLiteral("RepairQX0001");

// Member order matters here. Members are destroyed in reverse, so the client module goes first,
// then the server it is connected to, and last the temporary directory holding the database file.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<server::Server> srv;
    std::unique_ptr<TDataModule1> dm;
    qint64 order = 0;

    Fixture()
    {
        server::setLogEnabled(false);
        srv = std::make_unique<server::Server>(dir.path());
        QString error;
        srv->createAccountSet(kSet, QStringLiteral("性能"), &error);
        // The rows are written through a direct database handle that is local to seed(), before
        // the server listens, so no client can connect to a half-filled set.
        seed();
        // Port 0 lets the system choose a free port. The number exists only after this call, which
        // is why the client reads serverPort() further down and reconnects after that.
        srv->listen(QHostAddress::LocalHost, 0);
        dm = std::make_unique<TDataModule1>();
        dm->ServerHost = QStringLiteral("127.0.0.1");
        dm->AccountDBName = kSet;
        dm->ComConnect.Port = srv->serverPort();
        dm->Reconnect(false);
        LoginOperator(QStringLiteral("00000"), QString());
        LoginContext().UserID = QStringLiteral("00000");
        LoginContext().CompanyID = QStringLiteral("00001");
    }

    // Adds one row directly under the root 00000 and returns the key that insertTreeRow wrote into
    // self. The callers store that key as the link value in other rows.
    QString tree(store::Db& db, const QString& table, const QString& code, const QString& name)
    {
        QString self, error;
        schema::insertTreeRow(db, table, QStringLiteral("00000"),
                              {{QStringLiteral("CodeName"), code}, {QStringLiteral("LongName"), name}}, &self, &error);
        return self;
    }

    // Rows are created in the order their keys are needed: the owner before the car that names it,
    // the car before the order, and the order before its lines. The order's key stays in the order
    // field for the benchmark to open.
    void seed()
    {
        using namespace server::repairorder;
        QString error;
        auto db = store::Db::open(dir.filePath(kSet + QStringLiteral(".db")), &error);
        const QString owner = tree(*db, QStringLiteral("AAAAABY"), QStringLiteral("C01"), QStringLiteral("车主"));
        const QString stock = tree(*db, QStringLiteral("AAAAAEO"), QStringLiteral("K01"), QStringLiteral("配件库"));
        const qint64 car = repairseed::insertRow(*db, QStringLiteral("AAAABZI"),
                                                 {{QStringLiteral("LongName"), QStringLiteral("沪A00001")},
                                                  {QStringLiteral("ClientID"), owner}});
        const qint64 account = repairseed::insertRow(*db, QStringLiteral("AAAABXD"),
                                                     {{QStringLiteral("CodeName"), QStringLiteral("V01")},
                                                      {QStringLiteral("LongName"), QStringLiteral("客户付费")},
                                                      {QStringLiteral("AccountCode"), QStringLiteral("C")}});
        // The 251 given here is passed again to OpenRepairBill, together with the key returned
        // here.
        order = repairseed::addOrder(*db, 251, {{QStringLiteral("Number"), QStringLiteral("WX-BENCH")}},
                                     {{QStringLiteral("CarID"), QString::number(car)}, {QStringLiteral("BillStep"), 2}});
        // Each round adds one repair item and one part, each with a master row of its own and one
        // order line. Amounts agree with quantity times price: 1.5 * 80 = 120 for an item and 2 *
        // 35 = 70 for a part. STBillID runs from 1001 to 1050.
        for (int i = 1; i <= kLines; ++i) {
            const qint64 item = repairseed::insertRow(*db, QStringLiteral("AAAACAI"),
                                                      {{QStringLiteral("CodeName"), QStringLiteral("J%1").arg(i)},
                                                       {QStringLiteral("LongName"), QStringLiteral("项目%1").arg(i)}});
            repairseed::addLine(*db, kRepairItems, order,
                                {{QStringLiteral("RepairID"), item}, {QStringLiteral("AccountTypeID"), account},
                                 {QStringLiteral("Quantity"), 1.5}, {QStringLiteral("Price"), 80.0},
                                 {QStringLiteral("SumTo"), 120.0}});
            const QString part = tree(*db, QStringLiteral("AAAAAFT"), QStringLiteral("P%1").arg(i), QStringLiteral("配件%1").arg(i));
            repairseed::addLine(*db, kIssuedParts, order,
                                {{QStringLiteral("WareID"), part}, {QStringLiteral("StockID"), stock},
                                 {QStringLiteral("AccountTypeID"), account}, {QStringLiteral("Quantity"), 2.0},
                                 {QStringLiteral("Price"), 35.0}, {QStringLiteral("SumTo"), 70.0},
                                 {QStringLiteral("STBillID"), 1000 + i}, {QStringLiteral("STBillDETAILID"), i}});
        }
    }
};

// Holds the fixture in a function-local static, so that it is built on first use, kept between
// runs of the benchmark, and can be destroyed at a chosen moment with reset().
std::unique_ptr<Fixture>& fixtureSlot()
{
    static std::unique_ptr<Fixture> f;
    return f;
}

// The fixture is set up before the loop and stays out of the timing. Timed are the opening call
// and the events it leaves pending; counting the rows and deleting the window happen while the
// clock is paused.
void BM_OpenRepairOrder50(benchmark::State& state)
{
    if (!fixtureSlot())
        fixtureSlot() = std::make_unique<Fixture>();
    Fixture& f = *fixtureSlot();
    int shown = 0;
    for (auto _ : state) {
        TfrmRepairOrder_QX* w = OpenRepairBill(251, int(f.order), QLatin1Char('I'));
        QCoreApplication::processEvents();
        state.PauseTiming();
        // Reset in each round, so the value after the loop belongs to the last window alone. A
        // window that did not open leaves 0 and fails the check below.
        shown = 0;
        if (w) {
            // Row 0 is skipped, and a row counts only if its column 1 has text, so blank rows add
            // nothing. A null grid ends the inner loop at once.
            for (int kind : {rgRepairItems, rgIssuedParts})
                for (int r = 1; w->Grid(kind) && r < w->Grid(kind)->RowCount(); ++r)
                    shown += w->Grid(kind)->GetGridCell(1, r).isEmpty() ? 0 : 1;
            delete w;
        }
        state.ResumeTiming();
    }
    if (shown != 2 * kLines)
        state.SkipWithError(QStringLiteral("the window showed %1 lines, not %2").arg(shown).arg(2 * kLines).toStdString().c_str());
    state.counters["lines"] = shown;
}
BENCHMARK(BM_OpenRepairOrder50)->Unit(benchmark::kMillisecond)->Iterations(10);

constexpr int kCars = 100000;
const QString kCarSet = QStringLiteral("RepairQX0002");

// Members stand in the same order as in Fixture, for the same teardown: client, server, directory.
struct CarsFixture {
    QTemporaryDir dir;
    std::unique_ptr<server::Server> srv;
    std::unique_ptr<TDataModule1> dm;

    CarsFixture()
    {
        server::setLogEnabled(false);
        srv = std::make_unique<server::Server>(dir.path());
        QString error;
        srv->createAccountSet(kCarSet, QStringLiteral("车辆"), &error);
        {
            // The inner block ends the statement and then the database handle, in reverse order of
            // declaration, before the server starts to listen.
            auto db = store::Db::open(dir.filePath(kCarSet + QStringLiteral(".db")), &error);
            QString self;
            schema::insertTreeRow(*db, QStringLiteral("AAAAABY"), QStringLiteral("00000"),
                                  {{QStringLiteral("CodeName"), QStringLiteral("C01")}, {QStringLiteral("LongName"), QStringLiteral("车主")}},
                                  &self, &error);
            // One transaction spans all the inserts. Without it SQLite would commit each of the
            // 100,000 rows separately, which is far slower.
            db->exec(QStringLiteral("BEGIN"));
            store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAABZI(SelfID, ParentID, CodeName, LongName, VINNumber, "
                                                          "ClientID, cLongName, CarTypeName, FactoryName, LinkMan) "
                                                          "VALUES(?, '00000', ?, ?, ?, ?, '车主', '轿车', '大众', '联系人')"));
            for (int i = 1; i <= kCars; ++i) {
                // Numbers are padded with zeros to a fixed width: car 42 gets DA000042 and
                // LSV00000000000042, and car 100000 still fits the six digits. Text order of these
                // codes therefore equals numeric order. The key car42 is not padded.
                ins.bindAll({QStringLiteral("car%1").arg(i), QStringLiteral("DA%1").arg(i, 6, 10, QLatin1Char('0')),
                             QStringLiteral("沪A%1").arg(i, 6, 10, QLatin1Char('0')),
                             QStringLiteral("LSV%1").arg(i, 14, 10, QLatin1Char('0')), self});
                ins.step();
                // A stepped SQLite statement must be reset before new values can be bound to it.
                ins.reset();
            }
            db->exec(QStringLiteral("COMMIT"));
        }
        srv->listen(QHostAddress::LocalHost, 0);
        dm = std::make_unique<TDataModule1>();
        dm->ServerHost = QStringLiteral("127.0.0.1");
        dm->AccountDBName = kCarSet;
        dm->ComConnect.Port = srv->serverPort();
        dm->Reconnect(false);
        LoginOperator(QStringLiteral("00000"), QString());
        LoginContext().UserID = QStringLiteral("00000");
        LoginContext().CompanyID = QStringLiteral("00001");
    }
};

std::unique_ptr<CarsFixture>& carsSlot()
{
    static std::unique_ptr<CarsFixture> f;
    return f;
}

// The benchmark's own time covers opening the list on its first page. The page turn runs while
// that clock is paused and is measured by a separate timer, reported through the counters.
void BM_RepairMasterList100k(benchmark::State& state)
{
    // The order benchmark's connection goes first: one data module at a time.
    fixtureSlot().reset();
    if (!carsSlot())
        carsSlot() = std::make_unique<CarsFixture>();
    double nextMs = 0, worstNext = 0;
    int rows = 0, iterations = 0;
    bool overlap = false;
    for (auto _ : state) {
        TfrmBasicInfo_QX* list = ShowBasicInfoList_QX(809, QLatin1Char('Y'), QStringLiteral("00000"), nullptr);
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (!list) {
            state.SkipWithError("the list did not open");
            break;
        }
        // Remembers the first page's column 1 links before the page is turned, since the same list
        // object then shows the second page.
        QSet<QString> first;
        for (int r = 1; r <= list->RecordCount(); ++r)
            first.insert(list->LinkCell(1, r));
        QElapsedTimer t;
        t.start();
        list->tbNext->trigger();
        // Pending events are handled before the timer is read, so work queued by the page turn is
        // included in its time.
        QCoreApplication::processEvents();
        const double ms = t.nsecsElapsed() / 1e6;
        nextMs += ms;
        worstNext = std::max(worstNext, ms);
        rows = list->RecordCount();
        // Once set, overlap stays set through the later rounds. A list that failed to move on
        // would show the same links again and be caught here too.
        for (int r = 1; r <= rows; ++r)
            overlap = overlap || first.contains(list->LinkCell(1, r));
        ++iterations;
        delete list;
        state.ResumeTiming();
    }
    if (overlap)
        state.SkipWithError("a car stood on both pages");
    state.counters["page_rows"] = rows;
    // The average uses the rounds that finished, and the test avoids dividing by zero when the
    // list did not open in the first one.
    state.counters["next_page_ms"] = iterations ? nextMs / iterations : 0;
    state.counters["next_page_worst_ms"] = worstNext;
}
BENCHMARK(BM_RepairMasterList100k)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    // Both slots are emptied in the afterRun hook. Left alone, these statics would be destroyed
    // only after main had returned. Resetting a slot that is already empty does nothing.
    return runWidgetBenchmarks(argc, argv, {.afterRun = [] {
        fixtureSlot().reset();
        carsSlot().reset();
    }});
}
