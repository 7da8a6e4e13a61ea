// Answers to due reminders the database holds, given while its file cannot be written: kept as
// owed facts of their occurrences, shown as those facts say, applied to the existing rows once
// the file can be written; and a reminder put off then that came back at its time, recorded as
// its postponement would have been.

#include "tests/scheduler/support/PassRunner.h"
#include "tests/scheduler/support/TaskDatabase.h"

#include "scheduler/DueReminderEnd.h"
#include "scheduler/OwedAnswer.h"
#include "scheduler/OwedRecording.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using schedtest::at;
using schedtest::RecordedRow;
using schedtest::TaskDatabase;
using schedtest::TaskRow;
using storage::OwedAction;
using vb::VbDate;

const VbDate kEvent = at(2024, 5, 6, 9, 0);
const scheduler::AnsweredDatabase kDatabase{QStringLiteral("A"), QStringLiteral("/data/tasks.qlby"),
                                            QStringLiteral("2049:77")};

scheduler::OwedFactsOwner ownerA() {
    scheduler::OwedFactsOwner owner;
    owner.identity = kDatabase.key;
    owner.path = kDatabase.path;
    owner.file = kDatabase.file;
    return owner;
}

/// A row as two ways of recording compare it: all but its ID.
auto comparable(const RecordedRow& row) {
    return std::make_tuple(row.taskId, row.eventTime, row.executedTime, row.plannedTime.isNull()
                                                                             ? VbDate()
                                                                             : row.plannedTime.toDate(),
                           row.missed);
}

QList<decltype(comparable(RecordedRow()))> comparable(const QList<RecordedRow>& rows) {
    QList<decltype(comparable(RecordedRow()))> list;
    for (const RecordedRow& row : rows) list.append(comparable(row));
    return list;
}

/// The reminder of a one-time task of kEvent, recorded by the minute's check: its due row.
qint32 dueRowAtTheEvent(const TaskDatabase& db, schedtest::PassRunner& runner) {
    db.add(TaskRow::once(kEvent).note(QStringLiteral("Call the plumber")));
    runner.check(kEvent);
    return db.dueReminders().first().id;
}

TEST(OwedAnswer, AnAnswerToARecordedRowIsShownAsItsFactAndAppliedToThatRowOnce) {
    struct Case {
        const char* what;
        OwedAction action;
        VbDate laterTo;
        VbDate now;    ///< when the lists are filled
        bool due;      ///< the due list shows the fact
    };
    const VbDate later = at(2024, 5, 6, 9, 30);
    const Case cases[] = {
        {"OK", OwedAction::Ok, {}, at(2024, 5, 6, 9, 1), false},
        {"put off, its time still to come", OwedAction::Later, later, at(2024, 5, 6, 9, 1), false},
        {"put off, back at its time", OwedAction::Later, later, at(2024, 5, 6, 9, 31), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TaskDatabase db;
        storage::OwedFacts facts;
        schedtest::PassRunner runner(db);
        const qint32 row = dueRowAtTheEvent(db, runner);

        ASSERT_TRUE(scheduler::OweAnswer(db.database(), facts, kDatabase, row, c.action, c.laterTo));
        ASSERT_EQ(facts.size(), 1);
        EXPECT_EQ(facts.facts().first().eventTime, kEvent);
        facts.takeComingBack(c.now);
        // The due list hides the row and shows the fact where it is due; the history keeps its
        // row and gets none from the fact.
        EXPECT_EQ(scheduler::AnsweredDueRows(db.database(), facts, kDatabase.key), QList<qint32>{row});
        EXPECT_EQ(scheduler::OwedRows(db.database(), facts, kDatabase.key, true).size(), c.due ? 1 : 0);
        EXPECT_TRUE(scheduler::OwedRows(db.database(), facts, kDatabase.key, false).isEmpty());

        const scheduler::OwedRecording recording =
            scheduler::RecordOwedFacts(db.workspace(), db.database(), facts, ownerA(), true, {},
                                       core::WorkSlice::whole());
        EXPECT_EQ(recording.recorded, 0);
        EXPECT_EQ(recording.alreadyRecorded, 1);
        ASSERT_EQ(recording.actions.size(), 1);
        EXPECT_EQ(recording.actions.first().first, row) << "the answer goes to the existing row";
        EXPECT_EQ(recording.actions.first().second.action, c.action);
        EXPECT_EQ(db.history().size(), 1);
        EXPECT_EQ(db.dueReminders().size(), 1);
    }
}

TEST(OwedAnswer, ARowAnsweredElsewhereKeepsNoAnswer) {
    const TaskDatabase db;
    storage::OwedFacts facts;
    schedtest::PassRunner runner(db);
    const qint32 row = dueRowAtTheEvent(db, runner);
    db.database().Execute(QStringLiteral("DELETE FROM TasksShow"));
    EXPECT_FALSE(scheduler::OweAnswer(db.database(), facts, kDatabase, row, OwedAction::Ok));
    EXPECT_TRUE(facts.isEmpty());
}

// Put off by Remind Later to 09:05 while the file could not be written, and back at that time:
// once the file can be written, the database holds what it would hold had it been writable all
// along: the postponed task's occurrence, not the reminder's own row.
TEST(OwedAnswer, AReminderThatCameBackIsRecordedAsItsPostponementWouldHaveBeen) {
    const VbDate laterTo = at(2024, 5, 6, 9, 5, 20);
    const VbDate answered = at(2024, 5, 6, 9, 0, 37);
    QList<RecordedRow> writableHistory;
    QList<RecordedRow> writableDue;
    qint32 writableTasks = 0;
    {
        TaskDatabase writable;
        schedtest::PassRunner runner(writable);
        writable.add(TaskRow::once(kEvent).note(QStringLiteral("Call the plumber")));
        runner.check(kEvent);
        runner.clock->set(answered);
        ASSERT_TRUE(scheduler::PostponeReminder(writable.workspace(), writable.database(),
                                                writable.dueReminders().first().id, laterTo, false, answered));
        runner.checkEveryMinute(at(2024, 5, 6, 9, 1), at(2024, 5, 6, 9, 7));
        writableHistory = writable.history();
        writableDue = writable.dueReminders();
        writableTasks = writable.count(QStringLiteral("Tasks"));
        ASSERT_EQ(writableDue.size(), 1) << "the postponed task came due";
    }

    const TaskDatabase db;
    schedtest::PassRunner runner(db);
    const qint32 row = dueRowAtTheEvent(db, runner);
    runner.clock->set(at(2024, 5, 6, 9, 6, 10));
    const std::optional<scheduler::PostponedCameBack> postponed =
        scheduler::RecordPostponedCameBack(db.workspace(), db.database(), row, laterTo, answered);
    ASSERT_TRUE(postponed);
    EXPECT_EQ(postponed->task.Type.toInteger(), scheduler::ttPostponed);
    ASSERT_EQ(db.dueReminders().size(), 1);
    EXPECT_EQ(postponed->dueRowId, db.dueReminders().first().id) << "the reminder that came back";
    runner.check(at(2024, 5, 6, 9, 7));
    EXPECT_EQ(comparable(db.history()), comparable(writableHistory));
    EXPECT_EQ(comparable(db.dueReminders()), comparable(writableDue));
    EXPECT_EQ(db.count(QStringLiteral("Tasks")), writableTasks);

    EXPECT_FALSE(scheduler::RecordPostponedCameBack(db.workspace(), db.database(), row, laterTo, answered))
        << "a reminder gone already: nothing written";
    EXPECT_EQ(db.history().size(), writableHistory.size());
}

}  // namespace
