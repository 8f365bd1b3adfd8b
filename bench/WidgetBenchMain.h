#pragma once

#include <functional>

// What a benchmark binary that drives windows adds around the run.
struct WidgetBenchHooks {
    std::function<void()> beforeRun; // after the benchmark flags are read: fixtures or benchmarks made from them
    std::function<void()> afterRun;  // drops the fixtures while the application still stands
};

// The main of such a binary: offscreen unless QT_QPA_PLATFORM names a platform, one QApplication
// for the whole run.
int runWidgetBenchmarks(int argc, char** argv, const WidgetBenchHooks& hooks = {});
