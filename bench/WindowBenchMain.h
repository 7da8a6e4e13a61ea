#pragma once
// What the benchmarks that load windows share: a task database in a documents folder of its
// own at a fixed time (BenchDocuments), and their main(): a home of its own (the benchmark
// writes settings and must never touch the user's), the offscreen platform unless another is
// asked for, then the benchmarks, then `cleanUp` while the application still exists.

#include "tests/support/FakeOsServices.h"
#include "tests/support/ManualClock.h"

#include "core/ProgramState.h"
#include "runtime/os/Services.h"
#include "runtime/registry/Registry.h"
#include "storage/StorageState.h"
#include "storage/mLogin.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace benchsupport {

/// A documents folder of its own with a new, connected task database, and the clock fixed at
/// `now`; the special folders and the clock stay installed for the benchmark's life.
class BenchDocuments {
public:
    explicit BenchDocuments(vb::VbDate now) : clock_(std::make_shared<testsupport::ManualClock>(now)) {
        folders_->documentsFolder = documents_.path();
        os::services().setSpecialFolders(folders_);
        registry::install<vb::Clock>(clock_);
        QDir().mkpath(documents_.filePath(QStringLiteral("Quillaby/Backup")));
        gDatabasePath = documents_.filePath(QStringLiteral("Quillaby/reminders.qlby"));
        if (!mLogin::LoginCnn(true)) throw std::runtime_error("cannot create the database");
    }

private:
    QTemporaryDir documents_;
    std::shared_ptr<testsupport::FakeSpecialFolders> folders_ = std::make_shared<testsupport::FakeSpecialFolders>();
    std::shared_ptr<testsupport::ManualClock> clock_;
};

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
