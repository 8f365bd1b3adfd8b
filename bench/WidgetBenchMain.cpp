/*
 * Runs the registered benchmarks under one QApplication, calling the optional hooks on either side
 * of the run while that application still exists.
 */
#include "WidgetBenchMain.h"

#include <QApplication>
#include <benchmark/benchmark.h>

int runWidgetBenchmarks(int argc, char** argv, const WidgetBenchHooks& hooks)
{
    // Set before QApplication is constructed, because its constructor picks the platform plugin.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (hooks.beforeRun)
        hooks.beforeRun();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (hooks.afterRun)
        hooks.afterRun();
    return 0;
}
