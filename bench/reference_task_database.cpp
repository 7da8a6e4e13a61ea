// What SQLite alone takes for the statements of the program's catch-up, recording pass, history
// fill and history filter, on a task database of the same layout and rows: the same statements,
// in the same order and transactions, with the same PRAGMAs, through nothing but libsqlite3 (no
// code of the program). scripts/bench prints each beside the program's benchmark of the same
// name and arguments (BM_Reference_<Name> beside BM_<Name>): the program's own work is the
// difference, and a ratio that grows is a regression of the program's.
//
// The statement journal is SQLite's own, in memory (the work here stays far below the 8 MiB
// set): SQLite at its best for these statements. Values the program computes (the occurrences a
// search finds, the process's name) are stand-ins of the same form.
//   BM_Reference_CatchUp/<tasks>/1: bench_scheduler_next's catch-up after a year offline, one
//   occurrence of every task recorded, in stretches of 256 tasks under a savepoint.
//   BM_Reference_CheckPass/<tasks>/<due per mille>/<no syncs>: bench_scheduler_due's minute
//   pass, which records the due tasks, one transaction per minute.
//   BM_Reference_ShowAllHistory/<rows>: the history's rows read for "Show All" (bench_lists).
//   BM_Reference_HistoryFilter/<rows>: the previews the search bar's filter reads (bench_lists).

#include "bench/BriefRun.h"
#include "bench/ReferenceSqlite.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using reference::Statement;

const char* const kActiveSchedules =
    "SELECT ID, Type, Line, Minutes, Time, Day, PlannedOptions, BeforeType, BeforeValue, SpecifiedTime, Interval, "
    "StartTime, EndTime, LastTime FROM Tasks WHERE Active <> 0";
// A process's name, as the program writes a holder.
const char* const kHolder = "0123456789abcdef0123456789abcdef|01234567-89ab-cdef-0123-456789abcdef|pid:[4026531836]|4242|123456";

/// A task database of the program's layout in a folder of its own, connected as the program
/// connects it.
class TaskDatabase {
public:
    TaskDatabase() {
        connection_.exec(reference::kProgramCacheSql);
        reference::createTaskDatabase(connection_);
    }

    void exec(const std::string& sql) const { connection_.exec(sql); }
    sqlite3* get() const { return connection_.handle(); }

private:
    reference::Folder folder_;
    reference::Connection connection_{folder_.file("bench.qlby"), true};
};

/// A date as the program stores it.
std::string stored(int year, int month, int day, int hour, int minute, int second = 0) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return text;
}

// --- the catch-up ---------------------------------------------------------------------------

// bench_scheduler_next's tasks: every kind, each last fired a year before the start.
const char* const kCatchUpTasks =
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?1) "
    "INSERT INTO Tasks (Type, Line, Minutes, Time, Day, Interval, StartTime, PlannedOptions, BeforeType, "
    "BeforeValue, LastTime, Active, Note) "
    "SELECT i % 6, CASE i % 6 WHEN 0 THEN '0|15|30|45' WHEN 1 THEN '8|20' WHEN 2 THEN '2|4|6' "
    "WHEN 3 THEN '1|15|31' WHEN 4 THEN '2|6|11' ELSE NULL END, "
    "CASE WHEN i % 6 = 5 THEN NULL ELSE i % 60 END, "
    "CASE WHEN i % 6 = 5 THEN datetime(?2, '+' || (100 + i % 28) || ' days') "
    "ELSE printf('2023-01-%02d %02d:%02d:00', 1 + i % 28, i % 24, i % 60) END, "
    "CASE WHEN i % 6 = 4 THEN 1 + i % 31 ELSE NULL END, 1 + i % 3, "
    "CASE WHEN i % 6 = 5 THEN NULL ELSE '2020-01-01 00:00:00' END, i % 2, i % 5, 1 + i % 3, ?2, 1, "
    "'benchmark task' FROM n";
constexpr int kTasksPerStretch = 256;

void BM_Reference_CatchUp(benchmark::State& state) {
    const int tasks = int(state.range(0));
    const std::string startup = stored(2025, 3, 1, 8, 0);
    const std::string lastFired = stored(2024, 3, 1, 8, 0);
    for (auto _ : state) {
        state.PauseTiming();
        auto file = std::make_unique<TaskDatabase>();
        sqlite3* db = file->get();
        {
            Statement fill(db, kCatchUpTasks);
            fill.integer(1, tasks).text(2, lastFired).run();
        }
        Statement anyActive(db, "SELECT ID FROM Tasks WHERE Active <> 0 LIMIT 1");
        Statement schedules(db, kActiveSchedules);
        reference::Recording recording(db, kHolder);
        state.ResumeTiming();
        anyActive.run();
        file->exec("BEGIN IMMEDIATE");
        // Every task's schedule read; each has an occurrence missed, which is not recorded yet:
        // looked for as the row is read.
        std::vector<long long> found;
        std::vector<std::string> events;
        while (schedules.step()) {
            const long long id = sqlite3_column_int64(schedules.get(), 0);
            for (int column = 1; column < sqlite3_column_count(schedules.get()); ++column)
                benchmark::DoNotOptimize(sqlite3_column_text(schedules.get(), column));
            // A minute of the year offline, spread as the tasks' schedules spread them.
            events.push_back(stored(2024, 1 + int(id * 7 % 12), 1 + int(id % 28), int(id % 24), int(id % 60)));
            found.push_back(id);
            recording.recorded(id, events.back());
        }
        schedules.reset();
        for (size_t first = 0; first < found.size(); first += kTasksPerStretch) {
            file->exec("SAVEPOINT qb_level_2");
            for (size_t i = first; i < std::min(found.size(), first + kTasksPerStretch); ++i)
                recording.record(found[i], events[i], startup, events[i], true, found[i] % 6 == 0, startup);
            file->exec("RELEASE qb_level_2");
        }
        file->exec("DELETE FROM Tasks WHERE Done <> 0");
        file->exec("COMMIT");
        state.PauseTiming();
        file.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Reference_CatchUp)
    ->ArgsProduct({{10000, 100000}, {1}})
    ->Iterations(benchsupport::iterations(3))
    ->Unit(benchmark::kMillisecond);

// --- the recording pass ---------------------------------------------------------------------

/// bench_scheduler_due's task `i`: a mix of all kinds, none due in the benchmark's minutes
/// unless `due` (an hourly task of every minute).
void addPassTask(Statement& add, int i, bool due) {
    static const std::string everyMinute = [] {
        std::string minutes = "0";
        for (int m = 1; m < 60; ++m) minutes.append("|").append(std::to_string(m));
        return minutes;
    }();
    const int kind = i % 7;
    int type = kind == 6 ? 5 : kind, interval = 1 + i % 3, planned = i % 4 == 0 ? 1 : 0;
    const char* line = nullptr;
    const char* time = "1899-12-30 21:30:00";
    const char* end = nullptr;
    int minutes = -1, day = -1;
    if (due) {
        type = 0, interval = 1, planned = 0, line = everyMinute.c_str();
    } else {
        switch (kind) {
        case 0: line = "0|30", end = "2023-01-01 00:00:00"; break;
        case 1: line = "6|21", minutes = 45; break;
        case 2: line = "1|3|5"; break;
        case 3: line = "15|31"; break;
        case 4: line = "2|8", day = 29; break;
        case 5: line = "6", day = 4, type = 3; break;
        default: time = "2030-01-01 09:00:00"; break;
        }
    }
    const std::string note = "Reminder number " + std::to_string(i);
    add.text(1, "2024-05-05 00:00:00").integer(2, type).integer(3, interval).text(4, "2024-01-01 00:00:00");
    add.integer(5, planned).integer(6, i % 5).integer(7, 1 + i % 2).text(8, note).text(9, time);
    if (line == nullptr) add.null(10);
    else add.text(10, line);
    if (end == nullptr) add.null(11);
    else add.text(11, end);
    if (minutes < 0) add.null(12);
    else add.integer(12, minutes);
    if (day < 0) add.null(13);
    else add.integer(13, day);
    add.run();
}

void BM_Reference_CheckPass(benchmark::State& state) {
    const int tasks = int(state.range(0));
    const int dueEvery = state.range(1) > 0 ? int(1000 / state.range(1)) : 0;
    TaskDatabase file;
    sqlite3* db = file.get();
    {
        file.exec("BEGIN");
        Statement add(db, "INSERT INTO Tasks (LastTime, Type, Interval, StartTime, PlannedOptions, BeforeType, "
                          "BeforeValue, Note, Time, Line, EndTime, Minutes, Day) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < tasks; ++i) addPassTask(add, i, dueEvery > 0 && i % dueEvery == 0);
        file.exec("COMMIT");
    }
    if (state.range(2) != 0) file.exec("PRAGMA synchronous = OFF");
    std::vector<long long> due;
    for (int i = 0; dueEvery > 0 && i < tasks; i += dueEvery) due.push_back(i + 1);
    Statement version(db, "PRAGMA data_version");
    reference::Recording recording(db, kHolder);
    // 500 minutes from 09:00 on 6 May 2024, as the benchmark's passes.
    int minute = 9 * 60;
    for (auto _ : state) {
        const std::string event = stored(2024, 5, 6, minute / 60, minute % 60);
        const std::string now = stored(2024, 5, 6, minute / 60, minute % 60, 5);
        // A minute with nothing due looks whether another program changed the file, and no more.
        version.run();
        ++minute;
        if (due.empty()) continue;
        file.exec("BEGIN IMMEDIATE");
        version.run();
        file.exec("SAVEPOINT qb_level_2");
        for (const long long id : due) {
            recording.recorded(id, event);
            recording.record(id, event, now, event, false, false, now);
        }
        file.exec("RELEASE qb_level_2");
        file.exec("COMMIT");
    }
}
BENCHMARK(BM_Reference_CheckPass)
    ->ArgsProduct({{1000, 10000}, {0, 10}, {0}})
    ->Args({100000, 0, 0})
    ->Args({100000, 10, 0})
    ->Args({1000, 10, 1})
    ->Args({10000, 10, 1})
    ->Iterations(benchsupport::iterations(500))
    ->Unit(benchmark::kMillisecond);

// --- the history ---------------------------------------------------------------------------

// bench_lists's 1,000 tasks as the editor stores them, and its history rows: message rows of the
// tasks, one a minute back from the day before.
const char* const kEditorTasks =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
    "INSERT INTO Tasks (Type, Line, Minutes, Time, Note, Done, Active, Created, PlannedOptions, AcionType, "
    "TaskObjectIsFile, TaskActionIsRun, TaskAskBeforeAction, EmailDefaultSettings, EmailAskBeforeAction, "
    "EmailPriority, EmailFormat, EmailAuthentication, SoundType, LastTime, Interval, StartTime) "
    "SELECT CASE WHEN i % 2 = 0 THEN 5 ELSE 1 END, CASE WHEN i % 2 = 0 THEN NULL ELSE '8|12|17' END, "
    "CASE WHEN i % 2 = 0 THEN NULL ELSE 30 END, CASE WHEN i % 2 = 0 THEN '2024-06-01 09:00:00' ELSE NULL END, "
    "'Task number ' || i, 0, 1, '2024-01-01 08:00:00', 0, 1, 1, 1, 0, 1, 0, 1, 0, 0, 0, '2024-03-03 09:05:00', 1, "
    "CASE WHEN i % 2 = 0 THEN NULL ELSE '2024-01-01 00:00:00' END FROM n";
const char* const kHistoryRows =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
    "INSERT INTO TasksLog (TaskID, Type, Note, Missed, EventTime, ExecutedTime, PlannedTime, PlannedOptions, "
    "AcionType, TaskActionIsRun, SoundType) "
    "SELECT i % 1000 + 1, i % 7, 'Entry ' || i, 0, datetime('2024-03-02 09:00:00', '-' || i || ' minutes'), "
    "datetime('2024-03-02 09:00:00', '-' || i || ' minutes', '+' || (i % 3) || ' seconds'), "
    "datetime('2024-03-02 09:00:00', '-' || i || ' minutes'), 0, 1, 0, 0 FROM n";

/// A task database with the history of `rows` rows, kept while the benchmarks of one size run.
TaskDatabase& historyOf(int rows) {
    static std::unique_ptr<TaskDatabase> file;
    static int held = -1;
    if (held != rows) {
        file = std::make_unique<TaskDatabase>();
        file->exec(kEditorTasks);
        Statement fill(file->get(), kHistoryRows);
        fill.integer(1, rows).run();
        held = rows;
    }
    return *file;
}

void BM_Reference_ShowAllHistory(benchmark::State& state) {
    TaskDatabase& file = historyOf(int(state.range(0)));
    Statement count(file.get(), "SELECT COUNT(*) FROM TasksLog");
    Statement rows(file.get(),
                   "SELECT ID, Type, Note, PlannedOptions, AcionType, TaskActionIsRun, TaskObjectPath, EmailSubject, "
                   "EmailMessage, SoundType, SoundPath, EventTime, ExecutedTime, PlannedTime FROM TasksLog");
    for (auto _ : state) {
        count.run();
        benchmark::DoNotOptimize(rows.run());
    }
}
BENCHMARK(BM_Reference_ShowAllHistory)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
    ->Iterations(benchsupport::iterations(3));

// The search bar's filter: each row's preview made by the database (the default sound bound
// to ?1), every row read.
const char* const kPreviews =
    "SELECT ID, CASE WHEN AcionType = 1 THEN coalesce(Note, '') WHEN AcionType = 2 THEN coalesce(TaskObjectPath, '') "
    "WHEN AcionType = 3 THEN CASE WHEN coalesce(length(EmailSubject), 0) = 0 THEN coalesce(EmailMessage, '') "
    "ELSE EmailSubject || char(13, 10) || coalesce(EmailMessage, '') END "
    "WHEN (AcionType IS NULL OR (typeof(AcionType) = 'integer' AND AcionType BETWEEN -32768 AND 32767)) THEN "
    "CASE WHEN SoundType = 1 THEN ?1 WHEN SoundType = 2 THEN coalesce(SoundPath, '') "
    "WHEN (SoundType IS NULL OR (typeof(SoundType) = 'integer' AND SoundType BETWEEN -32768 AND 32767)) THEN '' END "
    "END FROM TasksLog";

void BM_Reference_HistoryFilter(benchmark::State& state) {
    TaskDatabase& file = historyOf(int(state.range(0)));
    Statement previews(file.get(), kPreviews);
    for (auto _ : state) {
        previews.text(1, "/usr/share/quillaby/Sounds/sound_01.mp3");
        benchmark::DoNotOptimize(previews.run());
    }
}
BENCHMARK(BM_Reference_HistoryFilter)->Arg(1000000)->Unit(benchmark::kMillisecond)
    ->Iterations(benchsupport::iterations(3));

}  // namespace

int main(int argc, char** argv) {
    // Before the engine starts: statement journals in memory up to 8 MiB.
    sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, 8 * 1024 * 1024);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
