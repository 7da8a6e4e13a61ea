// Speed of the minute check over the active tasks. Goals (CPU time): nothing due, 1,000 tasks
// under 0.1 ms, 10,000 under 0.5 ms, 100,000 under 5 ms without a storm of page faults; 1 % due,
// 1,000 tasks under 1 ms, and at 10,000 and 100,000 tasks at most 1.5 times BM_TheSameWrites of
// the same size: such a pass costs what writing its recordings costs (a page of the task table
// and of its schedules' index per recorded task, in the journal and in the file), which SQLite
// itself takes for those writes alone, and whether an occurrence is recorded already adds one
// index lookup per due occurrence, whatever the size of the history (which grows by the
// recordings of every iteration); the schedules kept between passes under 300 bytes per task.
//   BM_TheSameWrites/<tasks>/<due per mille>: the writes of such a pass alone, the measure for
//   the passes with tasks due.
//   BM_CheckPass/<tasks>/<due per mille>: one pass on a task database of mixed kinds, for a
//   new minute each time, after a first pass that read the schedules; 0 ‰ has nothing due,
//   10 ‰ (1 %) has that share of tasks due in every minute, each recording a due reminder (held
//   by the recording copy) and a history row; a third argument 1 runs without the commit's syncs. Counters: the kept schedules' bytes per task, the resident memory the first
//   pass added per task, minor page faults per pass.
//   BM_ReadKeptSchedules/<tasks>: the first pass after a start, which reads every active task.
//   BM_PassAfterEdit/<tasks>: the pass after the program changed one task row (as the task
//   editor saves it). Goal for both: the figure at 100,000 tasks at most 10 times the one at
//   10,000.

#include "bench/BenchTasks.h"
#include "bench/BriefRun.h"
#include "tests/support/ManualClock.h"
#include "core/ProgramState.h"
#include "runtime/dao/Recordset.h"
#include "runtime/dao/TransactionGuard.h"
#include "runtime/vb/Clock.h"
#include "runtime/vb/Variant.h"
#include "scheduler/KeptSchedules.h"
#include "scheduler/mCheckTasksFire.h"
#include "storage/StorageState.h"
#include "storage/mAccessCreate.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using vb::Variant;
using vb::VbDate;

const VbDate kFirstCheck = vb::DateTimeSerial(2024, 5, 6, 9, 0, 0);

QString everyMinute() {
    QStringList minutes;
    for (int m = 0; m < 60; ++m) minutes.append(QString::number(m));
    return minutes.join(QLatin1Char('|'));
}

/// Writes the fields of task number `i`: a mix of all kinds, none due between 09:00 and 18:00
/// on 6 May 2024 unless `due`, saved the day before (a task without LastTime would get the
/// real clock's time when the file is connected, years after the benchmark's minutes).
void writeTask(dao::Recordset& rs, int i, bool due) {
    const VbDate start = vb::DateSerial(2024, 1, 1);
    const int kind = i % 7;
    rs[u"LastTime"] = Variant(vb::DateSerial(2024, 5, 5));
    rs[u"Type"] = Variant(qint16(kind == 6 ? 5 : kind));
    rs[u"Interval"] = Variant(qint16(1 + i % 3));
    rs[u"StartTime"] = Variant(start);
    rs[u"PlannedOptions"] = Variant(qint16(i % 4 == 0 ? 1 : 0));
    rs[u"BeforeType"] = Variant(qint16(i % 5));
    rs[u"BeforeValue"] = Variant(qint16(1 + i % 2));
    rs[u"Note"] = Variant(QStringLiteral("Reminder number %1").arg(i));
    rs[u"Time"] = Variant(vb::TimeSerial(21, 30, 0));
    if (due) {
        rs[u"Type"] = Variant(qint16(0));
        rs[u"Interval"] = Variant(qint16(1));
        rs[u"PlannedOptions"] = Variant(qint16(0));
        rs[u"Line"] = Variant(everyMinute());
        return;
    }
    switch (kind) {
    case 0: rs[u"Line"] = Variant(QStringLiteral("0|30")); rs[u"EndTime"] = Variant(vb::DateSerial(2023, 1, 1)); break;
    case 1: rs[u"Line"] = Variant(QStringLiteral("6|21")); rs[u"Minutes"] = Variant(qint16(45)); break;
    case 2: rs[u"Line"] = Variant(QStringLiteral("1|3|5")); break;
    case 3: rs[u"Line"] = Variant(QStringLiteral("15|31")); break;
    case 4: rs[u"Line"] = Variant(QStringLiteral("2|8")); rs[u"Day"] = Variant(qint16(29)); break;
    case 5:
        rs[u"Line"] = Variant(QStringLiteral("6"));
        rs[u"Day"] = Variant(qint16(4));
        rs[u"Type"] = Variant(qint16(3));
        break;
    default: rs[u"Time"] = Variant(vb::DateTimeSerial(2030, 1, 1, 9, 0, 0)); break;
    }
}

/// A task database with `count` active tasks, `duePerMille` of them due in every minute.
class TaskFile {
public:
    TaskFile(int count, int duePerMille) {
        if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
        const QString path = dir_.filePath(QStringLiteral("bench.qlby"));
        if (mAccess::CreateDB(path, false) != 1) throw std::runtime_error("no task database");
        {
            dao::TransactionGuard transaction(gWorkspace);
            dao::Recordset rs = gDatabase.OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID = 0"));
            const int dueEvery = duePerMille > 0 ? 1000 / duePerMille : 0;
            for (int i = 0; i < count; ++i) {
                rs.AddNew();
                writeTask(rs, i, dueEvery > 0 && i % dueEvery == 0);
                rs.Update();
            }
            rs.Close();
            transaction.commit();
        }
        benchsupport::ConnectAsTheProgram(path);
    }
    ~TaskFile() { storage::closeConnection(); }
    TaskFile(const TaskFile&) = delete;
    TaskFile& operator=(const TaskFile&) = delete;

private:
    QTemporaryDir dir_;
};

/// Resident memory of the process in bytes.
qint64 residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * ::sysconf(_SC_PAGESIZE) : 0;
}

qint64 minorFaults() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

/// The check passes of the program's task database from kFirstCheck on, the clock standing a
/// few seconds into each minute as at a scheduler tick.
class MinutePasses {
public:
    MinutePasses() { gCheckTime = kFirstCheck; }

    /// The pass of the minute gCheckTime, which then moves on to the next minute.
    void passAndMoveOn() {
        pass();
        gCheckTime = VbDate::fromSerialSeconds(gCheckTime.serialSeconds() + 60);
    }
    /// The pass of the minute gCheckTime again.
    void pass() {
        clock_->set(VbDate::fromSerialSeconds(gCheckTime.serialSeconds() + 5));
        mCheckTasks::CheckAllTasks(gWorkspace, gDatabase, nullptr, false);
    }

private:
    std::shared_ptr<testsupport::ManualClock> clock_ = std::make_shared<testsupport::ManualClock>(kFirstCheck);
    registry::Scoped<vb::Clock> installed_{clock_};
};

void BM_CheckPass(benchmark::State& state) {
    const int tasks = int(state.range(0));
    const TaskFile file(tasks, int(state.range(1)));
    // The third argument 1: without the commit's syncs, to tell the pass's own work from them.
    if (state.range(2) != 0) gDatabase.Execute(QStringLiteral("PRAGMA synchronous = OFF"));
    MinutePasses passes;
    // The first pass reads every active task once, as at the program's start; the passes of
    // the following minutes are what is measured.
    mCheckTasks::ForgetKeptSchedules();
    const qint64 before = residentBytes();
    passes.passAndMoveOn();
    const qint64 kept = residentBytes() - before;
    const qint64 faults = minorFaults();
    for (auto _ : state) passes.passAndMoveOn();
    state.counters["kept_bytes_per_task"] = double(scheduler::passSchedules().keptCount()) * 16.0 / tasks;
    state.counters["rss_growth_per_task"] = double(kept) / tasks;
    state.counters["page_faults_per_pass"] =
        benchmark::Counter(double(minorFaults() - faults), benchmark::Counter::kAvgIterations);
    state.SetComplexityN(state.range(0));
}
// 500 passes: the minutes from 09:00 to 17:19, in which only the tasks written as due come due.
BENCHMARK(BM_CheckPass)
    ->ArgsProduct({{1000, 10000}, {0, 10}, {0}})
    ->Args({100000, 0, 0})
    ->Args({100000, 10, 0})
    ->Args({1000, 10, 1})
    ->Args({10000, 10, 1})
    ->Iterations(benchsupport::iterations(500))
    ->Unit(benchmark::kMillisecond);

/// What SQLite itself takes for the writes of a pass with tasks due: for each due task (those
/// TaskFile writes as due), its LastTime set and its row copied into the due list and the
/// history, in one transaction committed as the program commits (the same journal mode and
/// syncs), and nothing else: no search, no lookup, no savepoint.
void BM_TheSameWrites(benchmark::State& state) {
    const TaskFile file(int(state.range(0)), int(state.range(1)));
    std::vector<qint32> due;
    dao::Recordset rows = gDatabase.OpenRecordset(QStringLiteral("SELECT ID FROM Tasks WHERE Type = 0 AND Line = ?"),
                                                  dao::dbOpenSnapshot, {Variant(everyMinute())});
    for (; !rows.Eof(); rows.MoveNext()) due.push_back(rows.Fields(0).Value().toLong());
    rows.Close();
    const QString copy = QStringLiteral(
        "INSERT INTO %1 (TaskID, Type, Line, Minutes, Time, Day, Note, EventTime, ExecutedTime, Missed, "
        "PlannedOptions, BeforeType, BeforeValue, Interval, StartTime, EndTime) "
        "SELECT ID, Type, Line, Minutes, Time, Day, Note, ?, ?, 0, PlannedOptions, BeforeType, BeforeValue, "
        "Interval, StartTime, EndTime FROM Tasks WHERE ID = ?");
    const QString toShow = copy.arg(QStringLiteral("TasksShow"));
    const QString toLog = copy.arg(QStringLiteral("TasksLog"));
    const QString markFired = QStringLiteral("UPDATE Tasks SET LastTime = ? WHERE ID = ?");
    const QString hold = QStringLiteral("INSERT OR REPLACE INTO DueClaims (ID, Holder, Claimed) VALUES (?, ?, ?)");
    const Variant holder(QStringLiteral("machine|boot|pid:[1]|1|1"));
    VbDate minute = kFirstCheck;
    for (auto _ : state) {
        dao::TransactionGuard transaction(gWorkspace);
        for (const qint32 id : due) {
            gDatabase.Execute(markFired, {Variant(minute), Variant(id)});
            gDatabase.Execute(toShow, {Variant(minute), Variant(minute), Variant(id)});
            gDatabase.Execute(hold, {Variant(qint32(gDatabase.LastInsertedID())), holder, Variant(minute)});
            gDatabase.Execute(toLog, {Variant(minute), Variant(minute), Variant(id)});
        }
        transaction.commit();
        minute = VbDate::fromSerialSeconds(minute.serialSeconds() + 60);
    }
    state.counters["due"] = double(due.size());
}
BENCHMARK(BM_TheSameWrites)
    ->Args({10000, 10})
    ->Args({100000, 10})
    ->Iterations(benchsupport::iterations(500))
    ->Unit(benchmark::kMillisecond);

/// The first pass after a start: every active task is read and its earliest due minute worked
/// out. A pass before the measured ones ends the tasks whose schedule has passed.
void BM_ReadKeptSchedules(benchmark::State& state) {
    const TaskFile file(int(state.range(0)), 0);
    MinutePasses passes;
    passes.pass();
    const qint64 faults = minorFaults();
    for (auto _ : state) {
        mCheckTasks::ForgetKeptSchedules();
        passes.pass();
    }
    state.counters["page_faults_per_pass"] =
        benchmark::Counter(double(minorFaults() - faults), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ReadKeptSchedules)->Arg(10000)->Arg(100000)->Iterations(benchsupport::iterations(10))->Unit(benchmark::kMillisecond);

/// Changes task `id` through the program's connection as the task editor's save does: in a
/// transaction, through an updatable recordset, LastTime set to the minute of the save. Its
/// schedule stays, so that nothing comes due.
void editTask(qint32 id, VbDate now) {
    dao::TransactionGuard transaction(gWorkspace);
    dao::Recordset rs = gDatabase.OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID = ?"), {Variant(id)});
    rs.Edit();
    rs[u"Note"] = Variant(QStringLiteral("Edited reminder %1").arg(id));
    rs[u"LastTime"] = Variant(now.toMinute());
    rs.Update();
    rs.Close();
    transaction.commit();
}

void BM_PassAfterEdit(benchmark::State& state) {
    const int tasks = int(state.range(0));
    const TaskFile file(tasks, 0);
    MinutePasses passes;
    mCheckTasks::ForgetKeptSchedules();
    passes.passAndMoveOn();  // reads the schedules, and ends (deletes) the tasks whose schedule has passed
    std::vector<qint32> ids;
    dao::Recordset rows = gDatabase.OpenRecordset(QStringLiteral("SELECT ID FROM Tasks"), dao::dbOpenSnapshot);
    for (; !rows.Eof(); rows.MoveNext()) ids.push_back(rows.Fields(0).Value().toLong());
    rows.Close();
    size_t edited = 0;
    for (auto _ : state) {
        state.PauseTiming();
        editTask(ids[edited++ * 7919 % ids.size()], gCheckTime);
        state.ResumeTiming();
        passes.passAndMoveOn();
    }
}
BENCHMARK(BM_PassAfterEdit)->Arg(10000)->Arg(100000)->Iterations(benchsupport::iterations(50))->Unit(benchmark::kMillisecond);

}  // namespace


int main(int argc, char** argv) { return benchsupport::RunWithEventLoop(argc, argv); }
