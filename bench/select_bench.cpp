// The goods picker's search over a catalogue of 100,000 goods: the text typed in the search edit,
// the server's search, the pull over loopback TCP and the filling of the grid until the user sees
// its first screen (the WholeResult variants: until the last row is in).
// Argument 0 types a model number that a dozen goods share; argument 1 a goods name that every
// tenth goods has (10,000 rows). The stock variant lists the figures of the bill's warehouse.
#include "bench/WidgetBenchMain.h"
#include "controls/grid/StringExGrid.h"
#include "core/login/LoginContext.h"
#include "core/login/SysParams.h"
#include "core/server/Calls.h"
#include "core/server/Connection.h"
#include "core/server/DataModule.h"
#include "masterdata/select/uSelectBasic.h"
#include "server/core/Log.h"
#include "server/core/Server.h"
#include "server/store/Db.h"

#include <QApplication>
#include <QComboBox>
#include <QHostAddress>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kGoods = 100000;
constexpr int kClasses = 100;
const QString kSet = QStringLiteral("TovraQX0001");

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<server::Server> srv;
    std::unique_ptr<TDataModule1> dm;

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

    void seed()
    {
        QString error;
        auto db = store::Db::open(dir.filePath(kSet + QStringLiteral(".db")), &error);
        static const char* const kinds[] = {"机油滤清器", "空气滤清器", "汽油滤清器", "刹车片", "火花塞",
                                            "雨刮片", "轮胎", "蓄电池", "正时皮带", "减震器"};
        store::Transaction tx(*db);
        store::Stmt cls(db->handle(), QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, NodeSum, "
                                                     "NodeIndex) VALUES(?, '00000', ?, ?, ?, 1)"));
        store::Stmt ware(db->handle(),
                         QStringLiteral("INSERT INTO AAAAAFT(SelfID, ParentID, CodeName, LongName, ShortName, Bopomofo, "
                                        "BarCode, Standard, WareType, BrandName, ProducingArea, UnitName0, PriceRetail, "
                                        "prepPrice1, NodeIndex) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, '博世', '德国', '个', ?, ?, 2)"));
        store::Stmt lot(db->handle(), QStringLiteral("INSERT INTO AAAAAEY(WareID, StockID, CompanyID, Quantity, SumTo, Price) "
                                                     "VALUES(?, '00001', '00001', ?, ?, 10)"));
        const int perClass = kGoods / kClasses;
        for (int k = 1; k <= kClasses; ++k) {
            const QString classId = QStringLiteral("%1").arg(k, 5, 10, QLatin1Char('0'));
            cls.reset();
            cls.bindAll({classId, QStringLiteral("C%1").arg(k), QStringLiteral("类别%1").arg(k), perClass});
            cls.step();
            for (int j = 1; j <= perClass; ++j) {
                const int i = (k - 1) * perClass + j;
                const QString kind = QString::fromUtf8(kinds[i % 10]);
                const QString model = QStringLiteral("X%1").arg(i);
                ware.reset();
                ware.bindAll({classId + QStringLiteral("%1").arg(j, 5, 10, QLatin1Char('0')),
                              classId,
                              QStringLiteral("W%1").arg(i, 6, 10, QLatin1Char('0')),
                              kind + QLatin1Char(' ') + model,
                              kind,
                              QStringLiteral("PJ%1").arg(i),
                              QStringLiteral("69%1").arg(i, 11, 10, QLatin1Char('0')),
                              QStringLiteral("标准%1").arg(i % 50),
                              model,
                              35.0 + i % 7,
                              40.0 + i % 7});
                ware.step();
                if (i % 3 == 0) {
                    lot.reset();
                    lot.bindAll({classId + QStringLiteral("%1").arg(j, 5, 10, QLatin1Char('0')), double(i % 40), 10.0 * (i % 40)});
                    lot.step();
                }
            }
        }
        db->exec(QStringLiteral("UPDATE AAAAAFT SET NodeSum = %1 WHERE SelfID = '00000'").arg(kClasses));
        tx.commit();
    }
};

// Made on first use and dropped before the application goes.
std::unique_ptr<Fixture>& fixtureSlot()
{
    static std::unique_ptr<Fixture> f;
    return f;
}

Fixture& fixture()
{
    if (!fixtureSlot())
        fixtureSlot() = std::make_unique<Fixture>();
    return *fixtureSlot();
}

// One search as the user runs it: the text typed into the search edit and Enter.
// `wholeResult` times the search until the last row is in the grid, not only its first screen.
void searchGoods(benchmark::State& state, bool withStock, bool wholeResult = false)
{
    fixture();
    SetSysOption(9, withStock);
    const QString text = state.range(0) == 0 ? QStringLiteral("X1234") : QStringLiteral("火花塞");
    const int expected = state.range(0) == 0 ? 11 : kGoods / 10;
    TfrmSelectBasic dlg;
    dlg.CompanyID = QStringLiteral("00001");
    dlg.BillType = 115;
    dlg.Inidata('P', '0', QString(), QString(), QStringLiteral("00001"), 0x0027);
    dlg.SetupColumns();
    auto listed = [&dlg] {
        int rows = 0;
        while (rows + 1 < dlg.MainGrid->RowCount() && !dlg.MainGrid->GetGridCell(3, rows + 1).isEmpty())
            ++rows;
        return rows;
    };
    int rows = 0;
    for (auto _ : state) {
        dlg.cbxFiltr->setCurrentIndex(0);
        dlg.edtFiltrValue->setText(text);
        dlg.SearchNow();
        // The first screen is on the grid once SearchNow returns.
        const int first = listed();
        benchmark::DoNotOptimize(first);
        if (first < std::min(expected, int(TfrmSelectBasic::FirstScreenRows))) {
            state.SkipWithError("the first screen is incomplete");
            break;
        }
        // The rest of the result follows from the event loop; the user already sees the screen.
        state.PauseTiming();
        if (wholeResult)
            state.ResumeTiming();
        while (dlg.RestPending())
            QCoreApplication::processEvents();
        rows = listed();
        if (!wholeResult)
            state.ResumeTiming();
    }
    if (rows != expected)
        state.SkipWithError(QStringLiteral("the search listed %1 goods, not %2").arg(rows).arg(expected).toStdString().c_str());
    state.counters["rows"] = rows;
}

void BM_SearchGoods100k(benchmark::State& state)
{
    searchGoods(state, false);
}
BENCHMARK(BM_SearchGoods100k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SearchGoods100kWithStock(benchmark::State& state)
{
    searchGoods(state, true);
}
BENCHMARK(BM_SearchGoods100kWithStock)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SearchGoods100kWholeResult(benchmark::State& state)
{
    searchGoods(state, false, true);
}
BENCHMARK(BM_SearchGoods100kWholeResult)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SearchGoods100kWithStockWholeResult(benchmark::State& state)
{
    searchGoods(state, true, true);
}
BENCHMARK(BM_SearchGoods100kWithStockWholeResult)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, {.afterRun = [] {
        fixtureSlot().reset();
    }});
}
