// Opening a stored repair order: the window created, the order's master row and each grid's lines
// pulled over loopback TCP and written into the header and grids, the window shown. The order
// has 50 repair items and 50 issued parts, each with its item, account class, goods and warehouse.
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/Connection.h"
#include "core/server/DataModule.h"
#include "controls/grid/StringExGrid.h"
#include "repair/order/RepairGridLayout_QX.h"
#include "repair/order/RepairOrderWindow_QX.h"
#include "repair/tests/RepairOrderSeed.h"
#include "server/core/Log.h"
#include "server/core/Server.h"
#include "server/schema/Schema.h"

#include <QApplication>
#include <QHostAddress>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kLines = 50;
const QString kSet = QStringLiteral("RepairQX0001");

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
        seed();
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

    QString tree(store::Db& db, const QString& table, const QString& code, const QString& name)
    {
        QString self, error;
        schema::insertTreeRow(db, table, QStringLiteral("00000"),
                              {{QStringLiteral("CodeName"), code}, {QStringLiteral("LongName"), name}}, &self, &error);
        return self;
    }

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
        order = repairseed::addOrder(*db, 251, {{QStringLiteral("Number"), QStringLiteral("WX-BENCH")}},
                                     {{QStringLiteral("CarID"), QString::number(car)}, {QStringLiteral("BillStep"), 2}});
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

std::unique_ptr<Fixture>& fixtureSlot()
{
    static std::unique_ptr<Fixture> f;
    return f;
}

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
        shown = 0;
        if (w) {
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

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fixtureSlot().reset();
    return 0;
}
