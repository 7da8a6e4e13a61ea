// The main window's start-up fill (Form1::FillAll: the catch-up, the due reminders, the popups'
// pass, the one-time and repeating lists with their next occurrences, the history) on a task
// database of 10,000 tasks (half repeating, so 5,000 next occurrences), 1,000 due reminders and
// 100,000 history rows spread over 100 days.
// Goals: with the history filter "all" under 300 ms; with the default filter (today) under 100 ms.
//   BM_FillAll/0: the filter "all" (100,000 history rows listed)
//   BM_FillAll/1: the default filter, today (1,000 history rows listed)

#include "bench/BenchTasks.h"
#include "bench/BriefRun.h"
#include "bench/WindowBenchMain.h"
#include "tests/support/FakeOsServices.h"
#include "tests/support/ManualClock.h"

#include "ui/main/Form1.h"
#include "ui/main/TaskEntries.h"

#include "core/PreferenceState.h"
#include "core/ProgramState.h"
#include "runtime/controls/ReportList.h"
#include "runtime/dao/TransactionGuard.h"
#include "runtime/os/Services.h"
#include "runtime/registry/Registry.h"
#include "storage/StorageState.h"
#include "storage/mLogin.h"
#include "texts/mLanguageEng.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kTasks = 10000;
constexpr int kDueReminders = 1000;
constexpr int kHistoryRows = 100000;
const vb::VbDate kNow = vb::DateTimeSerial(2024, 3, 3, 9, 5, 30);

// Half one-time tasks in the future, half daily tasks that last fired at the present minute,
// so that the catch-up searches every repeating task and records nothing.
const vb::VbDate kEventTime = vb::DateTimeSerial(2024, 6, 1, 9, 0, 0);
const vb::VbDate kLastFired = vb::DateTimeSerial(2024, 3, 3, 9, 5, 0);
// Occurrence rows of every kind; row i was carried out (i % days) days before the present
// morning, so each day holds rows / days of them.
const QString kFillOccurrences = QStringLiteral(
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
    "INSERT INTO %1 (TaskID, Type, Line, Minutes, Time, Note, Missed, EventTime, ExecutedTime, PlannedTime, "
    "BeforeType, BeforeValue, PlannedOptions, AcionType, TaskObjectIsFile, TaskActionIsRun, SoundType, Interval) "
    "SELECT i % 10000 + 1, i % 7, '1|3|5', 15, '2024-01-01 09:00:00', 'Entry ' || i, 0, "
    "datetime('2024-03-03 09:00:00', '-' || (i % ?) || ' days'), "
    "datetime('2024-03-03 09:00:00', '-' || (i % ?) || ' days'), "
    "datetime('2024-03-03 09:00:00', '-' || (i % ?) || ' days'), 0, 0, 0, 1, 1, 1, 1, 1 FROM n");

class FillFixture {
public:
    static FillFixture& instance() {
        static FillFixture fixture;
        return fixture;
    }
    Form1& window() { return *gForm1; }

private:
    FillFixture() : documents_(kNow) {
        {
            dao::TransactionGuard transaction(gWorkspace);
            gDatabase.Execute(benchsupport::kFillEditorTasks, {qint32(kTasks), kEventTime, kLastFired});
            const qint32 oneDay = 1, hundredDays = 100;
            gDatabase.Execute(kFillOccurrences.arg(QStringLiteral("TasksShow")),
                              {qint32(kDueReminders), oneDay, oneDay, oneDay});
            gDatabase.Execute(kFillOccurrences.arg(QStringLiteral("TasksLog")),
                              {qint32(kHistoryRows), hundredDays, hundredDays, hundredDays});
            transaction.commit();
        }
        gNotConnected = gReadOnly = gDatabaseReadOnly = gAccessReadOnly = false;
        gStartupTime = kNow.toMinute();
        gPreviousRunTime = gStartupTime;
        // The built-in texts the program sets at its start: without them the lists' rows are
        // made from empty texts, and every row's QString::arg warns of arguments missing.
        mLanguageEng::lngEng();
        gForm1 = new Form1;  // released by main, before the application object
    }

    benchsupport::BenchDocuments documents_;
};

void emptyLists(Form1& window) {
    for (controls::ReportList* list : {window.repTasksShow, window.repTasksOnce, window.repTasksRegular, window.repTasksLog}) {
        list->removeAll();
        list->populate();
    }
}

void BM_FillAll(benchmark::State& state) {
    Form1& window = FillFixture::instance().window();
    gHistoryShowMode = qint16(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        emptyLists(window);
        state.ResumeTiming();
        window.FillAll();
    }
    if (benchsupport::ErrorReportWritten()) state.SkipWithError("the fill wrote an error report");
    window.tmrCheck.stop();
    state.counters["due"] = window.repTasksShow->entries().count();
    state.counters["once"] = window.taskEntries(scheduler::TaskList::Once).taskCount();
    state.counters["regular"] = window.taskEntries(scheduler::TaskList::Regular).taskCount();
    state.counters["history"] = window.repTasksLog->entries().count();
}
BENCHMARK(BM_FillAll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(benchsupport::iterations(10));

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::RunWindowBenchmarks(argc, argv, [] {
        delete gForm1;
        gForm1 = nullptr;
        storage::closeConnection();
        os::services().reset();
    });
}
