// The scheduler tick of the loaded main window on a real database: a minute change, a gap of
// hours, the clock set back with tasks added meanwhile, and a load whose catch-up fails.

#include "MainWindowFixture.h"

#include "ui/main/TaskEntries.h"

#include "runtime/controls/ReportList.h"

#include <sqlite3.h>

namespace maintest {
namespace {

// Drives the window's minute check at chosen clock times and reads the outcome back from the
// history table, the window's lists and the report list. Tasks go in first with the time they last
// counted as handled, because the load already looks for overdue ones; tickAt then plays the
// timer. gCheckTime is the state that ties the ticks together: it holds the minute last dealt
// with, without seconds, so the order of the ticks decides what is recorded.
class SchedulerTick : public MainWindowTest {};

TEST_F(SchedulerTick, EachNewMinuteIsCheckedOnce) {
    // Last handled at 9:01, so the next occurrence is 10:01 and the load at 10:00 finds nothing
    // overdue.
    addTask(TaskRow::hourly(QStringLiteral("1"), at(0, 0)), QStringLiteral("minute one"), at(9, 1));
    Form1& window = load();
    ASSERT_TRUE(window.tmrCheck.isActive());
    EXPECT_EQ(gCheckTime, at(10, 0));
    tickAt(at(10, 0, 21));  // the start-up minute
    tickAt(at(10, 0, 50));
    EXPECT_EQ(db.count(QStringLiteral("TasksShow")), 0);
    // 10:01:02 is the first tick in a new minute and records the task; 10:01:40 falls in the same
    // minute and must add no second row.
    tickAt(at(10, 1, 2));
    tickAt(at(10, 1, 40));
    const auto history = db.history();
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history[0].eventTime, at(10, 1));
    EXPECT_FALSE(history[0].missed);
    EXPECT_EQ(window.dueEntries().keys().size(), 1);
    EXPECT_EQ(window.historyEntries().keys().size(), 1);
    EXPECT_EQ(reminders->passes, 1 + 4) << "the pass of the fill and one per tick";
    EXPECT_TRUE(reports->reports.isEmpty());
}

TEST_F(SchedulerTick, AGapOfThreeHoursRecordsEachMissedOccurrenceOnceThenChecksThePresentMinute) {
    // The quarters task misses six occurrences in the gap, 10:15 to 12:45, yet gets one missed
    // row, for the latest.
    const qint32 quarters = addTask(TaskRow::hourly(QStringLiteral("15|45"), at(0, 0)), QStringLiteral("quarters"), at(9, 45));
    const qint32 hours = addTask(TaskRow::hourly(QStringLiteral("0"), at(0, 0)), QStringLiteral("hours"), at(9, 0));
    const qint32 once = addTask(TaskRow::once(at(11, 30)), QStringLiteral("once"), at(9, 0));
    load();
    tickAt(at(10, 0, 30));
    tickAt(at(13, 0, 10));  // the computer slept from 10:00 to 13:00
    tickAt(at(13, 0, 40));

    const auto history = db.history();
    // Three missed rows, one for each task, plus the hourly task's rows at 10:00 and 13:00.
    ASSERT_EQ(history.size(), 5);
    QMap<QString, schedtest::RecordedRow> byKey;
    for (const auto& row : history) byKey.insert(QStringLiteral("%1 %2").arg(row.taskId).arg(row.eventTime.toStorageText()), row);
    // A missed row keeps the time it was due as its event time, but the minute of the catch-up,
    // 13:00, as its execution time.
    const auto missed = [&](qint32 task, vb::VbDate event) {
        const QString key = QStringLiteral("%1 %2").arg(task).arg(event.toStorageText());
        return byKey.contains(key) && byKey[key].missed && byKey[key].executedTime == at(13, 0);
    };
    EXPECT_TRUE(missed(quarters, at(12, 45)));
    EXPECT_TRUE(missed(hours, at(12, 0)));
    EXPECT_TRUE(missed(once, at(11, 30)));
    for (const vb::VbDate checked : {at(10, 0), at(13, 0)}) {
        const QString key = QStringLiteral("%1 %2").arg(hours).arg(checked.toStorageText());
        ASSERT_TRUE(byKey.contains(key)) << qPrintable(key);
        EXPECT_FALSE(byKey[key].missed);
        EXPECT_EQ(byKey[key].executedTime, checked);
    }
    // A one-time task is deleted once recorded, even when it was missed.
    EXPECT_FALSE(db.taskExists(once));
    EXPECT_EQ(gForm1->historyEntries().keys().size(), 5) << "the lists show what the catch-up recorded";
    EXPECT_TRUE(reports->reports.isEmpty());
}

TEST_F(SchedulerTick, AfterTheClockIsSetBackTasksAddedMeanwhileFireAtTheirMinuteAndNothingDoubles) {
    const qint32 halfPast =
        addTask(TaskRow::hourly(QStringLiteral("30"), at(0, 0)), QStringLiteral("half past"), at(9, 30));
    load();
    // Ticks run from 10:00:05 to 10:31:05, so the 10:30 occurrence is recorded before the clock
    // goes back.
    for (int minute = 0; minute <= 31; ++minute) tickAt(vb::DateAdd(vb::Interval::Minute, minute, at(10, 0, 5)));
    ASSERT_EQ(db.history().size(), 1);
    // Back to 09:40; at 09:41 a one-time task for 09:52 and a daily one at 10:10 are saved
    // (the editor stores the minute of the save as LastTime), then the clock runs to 10:35.
    tickAt(at(9, 40, 5));
    const qint32 once = addTask(TaskRow::once(at(9, 52)), QStringLiteral("new once"), at(9, 41));
    const qint32 daily =
        addTask(TaskRow::daily(QStringLiteral("10"), 10, at(0, 0)), QStringLiteral("new daily"), at(9, 41));
    // Runs from 9:41:05 to 10:35:05 and so passes 10:30 a second time, which must add no row for
    // the half past task.
    for (int minute = 1; minute <= 55; ++minute) tickAt(vb::DateAdd(vb::Interval::Minute, minute, at(9, 40, 5)));

    const auto history = db.history();
    ASSERT_EQ(history.size(), 3) << "10:30 was recorded before the clock went back";
    EXPECT_EQ(history[0].taskId, halfPast);
    EXPECT_EQ(history[1].taskId, once);
    EXPECT_EQ(history[1].executedTime, at(9, 52)) << "at its minute, not once the clock passes 10:31";
    EXPECT_FALSE(history[1].missed);
    EXPECT_EQ(history[2].taskId, daily);
    EXPECT_EQ(history[2].executedTime, at(10, 10));
    EXPECT_EQ(gCheckTime, at(10, 35));
    EXPECT_TRUE(reports->reports.isEmpty());
}

TEST_F(SchedulerTick, ALoadWhoseCatchUpFindsTheDatabaseBusyStillTicksAndCatchesUpOnceItIsFree) {
    addTask(TaskRow::once(at(9, 30)), QStringLiteral("overdue"), at(9, 0));
    // Another connection holds the write lock while the window loads: the catch-up waits.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db.path().toUtf8().constData(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without changing any data, so the
    // catch-up's own write finds the database busy.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    Form1& window = load();
    // The lock has to go before the next tick, or that tick would find the database busy as well.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(reports->reports.isEmpty()) << "a busy database is no program error";
    EXPECT_EQ(db.count(QStringLiteral("TasksLog")), 0);
    EXPECT_TRUE(window.tmrCheck.isActive());
    tickAt(at(10, 0, 30));
    const auto history = db.history();
    ASSERT_EQ(history.size(), 1) << "the first tick catches up";
    EXPECT_EQ(history[0].eventTime, at(9, 30));
    EXPECT_TRUE(history[0].missed);
}

TEST_F(SchedulerTick, ReadOnlyAccessFillsNothingAndNeverTicks) {
    addTask(TaskRow::once(at(9, 30)), QStringLiteral("overdue"), at(9, 0));
    // Both flags are set before the load, which decides whether the timer starts.
    gAccessReadOnly = true;
    gReadOnly = true;
    Form1& window = load();
    EXPECT_FALSE(window.tmrCheck.isActive());
    // Called directly because the timer is stopped: the handler itself must also do nothing under
    // read-only access.
    window.tmrCheck_Timer();
    EXPECT_EQ(db.count(QStringLiteral("TasksLog")), 0);
    EXPECT_EQ(reminders->passes, 0);
    EXPECT_EQ(window.taskEntries(scheduler::TaskList::Once).taskCount(), 0);
}

}  // namespace
}  // namespace maintest
