// Speed of the next-occurrence searches and of the start-up catch-up.
//   BM_NextFive/<kind>: the next five reminders of one schedule (goal: under 50 µs).
//   BM_CatchUp10000: the catch-up pass over 10,000 active tasks after a year offline, on a
//   fresh task database each time (goal: under 500 ms).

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

/// A fresh task database with 10,000 active repeating and one-time tasks that last fired a
/// year before the start-up minute.
class OfflineYear {
public:
    explicit OfflineYear(VbDate startup) {
        if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
        if (mAccess::CreateDB(dir_.filePath(QStringLiteral("bench.qlby")), false) != 1)
            throw std::runtime_error("the task database was not created");
        dao::TransactionGuard fill(gWorkspace);
        dao::Recordset rs = gDatabase.OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID = 0"));
        const VbDate last = vb::DateAdd(vb::Interval::Day, -365, startup);
        for (int i = 0; i < 10000; ++i) addTask(rs, i, last);
        rs.Close();
        fill.commit();
    }
    ~OfflineYear() { storage::closeConnection(); }
    OfflineYear(const OfflineYear&) = delete;
    OfflineYear& operator=(const OfflineYear&) = delete;

private:
    static void addTask(dao::Recordset& rs, int i, VbDate last) {
        const qint16 type = qint16(i % 6);
        rs.AddNew();
        rs.Fields(u"Type").setValue(type == 5 ? qint16(5) : type);
        rs.Fields(u"Line").setValue(QString::fromLatin1(lineOf(type)));
        rs.Fields(u"Minutes").setValue(qint16(i % 60));
        rs.Fields(u"Time").setValue(vb::DateTimeSerial(2023, 1, 1 + i % 28, i % 24, i % 60));
        if (type == 4) rs.Fields(u"Day").setValue(qint16(1 + i % 31));
        rs.Fields(u"Interval").setValue(qint16(1 + i % 3));
        rs.Fields(u"StartTime").setValue(vb::DateSerial(2020, 1, 1));
        rs.Fields(u"PlannedOptions").setValue(qint16(i % 2));
        rs.Fields(u"BeforeType").setValue(qint16(i % 5));
        rs.Fields(u"BeforeValue").setValue(qint16(1 + i % 3));
        rs.Fields(u"LastTime").setValue(last);
        rs.Fields(u"Active").setValue(true);
        rs.Fields(u"Note").setValue(QStringLiteral("benchmark task"));
        rs.Update();
    }
    static const char* lineOf(qint16 type) {
        switch (type) {
        case 0: return "0|15|30|45";
        case 1: return "8|20";
        case 2: return "2|4|6";
        case 3: return "1|15|31";
        case 4: return "2|6|11";
        default: return "";
        }
    }
    QTemporaryDir dir_;
};

/// The pass; with range 0 the missed occurrences add no rows (only LastTime changes), which
/// shows what the searches and the walk over the tasks cost apart from the appended rows.
void BM_CatchUp10000(benchmark::State& state) {
    const VbDate startup = vb::DateTimeSerial(2025, 3, 1, 8, 0);
    auto clock = std::make_shared<testsupport::ManualClock>(startup);
    const auto previous = registry::install<vb::Clock>(clock);
    gStartupTime = startup;
    mCheckTasks::CatchUpSettings settings;
    settings.checkSingleReminders = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<OfflineYear>(startup);
        state.ResumeTiming();
        mCheckTasks::CheckMissedTasks(gWorkspace, gDatabase, settings);
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    registry::install<vb::Clock>(previous);
}
BENCHMARK(BM_CatchUp10000)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
