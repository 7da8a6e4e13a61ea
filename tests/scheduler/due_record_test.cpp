// Recording one occurrence: the task row, the due-reminder and history rows it copies the task
// into, and what the main window's lists are told.

#include "tests/support/ManualClock.h"
#include "tests/scheduler/support/SchedulerHosts.h"
#include "tests/scheduler/support/RecordingTaskLists.h"
#include "tests/scheduler/support/TaskDatabase.h"

#include "scheduler/TaskRecordReader.h"
#include "scheduler/mCheckTasksFire.h"

#include "runtime/dao/Recordset.h"
#include "runtime/vb/Clock.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using schedtest::at;
using schedtest::TaskDatabase;
using schedtest::TaskRow;
using scheduler::TaskList;
using vb::Variant;
using vb::VbDate;

// The planned event falls on a whole minute and the clock stands 37 seconds later, so a test can
// tell a field filled from the event's minute from one filled from the clock.
const VbDate kEvent = at(2024, 5, 6, 9, 0);
const VbDate kNow = at(2024, 5, 6, 9, 0, 37);

/// Calls AddShow for one task the way its callers do.
class Recorder {
public:
    // Install returns the clock that was there before, and the destructor puts it back so that the
    // fixed time does not leak into other tests. clock_ has to be declared before previous_,
    // because members are initialised in declaration order and previous_ is built from clock_. The
    // database is held by reference, so it must outlive the recorder; the tests declare it first
    // for that reason.
    explicit Recorder(const TaskDatabase& db)
        : db_(db), clock_(std::make_shared<testsupport::ManualClock>(kNow)), previous_(registry::install<vb::Clock>(clock_)) {}
    ~Recorder() { registry::install<vb::Clock>(previous_); }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Reads the task's row afresh on each call, so a second call for the same task works on the
    // LastTime and Done that the first one left in the database. The recordset is closed before
    // AddShow starts writing. The event time and the minute after it both come from kEvent; only
    // the planned time and the flags vary between tests.
    void addShow(qint32 taskId, VbDate planned, bool missed, bool runShow, bool checkSingleReminders = true) {
        dao::Recordset rstWork = db_.database().OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID = ?"),
                                                              {Variant(taskId)});
        scheduler::TaskRecord task = scheduler::TaskRecordReader(rstWork).read();
        rstWork.Close();
        mCheckTasks::RecordingTarget target{db_.database(), &lists, checkSingleReminders, nullptr, {}};
        mCheckTasks::AddShow(target, task, kEvent, kEvent.toMinute(), planned, missed, runShow);
    }

    schedtest::RecordingTaskLists lists;

private:
    const TaskDatabase& db_;
    std::shared_ptr<testsupport::ManualClock> clock_;
    std::shared_ptr<vb::Clock> previous_;
};

// Takes the value from the row the recordset opens on, with no filter or order, so it is meant for
// a table holding a single row. The table name is put into the text because SQL parameters can
// stand for values but not for names. The value is fetched before the recordset is closed.
Variant rowValue(const TaskDatabase& db, const QString& table, const QString& field) {
    dao::Recordset rs = db.database().OpenRecordset(QStringLiteral("SELECT * FROM %1").arg(table), dao::dbOpenSnapshot);
    const Variant value = rs.Fields(field).Value();
    rs.Close();
    return value;
}

// Fills the task with values that differ from field to field, records it once and compares both
// new rows with the task's own row. The planned time is a day before the event, 5 May against 6
// May, so a mix-up of PlannedTime and EventTime would show.
TEST(AddShow, CopiesEveryTaskFieldAsStoredIntoBothRows) {
    TaskDatabase db;
    const qint32 id = db.add(TaskRow::weekly("2|4", 9, 0, at(2024, 1, 1))
                                 .end(at(2024, 12, 31))
                                 .interval(2)
                                 .lead(2, 1)
                                 .note("Water the plants")
                                 .set("BasedID", qint32(7))
                                 .set("PreviousID", qint32(8))
                                 .set("Day", qint16(3))
                                 .set("SpecifiedTime", at(2024, 5, 5, 18, 0))
                                 .set("AcionType", qint16(3))
                                 .set("TaskObjectIsFile", true)
                                 .set("TaskAskBeforeAction", true)
                                 .set("EmailSMTPServer", "127.0.0.1")
                                 .set("EmailPort", qint32(2525))
                                 .set("EmailRecipient", "someone@example.invalid")
                                 .set("EmailPriority", qint16(1))
                                 .set("EmailPassword", "secret-reference")
                                 .set("SoundType", qint16(2))
                                 .set("SoundPath", "/tmp/sound.wav"));
    Recorder recorder(db);
    recorder.addShow(id, at(2024, 5, 5, 9, 0), false, true);

    // Column names exactly as the tables spell them, AcionType included. EmailPassword and
    // LastTime are left out because they are not copied alike into both rows; they are checked on
    // their own below.
    const QStringList copied = {
        "BasedID", "PreviousID", "Type", "Line", "Minutes", "Time", "Day", "Note", "PlannedOptions",
        "BeforeType", "BeforeValue", "SpecifiedTime", "AcionType", "TaskObjectIsFile", "TaskActionIsRun",
        "TaskAskBeforeAction", "TaskObjectPath", "EmailAskBeforeAction", "EmailDefaultSettings",
        "EmailSMTPServer", "EmailPort", "EmailSender", "EmailRecipient", "EmailSubject", "EmailMessage",
        "EmailPriority", "EmailFormat", "EmailAuthentication", "EmailUserName", "SoundType",
        "SoundPath", "Interval", "StartTime", "EndTime"};
    for (const QString table : {"TasksShow", "TasksLog"}) {
        for (const QString& field : copied) {
            SCOPED_TRACE((table + "." + field).toStdString());
            const Variant stored = db.taskValue(id, field);
            const Variant written = rowValue(db, table, field);
            // A null in the task must arrive as null, not as an empty text or a zero. A mismatch
            // ends the test here, before the values themselves are compared.
            ASSERT_EQ(written.isNull(), stored.isNull());
            if (!stored.isNull()) {
                // Comparing as text lets one loop serve numbers, dates, flags and strings alike.
                EXPECT_EQ(written.toString(), stored.toString());
            }
        }
        // The due reminder names the secret its task names; the history holds no password.
        if (table == "TasksShow") {
            EXPECT_EQ(rowValue(db, table, "EmailPassword").toString(), QStringLiteral("secret-reference"));
        } else {
            EXPECT_TRUE(rowValue(db, table, "EmailPassword").isNull());
        }
        EXPECT_EQ(rowValue(db, table, "TaskID").toLong(), id);
        EXPECT_EQ(rowValue(db, table, "EventTime").toDate(), kEvent);
        // Both times are 09:00:00, the event's minute, although the clock reads 09:00:37.
        EXPECT_EQ(rowValue(db, table, "ExecutedTime").toDate(), kEvent);
        EXPECT_EQ(rowValue(db, table, "PlannedTime").toDate(), at(2024, 5, 5, 9, 0));
        EXPECT_FALSE(rowValue(db, table, "Missed").toBool());
        EXPECT_TRUE(rowValue(db, table, "ErrorMessage").isNull());
        // The task's LastTime is not carried over: it stays null in both rows while the task's own
        // is set to the clock's time.
        EXPECT_TRUE(rowValue(db, table, "LastTime").isNull());
    }
    EXPECT_EQ(db.taskValue(id, "LastTime").toDate(), kNow);  // the moment, seconds included
    EXPECT_FALSE(db.taskValue(id, "Done").toBool());          // a repeating task goes on
}

// A default VbDate means there is no planned time, and it has to be stored as null rather than as
// a zero date. With runShow false the lists are told nothing, yet both rows are written and the
// task is marked Done.
TEST(AddShow, ZeroPlannedTimeLeavesPlannedTimeNull) {
    TaskDatabase db;
    const qint32 id = db.add(TaskRow::once(kEvent).plannedOption(3));
    Recorder recorder(db);
    recorder.addShow(id, VbDate(), false, false);
    EXPECT_TRUE(rowValue(db, "TasksShow", "PlannedTime").isNull());
    EXPECT_TRUE(rowValue(db, "TasksLog", "PlannedTime").isNull());
    EXPECT_EQ(rowValue(db, "TasksLog", "EventTime").toDate(), kEvent);
    EXPECT_TRUE(db.taskValue(id, "Done").toBool());  // at the next start: done like any one-time task
    EXPECT_TRUE(recorder.lists.untouched());
}

// With option 4 the task stays open although it is of a one-time type. The first call adds a due
// row and a history row; the second finds the due row still waiting and adds history only. That
// makes three list additions, the third a history one.
TEST(AddShow, AtEachStartWithAWaitingReminderAddsOnlyTheHistoryRow) {
    TaskDatabase db;
    const qint32 id = db.add(TaskRow::once(kEvent).plannedOption(4));
    Recorder recorder(db);
    recorder.addShow(id, VbDate(), false, true);
    recorder.addShow(id, VbDate(), false, true);
    EXPECT_EQ(db.count("TasksShow"), 1);
    EXPECT_EQ(db.count("TasksLog"), 2);
    EXPECT_FALSE(db.taskValue(id, "Done").toBool());
    ASSERT_EQ(recorder.lists.added.size(), 3);
    EXPECT_TRUE(recorder.lists.added[2].log);

    // Emptying the table stands for the user acknowledging the reminder; the history rows stay.
    db.database().Execute(QStringLiteral("DELETE FROM TasksShow"));
    recorder.addShow(id, VbDate(), false, true);
    EXPECT_EQ(db.count("TasksShow"), 1);  // acknowledged: the next one is added again
}

// With the setting off, a missed occurrence leaves no row in either table, but the one-time task
// is still marked Done and the repeating one still gets its LastTime. With it on, each of the two
// tasks adds one row to both tables. Each round starts from a new database, so the counts do not
// add up across rounds.
TEST(AddShow, MissedOccurrenceFollowsTheSingleReminderSetting) {
    for (bool checkSingle : {false, true}) {
        SCOPED_TRACE(checkSingle);
        TaskDatabase db;
        const qint32 once = db.add(TaskRow::once(kEvent));
        const qint32 repeating = db.add(TaskRow::hourly("0", at(2024, 1, 1)));
        Recorder recorder(db);
        recorder.addShow(once, kEvent, true, false, checkSingle);
        recorder.addShow(repeating, kEvent, true, false, checkSingle);

        EXPECT_TRUE(db.taskValue(once, "Done").toBool());
        EXPECT_EQ(db.taskValue(repeating, "LastTime").toDate(), kNow);
        EXPECT_EQ(db.count("TasksShow"), checkSingle ? 2 : 0);
        EXPECT_EQ(db.count("TasksLog"), checkSingle ? 2 : 0);
        // With the setting off the history is empty and this loop checks nothing; the count above
        // covers that case.
        for (const auto& row : db.history()) EXPECT_TRUE(row.missed);
        EXPECT_TRUE(recorder.lists.untouched());
    }
}

TEST(AddShow, BringsTheRepeatingListsNextOccurrenceUpToDate) {
    TaskDatabase db;
    const qint32 first = db.add(TaskRow::hourly("0", at(2024, 1, 1)));
    const qint32 second = db.add(TaskRow::hourly("0", at(2024, 1, 1)));
    int asked = 0;
    // Replaces the search for the next occurrence with a fixed answer: the date goes back through
    // the reference, the text as the result. The counter shows that each recording asks once, for
    // its own task only, and not for every task in the list.
    schedtest::NextOccurrenceFrom next([&](const scheduler::TaskRecord& task, VbDate& date) {
        ++asked;
        EXPECT_EQ(task.LastTime.toDate(), kNow);  // worked out after the task was marked fired
        date = at(2024, 5, 6, 10, 0);
        return QStringLiteral("Mon, 06-May-24, 10:00 AM");
    });
    Recorder recorder(db);
    recorder.addShow(first, kEvent, false, true);
    recorder.addShow(second, kEvent, false, true);

    EXPECT_EQ(asked, 2);
    // The size is asserted first because the lines below index into the list.
    ASSERT_EQ(recorder.lists.nextTexts.size(), 2);
    EXPECT_EQ(recorder.lists.nextTexts[0].taskId, first);
    EXPECT_EQ(recorder.lists.nextTexts[1].taskId, second);
    EXPECT_EQ(recorder.lists.nextTexts[0].text, QStringLiteral("Mon, 06-May-24, 10:00 AM"));
    EXPECT_EQ(recorder.lists.nextTexts[0].date, at(2024, 5, 6, 10, 0));
    EXPECT_EQ(recorder.lists.populated.count(TaskList::Regular), 2);
}

}  // namespace
