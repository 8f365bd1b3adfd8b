// The base query window from LoadData to a painted grid: a stock query of 100,000 goods rows
// pulled from an in-process server, filled by design column index and painted once.
#include "bench/WidgetBenchMain.h"
#include "forms/tests/QueryFixture.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

using namespace queryfixture;

static void BM_QueryWindow100k(benchmark::State& state)
{
    ServerSession session(100000);
    if (!session.ready()) {
        state.SkipWithError("server session not ready");
        return;
    }
    TfrmSampleStockQuery w;
    w.withTree = false;
    w.askPeriod = false;
    w.resize(1024, 693);
    // Class 00003 holds the 100,000 goods; the first ShowQuery also builds the grid.
    w.ShowQuery(0, QString(), QString(), QStringLiteral("00003"));
    QCoreApplication::processEvents();
    double load = 0, fill = 0, paint = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        w.LoadData();
        load += t.nsecsElapsed();
        t.start();
        w.FillGrid();
        fill += t.nsecsElapsed();
        t.start();
        w.MainGrid->viewport()->repaint();
        paint += t.nsecsElapsed();
    }
    const double n = double(state.iterations()) * 1e6;
    state.counters["loadMs"] = load / n;
    state.counters["fillMs"] = fill / n;
    state.counters["paintMs"] = paint / n;
    state.counters["rows"] = w.QueryDataSet.RecordCount();
    state.counters["gridRows"] = w.MainGrid->RowCount();
}
BENCHMARK(BM_QueryWindow100k)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
