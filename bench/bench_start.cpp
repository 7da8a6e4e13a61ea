// From the start procedure to the shown main window, in-process and offscreen, with a task
// database of 10,000 tasks (half one-time, half repeating) and 100,000 history rows.
// Goal: under 300 ms.

#include "program/mMainMain.h"
#include "bench/BenchTasks.h"
#include "bench/BriefRun.h"
#include "bench/WindowBenchMain.h"
#include "tests/support/FakeOsServices.h"
#include "tests/support/ManualClock.h"

#include "ui/main/Form1.h"

#include "app/mRegSettings.h"
#include "runtime/controls/ReportList.h"
#include "runtime/dao/TransactionGuard.h"
#include "runtime/os/ProgramFolder.h"
#include "runtime/os/Services.h"
#include "runtime/os/SingleInstance.h"
#include "runtime/registry/Registry.h"
#include "runtime/vb/Settings.h"
#include "storage/StorageState.h"
#include "storage/mLogin.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kTasks = 10000;
constexpr int kHistoryRows = 100000;

// Half one-time tasks in the future, half daily tasks that last fired at the start minute, so
// that every start searches every task and records nothing.
const vb::VbDate kNow = vb::DateTimeSerial(2024, 3, 3, 9, 5, 30);
const vb::VbDate kEventTime = vb::DateTimeSerial(2024, 6, 1, 9, 0, 0);
const vb::VbDate kLastFired = vb::DateTimeSerial(2024, 3, 3, 9, 5, 0);
// Carried out earlier today: the history list's filter of a first start (today) shows them all.
const QString kFillHistory = QStringLiteral(
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
    "INSERT INTO TasksLog (TaskID, Type, Line, Minutes, Time, Note, Missed, EventTime, ExecutedTime, PlannedTime, "
    "BeforeType, BeforeValue, PlannedOptions, AcionType, TaskObjectIsFile, TaskActionIsRun, SoundType, Interval) "
    "SELECT i % 10000 + 1, i % 7, '1|3|5', 15, '2024-01-01 09:00:00', 'History entry ' || i, 0, "
    "'2024-02-01 09:00:00', '2024-03-03 09:00:00', '2024-02-01 09:00:00', 0, 0, 0, 1, 1, 1, 1, 1 FROM n");

class StartFixture {
public:
    static StartFixture& instance() {
        static StartFixture fixture;
        return fixture;
    }

private:
    StartFixture() : documents_(kNow) {
        dao::TransactionGuard transaction(gWorkspace);
        gDatabase.Execute(benchsupport::kFillEditorTasks, {qint32(kTasks), kEventTime, kLastFired});
        gDatabase.Execute(kFillHistory, {qint32(kHistoryRows)});
        transaction.commit();
        storage::closeConnection();
    }

    benchsupport::BenchDocuments documents_;
};

void endRun() {
    delete gForm1;
    gForm1 = nullptr;
    storage::closeConnection();
    gNotConnected = gReadOnly = gDatabaseReadOnly = gAccessReadOnly = false;
}

void BM_StartToShownMainWindow(benchmark::State& state) {
    StartFixture::instance();
    for (auto _ : state) {
        state.PauseTiming();
        // Every run is a first run, which shows the main window.
        vb::SaveSetting(mRegSettings::kProgramTitle, QStringLiteral("Version"), QStringLiteral("Major"), QStringLiteral("0"));
        os::SingleInstance single(QStringLiteral("quillaby-bench"));
        state.ResumeTiming();
        const mMain::StartOutcome outcome = mMain::Main({}, single);
        benchmark::DoNotOptimize(outcome);
        state.PauseTiming();
        if (outcome != mMain::StartOutcome::Running || !gForm1->isVisible()) state.SkipWithError("the start failed");
        if (benchsupport::ErrorReportWritten()) state.SkipWithError("the start wrote an error report");
        state.counters["historyRows"] = gForm1 ? gForm1->repTasksLog->entries().count() : 0;
        endRun();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToShownMainWindow)->Unit(benchmark::kMillisecond)->Iterations(benchsupport::iterations(10));

}  // namespace

int main(int argc, char** argv) {
    // The program's resources lie beside the program, not beside the benchmark: without them
    // the start would skip loading its icons and language file and measure less than it does.
    os::setProgramFolder(QStringLiteral(QB_RESOURCE_DIR));
    return benchsupport::RunWindowBenchmarks(argc, argv, [] {
        os::services().reset();
    });
}
