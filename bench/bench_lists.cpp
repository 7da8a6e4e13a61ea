// What the due-reminder list and the history cost at the sizes a long-lived user reaches, on a
// task database of 1,000 tasks with the program's texts loaded.
// Goals: "Show All" over 1,000,000 history rows at most 1 s and the program at most 150 MB at
// its peak; the search filter and a find over 1,000,000 history rows at most 200 ms; the
// minute's pass over 50,000 open reminders at most 20 ms CPU; the due list's fill with its first
// pass (the window's first answer) with 50,000 open reminders at most 1 s; each figure growing
// no faster than the rows it shows.
//   BM_ShowAllHistory/<rows>: the click on "Show All" in the history's menu, from the default
//   filter (no row today): the command (the rows read, sorted and shown) and what the window
//   then does until it has painted itself (the list's layout of its rows, the first paint). It
//   starts as the program stands between two minutes, with what the last fill used let go
//   (ui/main/IdleMemory.h): the rows are read from the file, and the entries and the view's
//   rows take memory the process has to be given anew.
//   Counters: the rows shown, the process's peak and resident memory (MB).
//   BM_HistoryFilter/<rows>: the search bar's filter over the whole history shown, for a text
//   not looked for before ("entry 99": one row in about ninety). Counters: the rows it leaves, the resident memory with the whole
//   history shown and after the filters (MB).
//   BM_HistoryFindNext/<rows>/<press>: the search bar's ">>" over the whole history shown: with
//   <press> 0 the first press after a text was typed (goal, as for the filter: at most 200 ms
//   over 1,000,000 rows), with 1 a press that follows it.
//   BM_ReminderPass/<rows>/<owed>: a pass over that many open message reminders whose popups
//   are shown or wait for a place, after the first pass; with <owed> 1 they are occurrences
//   owed to the database (carried out while its file could not be written) instead of its rows.
//   BM_MinutePass/<rows>: the same pass a minute later each time, when this copy of the
//   program also looks after its claims on the due rows (storage/DueClaims.h), once it holds
//   them.
//   BM_DueListFirstPass/<rows>: the due list filled and its first pass, as at a start.

#include "bench/BenchTasks.h"
#include "bench/BriefRun.h"
#include "bench/WindowBenchMain.h"

#include "ui/main/CommandTable.h"
#include "ui/main/Form1.h"
#include "ui/main/HistoryFilter.h"
#include "ui/main/IdleMemory.h"
#include "ui/reminders/ReminderHandler.h"

#include "core/PreferenceState.h"
#include "core/ProgramState.h"
#include "runtime/controls/ReportList.h"
#include "runtime/dao/Recordset.h"
#include "runtime/dao/TransactionGuard.h"
#include "runtime/registry/Registry.h"
#include "runtime/vb/Clock.h"
#include "storage/OwedFacts.h"
#include "storage/StorageState.h"
#include "texts/mLanguageEng.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QTreeView>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kTasks = 1000;
const vb::VbDate kNow = vb::DateTimeSerial(2024, 3, 3, 9, 5, 30);
const vb::VbDate kEventTime = vb::DateTimeSerial(2024, 6, 1, 9, 0, 0);
const vb::VbDate kLastFired = vb::DateTimeSerial(2024, 3, 3, 9, 5, 0);

// Message rows of the 1,000 tasks with notes of their own, one a minute back from the day
// before: none falls on the present day, so the default filter shows no history.
const QString kFillOccurrences = QStringLiteral(
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
    "INSERT INTO %1 (TaskID, Type, Note, Missed, EventTime, ExecutedTime, PlannedTime, PlannedOptions, AcionType, "
    "TaskActionIsRun, SoundType) "
    "SELECT i % 1000 + 1, i % 7, 'Entry ' || i, 0, datetime('2024-03-02 09:00:00', '-' || i || ' minutes'), "
    "datetime('2024-03-02 09:00:00', '-' || i || ' minutes', '+' || (i % 3) || ' seconds'), "
    "datetime('2024-03-02 09:00:00', '-' || i || ' minutes'), 0, 1, 0, 0 FROM n");

/// The process's resident memory now and at its peak, in MB (/proc/self/status).
double memoryMb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

/// Starts the peak over from the memory resident now.
void resetPeakMemory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

class ListsFixture {
public:
    static ListsFixture& instance() {
        static ListsFixture fixture;
        return fixture;
    }
    Form1& window() { return *gForm1; }

    /// The table holds `rows` occurrence rows (written anew when it holds another number).
    void holdRows(const QString& table, int rows) {
        int& held = table == QStringLiteral("TasksLog") ? historyRows_ : dueRows_;
        if (held == rows) return;
        gDatabase.Execute(QStringLiteral("DELETE FROM ") + table);
        gDatabase.Execute(kFillOccurrences.arg(table), {qint32(rows)});
        held = rows;
    }

private:
    ListsFixture() : documents_(kNow) {
        {
            dao::TransactionGuard transaction(gWorkspace);
            gDatabase.Execute(benchsupport::kFillEditorTasks, {qint32(kTasks), kEventTime, kLastFired});
            transaction.commit();
        }
        gNotConnected = gReadOnly = gDatabaseReadOnly = gAccessReadOnly = false;
        gStartupTime = kNow.toMinute();
        gPreviousRunTime = gStartupTime;
        gHistoryShowMode = mainwindow::hfToday;
        gEnableSound = false;
        mLanguageEng::lngEng();
        registry::install<mainwindow::ReminderHandling>(handler_);
        gForm1 = new Form1;  // released by main, before the application object
        gForm1->resize(900, 600);
        gForm1->Load();
        gForm1->tmrCheck.stop();
        gForm1->show();
    }

    benchsupport::BenchDocuments documents_;
    std::shared_ptr<reminders::ReminderHandler> handler_ = std::make_shared<reminders::ReminderHandler>();
    int historyRows_ = 0;
    int dueRows_ = 0;
};

/// Draws what the list shows, as the window does once the fill returns.
void draw(const controls::ReportList& list) { benchmark::DoNotOptimize(list.view()->viewport()->grab()); }

/// What the window does once a command has run, until it has drawn itself: the events the
/// command left (the list's layout of its rows among them), then the whole window painted.
void settleAndPaint(Form1& window) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    window.repaint();
}

void BM_ShowAllHistory(benchmark::State& state) {
    ListsFixture& fixture = ListsFixture::instance();
    Form1& window = fixture.window();
    fixture.holdRows(QStringLiteral("TasksLog"), int(state.range(0)));
    window.TabControl1->setCurrentIndex(3);
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.executeCommand(mainwindow::cmd::kLogFilterFirst);  // today
        settleAndPaint(window);
        mainwindow::ReleaseIdleMemory();
        resetPeakMemory();
        state.ResumeTiming();
        // The click on "Show All" in the history's menu: the command, then the window as it
        // answers again, laid out and painted.
        window.executeCommand(mainwindow::cmd::kLogFilterLast);
        settleAndPaint(window);
        state.PauseTiming();
        peak = std::max(peak, memoryMb("VmHWM:"));
        state.ResumeTiming();
    }
    if (benchsupport::ErrorReportWritten()) state.SkipWithError("the fill wrote an error report");
    state.counters["rows"] = window.repTasksLog->rowCount();
    state.counters["peak_MB"] = peak;
    state.counters["resident_MB"] = memoryMb("VmRSS:");
    window.TasksShowLog(mainwindow::hfToday);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ShowAllHistory)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
    ->Iterations(benchsupport::iterations(3));

void BM_HistoryFilter(benchmark::State& state) {
    ListsFixture& fixture = ListsFixture::instance();
    Form1& window = fixture.window();
    fixture.holdRows(QStringLiteral("TasksLog"), int(state.range(0)));
    window.TasksShowLog(mainwindow::hfAll);
    const double shownMb = memoryMb("VmRSS:");
    const QString name = window.repTasksLog->objectName();
    int typed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.ShowAllRecords(name);
        // A text not filtered for before ("entry 99", "entry 98", ...): the list keeps what
        // the last one matched.
        window.fdSearch->setText(QStringLiteral("entry %1").arg(99 - typed++ % 90));
        state.ResumeTiming();
        window.AddFilter(name);
        draw(*window.repTasksLog);
    }
    if (benchsupport::ErrorReportWritten()) state.SkipWithError("the filter wrote an error report");
    state.counters["rows"] = window.repTasksLog->rowCount();
    state.counters["shown_MB"] = shownMb;
    state.counters["filtered_MB"] = memoryMb("VmRSS:");
    window.ShowAllRecords(name);
    window.TasksShowLog(mainwindow::hfToday);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_HistoryFilter)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(benchsupport::iterations(3));

void BM_HistoryFindNext(benchmark::State& state) {
    ListsFixture& fixture = ListsFixture::instance();
    Form1& window = fixture.window();
    fixture.holdRows(QStringLiteral("TasksLog"), int(state.range(0)));
    window.TasksShowLog(mainwindow::hfAll);
    const QString name = window.repTasksLog->objectName();
    const bool first = state.range(1) == 0;
    window.fdSearch->setText(QStringLiteral("entry 99"));
    if (!first) window.SearchDown(name);
    int typed = 0;
    for (auto _ : state) {
        if (first) {
            // A text not looked for before: "entry 99", "entry 98", ...
            state.PauseTiming();
            window.fdSearch->setText(QStringLiteral("entry %1").arg(99 - typed++ % 90));
            state.ResumeTiming();
        }
        window.SearchDown(name);
        draw(*window.repTasksLog);
    }
    if (benchsupport::ErrorReportWritten()) state.SkipWithError("the find wrote an error report");
    const QList<int> selected = window.repTasksLog->selectedRows();
    state.counters["found_row"] = selected.isEmpty() ? -1 : selected.first();
    window.TasksShowLog(mainwindow::hfToday);
}
BENCHMARK(BM_HistoryFindNext)->ArgsProduct({{1000000}, {0, 1}})->Unit(benchmark::kMillisecond)
    ->Iterations(benchsupport::iterations(3));

/// A whole pass over the due reminders: its slices one after the other, as the turns of the
/// event loop run them (each turn's wait is the window's; their sum is what a pass costs).
void wholePass() {
    reminders::ReminderHandler& handler = *reminders::ReminderHandler::installed();
    handler.UpdatePopups();
    while (handler.passUnderWay()) handler.goOn();
}

/// The due list of `rows` open reminders, filled, with its first pass run.
void fillDueList(ListsFixture& fixture, int rows) {
    fixture.holdRows(QStringLiteral("TasksShow"), rows);
    mainwindow::reminderHandling().CloseAllReminders();
    fixture.window().UpdateTasksShowAndLogList(false);
    wholePass();
}

/// Owed occurrences of the tasks, one a minute back from the day before, in place of due rows.
void oweReminders(int count) {
    storage::OwedFacts& facts = storage::owedFacts();
    const storage::OwedFacts::WritesTogether oneWrite(&facts);
    for (int i = 1; i <= count; ++i) {
        storage::OwedFact fact;
        fact.identity = storage::ConnectedOwedFactsKey();
        fact.taskId = i % kTasks + 1;
        fact.eventTime = fact.executedTime = vb::DateAdd(vb::Interval::Minute, -i, vb::DateTimeSerial(2024, 3, 2, 9, 0, 0));
        facts.add(fact);
    }
}

void BM_ReminderPass(benchmark::State& state) {
    ListsFixture& fixture = ListsFixture::instance();
    const int rows = int(state.range(0));
    const bool owed = state.range(1) != 0;
    // Facts of their own for this benchmark, in memory.
    const registry::Scoped<storage::OwedFacts> factsOfItsOwn{std::make_shared<storage::OwedFacts>()};
    if (owed) oweReminders(rows);
    fillDueList(fixture, owed ? 0 : rows);
    for (auto _ : state) wholePass();
    if (benchsupport::ErrorReportWritten()) state.SkipWithError("the pass wrote an error report");
    state.counters["due"] = fixture.window().repTasksShow->rowCount();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReminderPass)->ArgsProduct({{1000, 10000, 50000}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_MinutePass(benchmark::State& state) {
    ListsFixture& fixture = ListsFixture::instance();
    fillDueList(fixture, int(state.range(0)));
    auto& clock = dynamic_cast<testsupport::ManualClock&>(*registry::find<vb::Clock>());
    // The first look a minute on claims every row it lists (once per row, as the first pass
    // after a start does): measured are the minutes after it.
    clock.advanceSeconds(60);
    wholePass();
    for (auto _ : state) {
        state.PauseTiming();
        clock.advanceSeconds(60);
        state.ResumeTiming();
        wholePass();
    }
    if (benchsupport::ErrorReportWritten()) state.SkipWithError("the pass wrote an error report");
    state.counters["due"] = fixture.window().repTasksShow->rowCount();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MinutePass)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)
    ->Iterations(benchsupport::iterations(5));

void BM_DueListFirstPass(benchmark::State& state) {
    ListsFixture& fixture = ListsFixture::instance();
    fixture.holdRows(QStringLiteral("TasksShow"), int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        mainwindow::reminderHandling().CloseAllReminders();
        state.ResumeTiming();
        fillDueList(fixture, int(state.range(0)));
        draw(*fixture.window().repTasksShow);
    }
    if (benchsupport::ErrorReportWritten()) state.SkipWithError("the pass wrote an error report");
    state.counters["due"] = fixture.window().repTasksShow->rowCount();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DueListFirstPass)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)
    ->Iterations(benchsupport::iterations(3));

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::RunWindowBenchmarks(argc, argv, [] {
        mainwindow::reminderHandling().CloseAllReminders();
        delete gForm1;
        gForm1 = nullptr;
        storage::closeConnection();
        os::services().reset();
    });
}
