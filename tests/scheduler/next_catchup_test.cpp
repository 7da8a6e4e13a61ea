// The start-up catch-up pass on a real task database: what it records, what it deletes, and
// how a bad row among good ones is handled.

#include "next_support.h"

#include "tests/scheduler/support/SchedulerHosts.h"
#include "tests/scheduler/support/TaskDatabase.h"

#include "runtime/dao/Recordset.h"
#include "runtime/dao/TransactionGuard.h"
#include "runtime/vb/VbError.h"
#include "scheduler/mCheckTasksMissed.h"
#include "scheduler/mCheckTasksNext.h"
#include "scheduler/mCheckTasksText.h"
#include "texts/mLanguageEng.h"

#include <gtest/gtest.h>

#include <exception>

namespace {

using schedtest::TaskDatabase;
using schedtest::TaskRow;
using namespace nexttest;

// Each test gets its own database, a fixed clock and a fixed startup time. Members are constructed
// before SetUp runs, so the clock takes its value from kStartup and not from gStartupTime, which
// still holds the previous value then.
class CatchUpPass : public ::testing::Test {
protected:
    void SetUp() override {
        previousStartup_ = gStartupTime;
        gStartupTime = kStartup;
    }
    void TearDown() override {
        gStartupTime = previousStartup_;
    }

    // With default settings the pass catches up to gStartupTime with repeating, single and startup
    // reminders all switched on. The tests change only the switch they are about.
    void run(mCheckTasks::CatchUpSettings settings = {}) {
        mCheckTasks::CheckMissedTasks(db.workspace(), db.database(), settings);
    }
    // The search for a repeating task begins at its LastTime, and a null there counts as a bad
    // row, so this helper makes the caller supply one.
    qint32 add(TaskRow row, VbDate lastTime) {
        return db.add(row.set(QStringLiteral("LastTime"), lastTime));
    }

    // This is a Monday. Its five minutes past twelve lie between the quarter-hour marks that the
    // hourly tasks use.
    static inline const VbDate kStartup = at(2024, 6, 3, 12, 5);
    TaskDatabase db;
    FixedClock clock{plusMinutes(kStartup, 0).toMinute()};
    FirstDayOfWeek sunday{vb::vbSunday};
    QList<qint32> reported;

private:
    // The callback writes to reported, which is declared earlier and therefore destroyed later, so
    // the list outlives the callback.
    schedtest::LeftOutTasksTo reporter_{[this](qint32 taskId, std::exception_ptr) { reported.append(taskId); }};
    VbDate previousStartup_;
};

TEST_F(CatchUpPass, RecordsOnlyTheLatestMissedOccurrenceOfEachTask) {
    // The 17 seconds tell two times apart: the history gets the startup minute as executed time,
    // while LastTime gets the clock's full value.
    clock.set(at(2024, 6, 3, 12, 5, 17));
    // Between 9:45 and 12:05 the task missed 10:15, 10:45, 11:15 and 11:45. Only 11:45 may appear
    // in the history.
    const qint32 hourly = add(TaskRow::hourly(QStringLiteral("15|45"), at(2024, 1, 1)), at(2024, 6, 3, 9, 45));
    // The numbers 3 and 6 count from the fixture's Sunday. Unit 2 in the lead is days, and all the
    // weeks since 1 May shrink to one record.
    const qint32 weekly =
        add(TaskRow::weekly(QStringLiteral("3|6"), 9, 0, at(2024, 1, 1)).lead(2, 1), at(2024, 5, 1, 9, 0));
    // It fired at 11:15 and is next due at 12:15, after the startup. With nothing missed, its
    // LastTime must stay as it was.
    const qint32 upToDate = add(TaskRow::hourly(QStringLiteral("15"), at(2024, 1, 1)), at(2024, 6, 3, 11, 15));
    run();

    const auto history = db.history();
    ASSERT_EQ(history.size(), 2);
    EXPECT_EQ(history[0].taskId, hourly);
    EXPECT_EQ(history[0].eventTime, at(2024, 6, 3, 11, 45));
    EXPECT_EQ(history[0].plannedTime.toDate(), at(2024, 6, 3, 11, 45));
    EXPECT_EQ(history[0].executedTime, kStartup);
    EXPECT_TRUE(history[0].missed);
    // Tuesday and Friday 09:00, a day ahead: Tuesday 4 June was reminded on the 3rd at 09:00.
    EXPECT_EQ(history[1].taskId, weekly);
    // The event still lies ahead of the startup. What was missed is its reminder, so the planned
    // time and not the event time decides.
    EXPECT_EQ(history[1].eventTime, at(2024, 6, 4, 9, 0));
    EXPECT_EQ(history[1].plannedTime.toDate(), at(2024, 6, 3, 9, 0));
    EXPECT_EQ(db.dueReminders().size(), 2);
    EXPECT_EQ(db.taskValue(hourly, QStringLiteral("LastTime")).toDate(), at(2024, 6, 3, 12, 5, 17));
    EXPECT_EQ(db.taskValue(upToDate, QStringLiteral("LastTime")).toDate(), at(2024, 6, 3, 11, 15));
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(CatchUpPass, ASecondStartRecordsNothingTwice) {
    // April has no 31st, so the occurrence between the two dates is 30 April 12:00. The first pass
    // moves LastTime to 3 May, and the next occurrence, 31 May, is still ahead on 20 May.
    add(TaskRow::monthlyOnDays(QStringLiteral("31"), 12, 0, at(2024, 1, 1)), at(2024, 3, 31, 12, 0));
    gStartupTime = at(2024, 5, 3, 8, 0);
    // The clock has to move with the startup time because LastTime is written from it. Left at 3
    // June, it would put LastTime after the second start.
    clock.set(gStartupTime);
    run();
    ASSERT_EQ(db.history().size(), 1);
    EXPECT_EQ(db.history()[0].eventTime, at(2024, 4, 30, 12, 0));
    gStartupTime = at(2024, 5, 20, 8, 0);
    clock.set(gStartupTime);
    run();
    EXPECT_EQ(db.history().size(), 1);
}

TEST_F(CatchUpPass, OneTimeTasksAreRecordedAndDeletedUnlessTheyRemindAtEachStart) {
    const qint32 overdue = add(TaskRow::once(at(2024, 6, 3, 11, 0)), at(2024, 6, 1));
    const qint32 ahead = add(TaskRow::once(at(2024, 6, 3, 13, 0)), at(2024, 6, 1));
    // Options 3 and 4 make a task due at a program start whatever its event date, here in 2030.
    // Option 3 is used up by one start, option 4 is kept for the next.
    const qint32 nextStart = add(TaskRow::once(at(2030, 1, 1)).plannedOption(3), at(2024, 6, 1));
    const qint32 eachStart = add(TaskRow::once(at(2030, 1, 1)).plannedOption(4), at(2024, 6, 1));
    run();
    EXPECT_FALSE(db.taskExists(overdue));
    EXPECT_TRUE(db.taskExists(ahead));
    EXPECT_FALSE(db.taskExists(nextStart));
    EXPECT_TRUE(db.taskExists(eachStart));
    const auto history = db.history();
    ASSERT_EQ(history.size(), 3);
    EXPECT_TRUE(history[0].missed);
    // Entries 1 and 2 belong to the two startup reminders. They are due now and not missed, and
    // they have no planned time.
    EXPECT_FALSE(history[1].missed);
    EXPECT_TRUE(history[1].plannedTime.isNull());
    EXPECT_FALSE(history[2].missed);
    // At each start: one waiting reminder, however often the program starts.
    run();
    // The second run adds a history entry for the remaining startup task, making four, but its
    // waiting reminder replaces the earlier one, so that count stays at three.
    EXPECT_EQ(db.dueReminders().size(), 3);
    EXPECT_EQ(db.history().size(), 4);
}

TEST_F(CatchUpPass, SkippedMinutesOfARunningProgramAreCaughtUpOnceAndOnlyAfterTheLastCheck) {
    // The tick checked every minute up to 12:05 and next ran at 15:00 (a suspend).
    const VbDate lastChecked = kStartup;
    const VbDate present = at(2024, 6, 3, 15, 0);
    clock.set(present);
    const qint32 hourly = add(TaskRow::hourly(QStringLiteral("15|45"), at(2024, 1, 1)), at(2024, 6, 3, 9, 45));
    const qint32 noonOnly = add(TaskRow::daily(QStringLiteral("12"), 0, at(2024, 1, 1)), at(2024, 6, 2, 12, 0));
    const qint32 overdue = add(TaskRow::once(at(2024, 6, 3, 13, 30)), at(2024, 6, 1));
    const qint32 nextStart = add(TaskRow::once(at(2030, 1, 1)).plannedOption(3), at(2024, 6, 1));
    mCheckTasks::CatchUpSettings settings;
    // This replaces gStartupTime as the end of the search and as the executed time. gStartupTime
    // itself stays at 12:05 throughout the test.
    settings.catchUpTime = present;
    // The search begins at the later of this and the task's LastTime. For the hourly task that
    // leaves 12:15 to 14:45, although its LastTime is 9:45.
    settings.checkedUpTo = lastChecked;
    // A gap in a running program is not a start, so the option 3 task must be neither recorded nor
    // deleted.
    settings.startupReminders = false;
    run(settings);

    const auto history = db.history();
    ASSERT_EQ(history.size(), 2);
    EXPECT_EQ(history[0].taskId, hourly);
    EXPECT_EQ(history[0].eventTime, at(2024, 6, 3, 14, 45));
    EXPECT_EQ(history[0].executedTime, present);
    EXPECT_TRUE(history[0].missed);
    EXPECT_EQ(history[1].taskId, overdue);
    // 12:00 was before the last checked minute: it is not missed, whatever LastTime says.
    EXPECT_EQ(db.taskValue(noonOnly, QStringLiteral("LastTime")).toDate(), at(2024, 6, 2, 12, 0));
    EXPECT_TRUE(db.taskExists(nextStart));
    // The same gap again finds nothing new.
    run(settings);
    // The first run set the hourly task's LastTime to 15:00, and its next occurrence is 15:15.
    EXPECT_EQ(db.history().size(), 2);
}

TEST_F(CatchUpPass, PeriodicSwitchOffLeavesRepeatingTasksAlone) {
    add(TaskRow::hourly(QStringLiteral("15|45"), at(2024, 1, 1)), at(2024, 6, 3, 9, 45));
    const qint32 once = add(TaskRow::once(at(2024, 6, 3, 11, 0)), at(2024, 6, 1));
    mCheckTasks::CatchUpSettings settings;
    settings.checkPeriodicReminders = false;
    run(settings);
    ASSERT_EQ(db.history().size(), 1);
    EXPECT_EQ(db.history()[0].taskId, once);
    EXPECT_FALSE(db.taskExists(once));
}

TEST_F(CatchUpPass, SingleRemindersOffOnlyMovesLastTime) {
    const qint32 hourly = add(TaskRow::hourly(QStringLiteral("15|45"), at(2024, 1, 1)), at(2024, 6, 3, 9, 45));
    mCheckTasks::CatchUpSettings settings;
    settings.checkSingleReminders = false;
    run(settings);
    EXPECT_EQ(db.count(QStringLiteral("TasksLog")), 0);
    EXPECT_EQ(db.count(QStringLiteral("TasksShow")), 0);
    // Moving LastTime without recording gives up the misses for good: a later pass with the switch
    // on would search only from 12:05.
    EXPECT_EQ(db.taskValue(hourly, QStringLiteral("LastTime")).toDate(), kStartup);
}

TEST_F(CatchUpPass, WithoutActiveTasksNothingIsTouched) {
    // The only row is both inactive and done. Neither mark may lead to its deletion when the pass
    // has no active task to work on.
    const qint32 doneInactive = add(TaskRow::once(at(2024, 6, 3, 11, 0))
                                        .set(QStringLiteral("Active"), false)
                                        .set(QStringLiteral("Done"), true),
                                    at(2024, 6, 1));
    run();
    EXPECT_TRUE(db.taskExists(doneInactive));
    EXPECT_EQ(db.count(QStringLiteral("TasksLog")), 0);
}

TEST_F(CatchUpPass, ABadRowIsLeftOutAndReportedWhileTheOthersAreRecorded) {
    // This row goes through db.add directly, so its LastTime stays null. The next two fail for
    // other reasons: a minute that is no number, and an nth-weekday rule that fits no month.
    const qint32 nullLastTime = db.add(TaskRow::hourly(QStringLiteral("15|45"), at(2024, 1, 1)));
    const qint32 badLine = add(TaskRow::hourly(QStringLiteral("15|x"), at(2024, 1, 1)), at(2024, 6, 3, 9, 45));
    const qint32 badOccurrence = add(TaskRow::monthlyNthWeekday(2, 9, 12, 0, at(2024, 1, 1)), at(2024, 1, 1));
    // An unknown kind is not an error. The row gives no occurrence, is not reported and stays in
    // the table.
    const qint32 unknownKind = add(TaskRow::hourly(QStringLiteral("15"), at(2024, 1, 1)).set(QStringLiteral("Type"), qint16(7)),
                                   at(2024, 6, 3, 9, 45));
    const qint32 good = add(TaskRow::hourly(QStringLiteral("15|45"), at(2024, 1, 1)), at(2024, 6, 3, 9, 45));
    const qint32 once = add(TaskRow::once(at(2024, 6, 3, 11, 0)), at(2024, 6, 1));
    run();
    EXPECT_EQ(reported, (QList<qint32>{nullLastTime, badLine, badOccurrence}));
    const auto history = db.history();
    ASSERT_EQ(history.size(), 2);
    EXPECT_EQ(history[0].taskId, good);
    EXPECT_EQ(history[1].taskId, once);
    EXPECT_FALSE(db.taskExists(once));
    EXPECT_TRUE(db.taskExists(unknownKind));
}

TEST_F(CatchUpPass, TheListsReadTheNextOccurrenceAndTextFromAStoredRow) {
    // The expected text below is English, so the language has to be set before ScheduledText is
    // called.
    mLanguageEng::lngEng();
    clock.set(at(2024, 6, 3, 12, 5, 30));
    const qint32 id = add(TaskRow::hourly(QStringLiteral("15|45"), at(2024, 1, 1)).interval(2), at(2024, 6, 3, 9, 45));
    dao::Recordset rs = db.database().OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID = ?"), {vb::Variant(id)});
    VbDate next;
    // The result comes back through the second argument. The recordset must stay on its row,
    // because ScheduledText reads the same one afterwards.
    mCheckTasks::NextPoint2(rs, next);
    EXPECT_EQ(next, at(2024, 6, 3, 12, 15));  // hours 0, 2, .. from a start at midnight
    EXPECT_EQ(mCheckTasks::ScheduledText(rs, false), QStringLiteral("Every 2 hours at 15 and 45 minute(s)"));
}

TEST_F(CatchUpPass, AFailureOfTheDatabaseUndoesTheWholePassAndIsPassedOn) {
    const qint32 first = add(TaskRow::hourly(QStringLiteral("15|45"), at(2024, 1, 1)), at(2024, 6, 3, 9, 45));
    qint32 second = 0;
    {
        // One transaction around all the inserts saves a commit for each row. The block ends it
        // before the pass opens its own.
        dao::TransactionGuard adding(db.workspace());
        for (int i = 0; i < 300; ++i)  // more tasks than one savepoint's stretch
            second = add(TaskRow::hourly(QStringLiteral("15|45"), at(2024, 1, 1)), at(2024, 6, 3, 9, 45));
        adding.commit();
    }
    // second holds the last of the 300 IDs, so the failure strikes when hundreds of tasks have
    // already been recorded.
    db.failHistoryRowsOf(second);
    // Unlike a bad row, which is reported and skipped, a failure of the database has to reach the
    // caller.
    EXPECT_THROW(run(), vb::VbError);
    EXPECT_EQ(db.count(QStringLiteral("TasksLog")), 0);
    EXPECT_EQ(db.count(QStringLiteral("TasksShow")), 0);
    // The first task was handled long before the failure, in an earlier stretch, and still has to
    // be restored.
    EXPECT_EQ(db.taskValue(first, QStringLiteral("LastTime")).toDate(), at(2024, 6, 3, 9, 45));
    EXPECT_EQ(db.workspace().TransactionDepth(), 0);
}

// A row whose history entry the table refuses (a value out of its range) is left out; the tasks
// before and after it in the same stretch of the pass are still recorded.
TEST_F(CatchUpPass, ATaskWhoseRecordingIsRefusedIsLeftOutAlone) {
    QList<qint32> ids;
    {
        dao::TransactionGuard adding(db.workspace());
        for (int i = 0; i < 5; ++i)
            ids.append(add(TaskRow::hourly(QStringLiteral("15|45"), at(2024, 1, 1)), at(2024, 6, 3, 9, 45)));
        adding.commit();
    }
    dao::Recordset schema = db.database().OpenRecordset(
        QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'TasksLog'"));
    QString create = schema.Value(u"sql").toString();
    // SQLite refuses to drop a table while a read is still open, so the recordset is closed before
    // the rebuild.
    schema.Close();
    // The last closing parenthesis ends the column list, so the constraint lands behind the
    // columns as a table constraint. This holds as long as the statement has no parenthesis after
    // that list.
    create.insert(create.lastIndexOf(QLatin1Char(')')),
                  QStringLiteral(", CONSTRAINT qb_range CHECK (TaskID <> %1)").arg(ids[2]));
    db.database().Execute(QStringLiteral("DROP TABLE TasksLog"));
    db.database().Execute(create);

    run();
    EXPECT_EQ(reported, QList<qint32>{ids[2]});
    QList<qint32> recorded;
    for (const auto& row : db.history()) recorded.append(row.taskId);
    EXPECT_EQ(recorded, (QList<qint32>{ids[0], ids[1], ids[3], ids[4]}));
    EXPECT_EQ(db.dueReminders().size(), 4);  // the refused task's due reminder was undone too
    // The savepoint undoes everything the refused task wrote, so its LastTime stays at 9:45 and
    // the occurrence can be found again. The tasks after it move on as usual.
    EXPECT_EQ(db.taskValue(ids[2], QStringLiteral("LastTime")).toDate(), at(2024, 6, 3, 9, 45));
    EXPECT_EQ(db.taskValue(ids[4], QStringLiteral("LastTime")).toDate(), kStartup);
}

}  // namespace
