// Speed of the owed facts (storage/OwedFacts.h) at 1,000, 10,000 and 50,000 facts (a month of a
// minutely task owed is about 44,000): what a fact costs must not grow with the facts owed.
//   BM_AddFacts/<facts>: a pass that owes that many occurrences (a catch-up while the file
//   cannot be written): each kept in memory and in the state folder's store, one transaction.
//   BM_AddOneMore/<facts>: the minute's pass that owes one more occurrence to a store that holds
//   that many: one row written, whatever the store holds.
//   BM_LookUpFacts/<facts>: each fact found by its occurrence (the check's "recorded already")
//   and by its number (the lists and the reminder handling).
//   BM_ReadStore/<facts>: the start's read of the store, each row checked (44,000: a month).
//   BM_RefreshAfterOneFact/<facts>: another copy of the program added one fact to a store that
//   holds that many: what a copy's look at the store costs then.
//   BM_RecordFacts/<facts>: the recording into the task database once it can be written (one
//   minutely task, every fact one of its occurrences): the history rows and due reminders
//   written in one transaction, and the facts removed from the store in another (all of them
//   in one slice).
//   BM_RecordFactsInSlices/<facts>: the same a slice at a time, as the program records them;
//   longest_slice_ms is the longest the program's thread is held at once (goal: 100 ms).
//   BM_RecordAnsweredFactsInSlices/<facts>: facts of reminders the user dismissed while the file
//   could not be written (3,000: what a spell of silent reminders leaves), recorded a slice at a
//   time as the program records them: each occurrence recorded and its due row acknowledged in
//   the slice's transaction, then the facts removed from the store; longest_slice_ms is the
//   window's longest wait, the time per iteration the total.
// bench/reference_owed_store.cpp measures SQLite's own cost of the same statements as
// BM_Reference_<name>.

#include "bench/BenchTasks.h"
#include "bench/BriefRun.h"
#include "tests/support/ManualClock.h"
#include "runtime/dao/Recordset.h"
#include "runtime/vb/Clock.h"
#include "scheduler/DueReminderEnd.h"
#include "scheduler/OwedRecording.h"
#include "storage/OwedFacts.h"
#include "storage/StorageState.h"
#include "storage/mAccessCreate.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

const vb::VbDate kFirst = vb::DateTimeSerial(2024, 5, 6, 9, 0, 0);
const QString kKey = QStringLiteral("6a0f3a52-2b8e-4d8a-9a51-0d6f3c2b9f10");

storage::OwedFact factOf(int n) {
    storage::OwedFact fact;
    fact.identity = kKey;
    fact.taskId = 1;
    fact.eventTime = vb::VbDate::fromSerialSeconds(kFirst.serialSeconds() + qint64(n) * 60);
    fact.executedTime = fact.eventTime;
    fact.path = QStringLiteral("/home/user/Documents/Quillaby/reminders.qlby");
    fact.file = QStringLiteral("2049:1234567");
    return fact;
}

/// A state folder whose store holds `count` facts.
class StateFolder {
public:
    explicit StateFolder(int count) {
        if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
        storage::OwedFacts facts(path());
        const storage::OwedFacts::WritesTogether oneWrite(&facts);
        for (int n = 0; n < count; ++n) facts.add(factOf(n));
    }
    QString path() const { return dir_.filePath(QStringLiteral("state")); }

private:
    QTemporaryDir dir_;
};

void BM_AddFacts(benchmark::State& state) {
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<StateFolder> folder(std::in_place, 0);
        std::optional<storage::OwedFacts> facts(std::in_place, folder->path());
        state.ResumeTiming();
        {
            const storage::OwedFacts::WritesTogether oneWrite(&*facts);
            for (int n = 0; n < count; ++n) facts->add(factOf(n));
        }
        if (!facts->isSaved()) state.SkipWithError("the store did not take the facts");
        state.PauseTiming();
        facts.reset();
        folder.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AddFacts)->Arg(1000)->Arg(10000)->Arg(50000)->Iterations(benchsupport::iterations(3))
    ->Unit(benchmark::kMillisecond);

void BM_AddOneMore(benchmark::State& state) {
    const int count = int(state.range(0));
    const StateFolder folder(count);
    storage::OwedFacts facts(folder.path());
    int n = count;
    for (auto _ : state) facts.add(factOf(n++));
}
BENCHMARK(BM_AddOneMore)->Arg(1000)->Arg(10000)->Arg(50000)->Iterations(benchsupport::iterations(100))
    ->Unit(benchmark::kMillisecond);

void BM_LookUpFacts(benchmark::State& state) {
    const int count = int(state.range(0));
    storage::OwedFacts facts;
    QList<qint64> ids;
    for (int n = 0; n < count; ++n) ids.append(facts.add(factOf(n)));
    for (auto _ : state) {
        for (int n = 0; n < count; ++n) {
            const storage::OwedFact fact = factOf(n);
            benchmark::DoNotOptimize(facts.find(fact.identity, fact.taskId, fact.eventTime));
            benchmark::DoNotOptimize(facts.factById(ids[n]));
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_LookUpFacts)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_ReadStore(benchmark::State& state) {
    const int count = int(state.range(0));
    const StateFolder folder(count);
    for (auto _ : state) {
        const storage::OwedFacts facts(folder.path());
        if (facts.size() != count) state.SkipWithError("not every fact was read");
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ReadStore)->Arg(1000)->Arg(10000)->Arg(44000)->Arg(50000)->Iterations(benchsupport::iterations(5))
    ->Unit(benchmark::kMillisecond);

void BM_RefreshAfterOneFact(benchmark::State& state) {
    const int count = int(state.range(0));
    const StateFolder folder(count);
    storage::OwedFacts facts(folder.path());
    storage::OwedFacts otherCopy(folder.path());
    int n = count;
    for (auto _ : state) {
        state.PauseTiming();
        otherCopy.add(factOf(n++));
        state.ResumeTiming();
        facts.refresh();
    }
    if (facts.size() != n) state.SkipWithError("a fact of the other copy was not taken in");
}
BENCHMARK(BM_RefreshAfterOneFact)->Arg(1000)->Arg(10000)->Arg(44000)->Arg(50000)
    ->Iterations(benchsupport::iterations(20))->Unit(benchmark::kMillisecond);

/// A task database with one minutely task (task 1).
class TaskFile {
public:
    TaskFile() {
        if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
        gDatabasePath = dir_.filePath(QStringLiteral("bench.qlby"));
        if (mAccess::CreateDB(gDatabasePath, false) != 1) throw std::runtime_error("no task database");
        gDatabase.Execute(QStringLiteral(
            "INSERT INTO Tasks (Type, Line, Interval, StartTime, Note, Done, Active, Created, PlannedOptions, "
            "AcionType, SoundType, LastTime) VALUES (0, ?, 1, '2024-01-01 00:00:00', 'Every minute', 0, 1, "
            "'2024-01-01 00:00:00', 0, 1, 0, '2024-05-06 08:59:00')"),
            {vb::Variant(QStringLiteral("0|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20|21|22|23|24|25|26|27|28|"
                                        "29|30|31|32|33|34|35|36|37|38|39|40|41|42|43|44|45|46|47|48|49|50|51|52|53|54|"
                                        "55|56|57|58|59"))});
        // Connected as the program connects it: its indexes make each "recorded already?" a seek.
        benchsupport::ConnectAsTheProgram(gDatabasePath);
    }
    ~TaskFile() { storage::closeConnection(); }
    TaskFile(const TaskFile&) = delete;
    TaskFile& operator=(const TaskFile&) = delete;

private:
    QTemporaryDir dir_;
};

/// Each round: a task file and a store of `count` facts of its minutely task, made untimed, and
/// `record` timed as it records them all into the file.
template <typename Record>
void recordRounds(benchmark::State& state, int count, Record record) {
    registry::install<vb::Clock>(
        std::make_shared<testsupport::ManualClock>(vb::VbDate::fromSerialSeconds(kFirst.serialSeconds() + count * 60)));
    scheduler::OwedFactsOwner owner;
    owner.identity = kKey;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<TaskFile> file(std::in_place);
        std::optional<StateFolder> folder(std::in_place, count);
        std::optional<storage::OwedFacts> facts(std::in_place, folder->path());
        owner.path = gDatabasePath;
        state.ResumeTiming();
        record(*facts, owner);
        state.PauseTiming();
        facts.reset();
        folder.reset();
        file.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_RecordFacts(benchmark::State& state) {
    const int count = int(state.range(0));
    recordRounds(state, count, [&](storage::OwedFacts& facts, const scheduler::OwedFactsOwner& owner) {
        const scheduler::OwedRecording recorded = scheduler::RecordOwedFacts(gWorkspace, gDatabase, facts, owner, true, {},
                                                                             core::WorkSlice(count, std::chrono::hours(1)));
        if (recorded.recorded != count || !facts.isEmpty()) state.SkipWithError("not every fact was recorded");
    });
}
BENCHMARK(BM_RecordFacts)->Arg(1000)->Arg(10000)->Arg(50000)->Iterations(benchsupport::iterations(3))
    ->Unit(benchmark::kMillisecond);

void BM_RecordFactsInSlices(benchmark::State& state) {
    double longest = 0;
    recordRounds(state, int(state.range(0)), [&](storage::OwedFacts& facts, const scheduler::OwedFactsOwner& owner) {
        while (!facts.isEmpty()) {
            const auto start = std::chrono::steady_clock::now();
            const scheduler::OwedRecording slice = scheduler::RecordOwedFacts(gWorkspace, gDatabase, facts, owner, true);
            longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            if (slice.recorded == 0) {
                state.SkipWithError("a slice recorded nothing");
                return;
            }
        }
    });
    state.counters["longest_slice_ms"] = benchmark::Counter(longest);
}
BENCHMARK(BM_RecordFactsInSlices)->Arg(44000)->Iterations(benchsupport::iterations(3))->Unit(benchmark::kMillisecond);

void BM_RecordAnsweredFactsInSlices(benchmark::State& state) {
    double longest = 0;
    qint64 slices = 0;
    recordRounds(state, int(state.range(0)), [&](storage::OwedFacts& facts, const scheduler::OwedFactsOwner& owner) {
        {
            // Untimed: the user dismissed each reminder while the file could not be written.
            state.PauseTiming();
            const storage::OwedFacts::WritesTogether oneWrite(&facts);
            for (const storage::OwedFact& fact : facts.facts())
                facts.setAction(fact.identity, fact.taskId, fact.eventTime, storage::OwedAction::Ok);
            state.ResumeTiming();
        }
        while (!facts.isEmpty()) {
            const auto start = std::chrono::steady_clock::now();
            scheduler::Acknowledgements acknowledged(gDatabase);
            const scheduler::OwedRecording slice = scheduler::RecordOwedFacts(
                gWorkspace, gDatabase, facts, owner, true,
                [&](qint32 dueRow, const storage::OwedFact&) { acknowledged.add(dueRow); });
            acknowledged.forgetPasswords();
            longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            ++slices;
            if (slice.recorded == 0) {
                state.SkipWithError("a slice recorded nothing");
                return;
            }
        }
        dao::Recordset open = gDatabase.OpenRecordset(QStringLiteral("SELECT count(*) FROM TasksShow"));
        if (open.Fields(0).Value().toLong() != 0) state.SkipWithError("a due row was not acknowledged");
        open.Close();
    });
    state.counters["longest_slice_ms"] = benchmark::Counter(longest);
    state.counters["slices"] = benchmark::Counter(double(slices) / double(state.iterations()));
}
BENCHMARK(BM_RecordAnsweredFactsInSlices)->Arg(3000)->Iterations(benchsupport::iterations(3))
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The facts are a day old: within what the store keeps.
    registry::install<vb::Clock>(std::make_shared<testsupport::ManualClock>(
        vb::VbDate::fromSerialSeconds(kFirst.serialSeconds() + 24 * 60 * 60)));
    return benchsupport::RunWithEventLoop(argc, argv);
}
