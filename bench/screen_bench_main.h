#pragma once

#include "theme/app_theme.h"
#include "theme/theme_controller.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace rurevuru::bench {

// The main of a screen benchmark: an application on the offscreen platform unless another
// is asked for, in the program's own light theme (its style and style sheet are what a
// user's action really repaints with), then the benchmarks named on the command line.
inline int runScreenBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ThemeController theme;
    theme.setTheme(AppTheme::light(), false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace rurevuru::bench
