// The account set shared by the report benchmarks: 100,000 posted bill lines (10,000 goods in
// 100 classes, bought into nine warehouses and sold once each from the first), written straight
// into the set before the server opens it, and a logged-in client on the in-process server.
// Each report area has its own source file in the one benchmark binary; all of them open their
// windows through runWindow. Every window registered with YCB_REPORT_BENCHMARK also runs, after
// all of those, on a copy of the chain's year (bench/BenchSet.h, a million posted lines), named
// ..._1M, and then on a copy of the same generator's 100,000 lines (benchset::smallSetPath()),
// named ...Set100k, so that a window's growth with the data compares with the plain scan's on
// sets of one shape; they skip with the reason when a set has not been made.
#pragma once

#include "forms/BaseQueryForm.h"
#include "forms/ModalHook.h"
#include "controls/grid/StringExGrid.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>

class QDialog;
class TDataModule1;
namespace server { class Server; }

namespace reportsbench {

// 100 goods classes and 10 warehouses; the goods per class are 100 (100,000 lines) unless the
// binary is built for more (the wide stock benchmark: 1,000 per class, 1,000,000 lines).
#ifndef YCB_BENCH_GOODS_PER_CLASS
#define YCB_BENCH_GOODS_PER_CLASS 100
#endif
constexpr int kClasses = 100, kPerClass = YCB_BENCH_GOODS_PER_CLASS, kWarehouses = 10;

class Fixture {
public:
    // The 100,000 lines written here when `setPath` is empty, else a copy of the generated set.
    explicit Fixture(const QString& setPath = QString());
    ~Fixture();
    bool ready() const { return seeded && loggedIn && (fullSet || lines == kClasses * kPerClass * kWarehouses); }
    QString dbPath() const;

    // The copy of the chain's year instead of the 100,000 lines: the areas' own rows are not
    // written into it, it brings its own.
    const bool fullSet;
    const int serial; // one number for each fixture the process makes
    QString notReady; // why the full set is not ready
    QString busyCustomer; // the full set's customer with the most receivable rows
    QString busyEmployee; // the full set's employee with the most receivable rows
    QTemporaryDir home, data;
    std::unique_ptr<server::Server> srv;
    std::unique_ptr<TDataModule1> dm;
    bool seeded = false, loggedIn = false;
    int lines = 0;
};

// The set of the benchmark running: the 100,000 lines until a full-set variant switches the
// process to a generated set (each set is made once in its turn; the one before is dropped).
Fixture& fixture();
Fixture& useGeneratedSet(const QString& setPath);

// What a benchmark writes into or finds in its set before its first run, made once for each set
// the process runs on: `prepare`'s answer, kept until the set changes. `prepare` is a lambda, so
// that each call site keeps its own answer.
template <typename Prepare>
bool oncePerSet(Prepare prepare)
{
    static int preparedFor = 0;
    static bool ready = false;
    if (preparedFor != fixture().serial) {
        ready = prepare();
        preparedFor = fixture().serial;
    }
    return ready;
}
// Drops the set of the run, while the application still stands (from main, at the end).
void dropFixture();

// Registers `fn` as `name` on the 100,000 lines and, once every such benchmark is registered
// (registerFullSetVariants(), from main), its variants on the generated sets: a trailing "100k"
// of the name becomes "1M" and "Set100k", else "_1M" and "_Set100k" are appended. A "/Year"
// case runs on the full set alone.
bool addFullSetVariant(const char* name, std::function<void(benchmark::State&)> fn);
void registerFullSetVariants();
#define YCB_REPORT_BENCHMARK(fn)                                                                   \
    BENCHMARK(fn)->Unit(benchmark::kMillisecond)->Iterations(3);                                   \
    [[maybe_unused]] static const bool fn##_fullSet = reportsbench::addFullSetVariant(#fn, fn)
#define YCB_REPORT_BENCHMARK_CAPTURE(fn, name, ...)                                                \
    BENCHMARK_CAPTURE(fn, name, __VA_ARGS__)->Unit(benchmark::kMillisecond)->Iterations(3);       \
    [[maybe_unused]] static const bool fn##name##_fullSet =                                        \
        reportsbench::addFullSetVariant(#fn "/" #name, [](benchmark::State& st) { fn(st, __VA_ARGS__); })

// A window on the full set alone with its period set to the whole year of the set (January the
// first to today): `fn` under "<its 1M name>/Year".
#define YCB_REPORT_BENCHMARK_YEAR(fn, name, ...)                                                   \
    [[maybe_unused]] static const bool fn##name##_year =                                           \
        reportsbench::addFullSetVariant(#fn "/" #name "/Year", [](benchmark::State& st) { fn(st, __VA_ARGS__); })

// The plain read every window is measured against: the journal's lines summed per goods by
// SQLite alone. Returns its time in milliseconds, negative when the set cannot be read.
double plainScanMs(int* rows = nullptr);

// A report area answers its own opening dialogs: the answer returns true when it took the
// dialog. Register from a static initialiser of the area's file.
using DialogAnswer = std::function<bool(QDialog&)>;
bool addDialogAnswer(DialogAnswer answer);

// Answers the common opening dialogs (the first warehouse, the year so far, an empty search, the
// filter dialogs' 确定), then the areas' answers; anything else is rejected.
ScopedModalHook answerDialogs();

// Whether the grid shows a row of data: a cell of a row below the headers that is not empty,
// beside the fixed columns (the row numbers).
inline bool showsData(const TStringExGrid& grid)
{
    for (int r = grid.FixedRows(); r < grid.RowCount(); ++r)
        for (int c = grid.FixedCols(); c < grid.ColCount(); ++c)
            if (!grid.Cells(c, r).trimmed().isEmpty())
                return true;
    return false;
}

// Opens the window `open` returns and paints it once, then closes it untimed; the counters say
// how many grid rows it filled and how its time compares with the plain read, run untimed
// before each opening so that a machine whose speed drifts during the run still gives a fair
// ratio. On the full set a window that shows no data fails: the set holds rows of every
// feature a window reads, and an empty window measures nothing.
template <typename Open>
void runWindow(benchmark::State& state, Open open)
{
    Fixture& f = fixture();
    if (!f.ready()) {
        state.SkipWithError("fixture not ready");
        return;
    }
    int rows = 0;
    bool shows = false;
    double windowMs = 0, scanMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scanMs += plainScanMs();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        ScopedModalHook hook = answerDialogs();
        QPointer<TfrmBaseQueryForm> w = open();
        if (!w) {
            state.SkipWithError("the window did not open");
            return;
        }
        w->resize(1024, 693);
        w->MainGrid->viewport()->repaint();
        windowMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        rows = w->MainGrid->RowCount();
        // Closing is not part of the opening. The program's frame deletes a window closed in it,
        // which gives its memory to the next one; a window here has no frame.
        state.PauseTiming();
        shows = showsData(*w->MainGrid);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete w.data();
        state.ResumeTiming();
    }
    state.counters["gridRows"] = rows;
    if (scanMs > 0)
        state.counters["xScan"] = windowMs / scanMs;
    state.counters["billLines"] = f.lines;
    if (f.fullSet && !shows)
        state.SkipWithError("the window shows no data on the full set");
}

} // namespace reportsbench
