// Speed of the next-occurrence searches and of the start-up catch-up.
//   BM_NextFive/<kind>: the next five reminders of one schedule (goal: under 50 µs).
//   BM_CatchUp/<tasks>/<year offline>: the start-up catch-up over 10,000 and 100,000 active
//   tasks, on a fresh task database each time (goal: after a year offline, 10,000 tasks under
//   500 ms; 100,000 tasks at most 12 times 10,000).

#include "bench/BenchTasks.h"
#include "bench/BriefRun.h"
#include "tests/support/ManualClock.h"
#include "core/ProgramState.h"
#include "runtime/dao/Recordset.h"
#include "runtime/dao/TransactionGuard.h"
#include "runtime/vb/Clock.h"
#include "runtime/vb/Variant.h"
#include "scheduler/mCheckTasksMissed.h"
#include "scheduler/mCheckTasksNext.h"
#include "storage/StorageState.h"
#include "storage/mAccessCreate.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <memory>
#include <stdexcept>

namespace {

using mCheckTasks::RepeatKind;
using vb::VbDate;

mCheckTasks::RepeatingSchedule scheduleOf(RepeatKind kind) {
    mCheckTasks::RepeatingSchedule s;
    s.kind = kind;
    s.start = vb::DateSerial(2020, 3, 15);
    s.hours = 9;
    s.minutes = 30;
    s.interval = 2;
    switch (kind) {
    case RepeatKind::Hourly: s.line = {0, 15, 30, 45}; break;
    case RepeatKind::Daily: s.line = {8, 12, 18}; break;
    case RepeatKind::Weekly: s.line = {2, 4, 6}; break;
    case RepeatKind::MonthlyOnDays: s.line = {15, 31}; break;
    case RepeatKind::MonthlyNthWeekday: s.line = {6}; s.day = 4; break;
    case RepeatKind::Yearly: s.line = {2, 8}; s.day = 29; break;
    }
    s.before = true;
    s.beforeType = 4;  // a lead in months: the most work per search
    s.beforeValue = 1;
    return s;
}

void BM_NextFive(benchmark::State& state) {
    const auto s = scheduleOf(static_cast<RepeatKind>(state.range(0)));
    const VbDate from = vb::DateTimeSerial(2024, 1, 30, 10, 17, 0);
    for (auto _ : state) benchmark::DoNotOptimize(mCheckTasks::NextReminders(s, from, 5));
}
BENCHMARK(BM_NextFive)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

/// A fresh task database of `count` active tasks of every kind (repeating with a lead in every
/// unit, and one-time ones whose event falls 100 to 127 days after, beyond the longest lead)
/// that last fired at `lastFired`.
class TaskFile {
public:
    TaskFile(int count, VbDate lastFired) {
        if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
        const QString path = dir_.filePath(QStringLiteral("bench.qlby"));
        if (mAccess::CreateDB(path, false) != 1) throw std::runtime_error("the task database was not created");
        {
            dao::TransactionGuard fill(gWorkspace);
            gDatabase.Execute(kFillSql, {qint32(count), lastFired});
            fill.commit();
        }
        benchsupport::ConnectAsTheProgram(path);
    }
    ~TaskFile() { storage::closeConnection(); }
    TaskFile(const TaskFile&) = delete;
    TaskFile& operator=(const TaskFile&) = delete;

private:
    // Type i % 6 (5: one-time); Line as the kind keeps it; Time, Minutes and Day spread.
    static inline const QString kFillSql = QStringLiteral(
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
        "'benchmark task' FROM n");
    QTemporaryDir dir_;
};

/// The catch-up at a start, over `tasks` active tasks: with range 1 after a year offline (an
/// occurrence of every task missed and recorded), with range 0 right after the last check
/// (every task searched, only the reminders due before their event in months recorded). The
/// database is made anew for each run. Goal: the figure at 100,000 tasks at most 12 times the
/// one at 10,000.
void BM_CatchUp(benchmark::State& state) {
    const int tasks = int(state.range(0));
    const bool yearOffline = state.range(1) != 0;
    const VbDate startup = vb::DateTimeSerial(2025, 3, 1, 8, 0);
    auto clock = std::make_shared<testsupport::ManualClock>(startup);
    const registry::Scoped<vb::Clock> installed{clock};
    gStartupTime = startup;
    const VbDate lastFired = yearOffline ? vb::DateAdd(vb::Interval::Day, -365, startup) : startup;
    const mCheckTasks::CatchUpSettings settings;
    qint64 recorded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<TaskFile>(tasks, lastFired);
        state.ResumeTiming();
        mCheckTasks::CheckMissedTasks(gWorkspace, gDatabase, settings);
        state.PauseTiming();
        dao::Recordset count = gDatabase.OpenRecordset(QStringLiteral("SELECT count(*) FROM TasksLog"), dao::dbOpenSnapshot);
        recorded = count.Fields(0).Value().toLong();
        count.Close();
        db.reset();
        state.ResumeTiming();
    }
    state.counters["recorded"] = double(recorded);
}
BENCHMARK(BM_CatchUp)->ArgsProduct({{10000, 100000}, {0, 1}})->Iterations(benchsupport::iterations(3))->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunWithEventLoop(argc, argv); }
