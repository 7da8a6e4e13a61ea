// The check pass keeps the active tasks' schedules between minutes and, after this program
// changed rows of Tasks, reads only those rows again (scheduler/KeptSchedules.h). Walked minute
// by minute with rows added, changed, made inactive and active again and deleted in between,
// it must record exactly what a pass that reads every task before every minute records.

#include "tests/scheduler/support/PassRunner.h"
#include "tests/scheduler/support/TaskDatabase.h"

#include "runtime/dao/DBEngine.h"
#include "runtime/vb/VbError.h"
#include "scheduler/mCheckTasksFire.h"

#include <gtest/gtest.h>

#include <random>
#include <tuple>

namespace {

using schedtest::at;
using schedtest::PassRunner;
using schedtest::RecordedRow;
using schedtest::TaskDatabase;
using schedtest::TaskRow;
using vb::Variant;
using vb::VbDate;

const VbDate kStart = at(2024, 5, 6);
const VbDate kFirstMinute = at(2024, 5, 6, 9, 0);
constexpr int kMinutes = 360;
constexpr int kTasks = 40;

VbDate minuteAfter(VbDate from, int minutes) { return VbDate::fromSerialSeconds(from.serialSeconds() + 60LL * minutes); }

/// Random tasks and random changes of them, the same for the same seed.
class RandomEdits {
public:
    explicit RandomEdits(unsigned seed) : rng_(seed) {}

    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    /// A task due now and then within the hours walked.
    TaskRow task(VbDate now) {
        switch (between(0, 2)) {
        case 0: return TaskRow::hourly(QStringLiteral("%1|%2|%3").arg(between(0, 19)).arg(between(20, 39)).arg(between(40, 59)), kStart);
        case 1: return TaskRow::daily(QString::number(between(9, 12)), between(0, 59), kStart);
        default: return TaskRow::once(minuteAfter(now, between(1, 90)));
        }
    }

    /// Changes one task of the program's database as a user could between two minutes (a task
    /// deleted before is changed in vain).
    void change(const TaskDatabase& db, VbDate now) {
        const qint32 id = between(1, lastId_);
        const auto set = [&](const char* assignments, std::initializer_list<Variant> values) {
            dao::Params params(values);
            params.push_back(Variant(id));
            db.database().Execute(QStringLiteral("UPDATE Tasks SET %1 WHERE ID = ?").arg(QLatin1String(assignments)), params);
        };
        switch (between(0, 5)) {
        case 0: lastId_ = db.add(task(now)); break;
        case 1: set("Line = ?", {QString::number(between(0, 59))}); break;
        case 2: set("Active = 0", {}); break;
        case 3: set("Active = 1", {}); break;
        case 4: db.database().Execute(QStringLiteral("DELETE FROM Tasks WHERE ID = ?"), {Variant(id)}); break;
        default:
            // The editor turns it into a one-time task soon, saved with LastTime now.
            set("Type = 5, Line = NULL, Minutes = NULL, Time = ?, LastTime = ?", {minuteAfter(now, between(1, 20)), now});
            break;
        }
    }

    void fill(const TaskDatabase& db) {
        for (int i = 0; i < kTasks; ++i) lastId_ = db.add(task(kFirstMinute));
    }

private:
    std::mt19937 rng_;
    qint32 lastId_ = 0;
};

/// What the walk recorded: each history row's task, event and minute.
using Recorded = std::vector<std::tuple<qint32, qint64, qint64>>;

Recorded walk(unsigned seed, bool readEveryTaskEveryMinute) {
    TaskDatabase db;
    db.database().Execute(QStringLiteral("PRAGMA synchronous = OFF"));  // the commits' syncs are not what is tested
    RandomEdits random(seed);
    random.fill(db);
    PassRunner runner(db);
    mCheckTasks::ForgetKeptSchedules();
    for (int m = 0; m < kMinutes; ++m) {
        const VbDate minute = minuteAfter(kFirstMinute, m);
        for (int edits = random.between(0, 2); edits > 0; --edits) random.change(db, minute);
        if (readEveryTaskEveryMinute) mCheckTasks::ForgetKeptSchedules();
        runner.check(minute);
    }
    Recorded recorded;
    for (const RecordedRow& row : db.history())
        recorded.emplace_back(row.taskId, row.eventTime.serialSeconds(), row.executedTime.toMinute().serialSeconds());
    return recorded;
}

TEST(KeptRows, ReadingOnlyTheChangedRowsRecordsWhatReadingEveryTaskRecords) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const Recorded expected = walk(seed, true);
        EXPECT_GT(expected.size(), 150u) << "too few occurrences: the comparison says little";
        EXPECT_EQ(walk(seed, false), expected);
    }
}

}  // namespace

namespace {

// A read of the schedules that fails (the database busy, an I/O error) changes nothing that is
// kept: the next minute reads them again and the tasks come due. Each way a read starts: the
// rows this program changed, another program's commit, the check minute gone back; and the read
// of the rows of the tasks whose minute has come.
struct FailedReadCase {
    const char* what;
    /// Makes the next pass read; `other` is another program's connection to the same file.
    void (*beforeRead)(const TaskDatabase& db, const dao::Database& other, qint32 changed);
    VbDate failingMinute;
};

TEST(KeptRows, AReadThatFailsLeavesTheSchedulesToBeReadAgain) {
    const FailedReadCase cases[] = {
        {"this program changed a row",
         [](const TaskDatabase& db, const dao::Database&, qint32 changed) { db.update(changed, "Note", QStringLiteral("x")); },
         at(2024, 5, 6, 9, 1)},
        {"another program wrote",
         [](const TaskDatabase&, const dao::Database& other, qint32 changed) {
             other.Execute(QStringLiteral("UPDATE Tasks SET Note = 'x' WHERE ID = ?"), {Variant(changed)});
         },
         at(2024, 5, 6, 9, 1)},
        {"the clock went back", [](const TaskDatabase&, const dao::Database&, qint32) {}, at(2024, 5, 6, 8, 59)},
        {"the due task's row", [](const TaskDatabase&, const dao::Database&, qint32) {}, at(2024, 5, 6, 9, 30)},
    };
    for (const FailedReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        TaskDatabase db;
        const qint32 halfPast = db.add(TaskRow::hourly("30", kStart));
        const qint32 changed = db.add(TaskRow::hourly("40", kStart));
        dao::Workspace otherWorkspace = dao::DBEngine::CreateWorkspace(QString(), QStringLiteral("admin"), QString());
        dao::Database other = otherWorkspace.OpenDatabase(db.path());
        PassRunner runner(db);
        mCheckTasks::ForgetKeptSchedules();
        runner.check(kFirstMinute);  // every schedule read and kept

        c.beforeRead(db, other, changed);
        db.failTaskReads(true);
        EXPECT_THROW(runner.check(c.failingMinute), vb::VbError);
        db.failTaskReads(false);

        runner.checkEveryMinute(minuteAfter(c.failingMinute, 1), at(2024, 5, 6, 10, 45));
        QList<std::pair<qint32, VbDate>> fired;
        for (const RecordedRow& row : db.history()) fired.append({row.taskId, row.eventTime});
        ASSERT_GE(fired.size(), 2);
        EXPECT_EQ(fired.mid(fired.size() - 2),
                  (QList<std::pair<qint32, VbDate>>{{halfPast, at(2024, 5, 6, 10, 30)}, {changed, at(2024, 5, 6, 10, 40)}}));
        other.Close();
        otherWorkspace.Close();
    }
}

}  // namespace
