#pragma once
// The main() of a benchmark that loads windows: a home of its own (the benchmark writes
// settings and must never touch the user's), the offscreen platform unless another is asked
// for, then the benchmarks, then `cleanUp` while the application still exists.

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <functional>

namespace benchsupport {

inline int RunWindowBenchmarks(int argc, char** argv, const std::function<void()>& cleanUp) {
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    cleanUp();
    return 0;
}

}  // namespace benchsupport
