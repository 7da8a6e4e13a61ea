// The check pass as a whole: its transaction, the deletion of finished tasks, what happens when
// one task is malformed or the database fails in the middle, and the second pass of a minute.

#include "tests/scheduler/support/SchedulerHosts.h"
#include "tests/scheduler/support/PassRunner.h"
#include "tests/scheduler/support/TaskDatabase.h"

#include "scheduler/DeferredReports.h"
#include "scheduler/mCheckTasksFire.h"

#include "core/ErrTrap.h"
#include "runtime/vb/VbError.h"

#include <gtest/gtest.h>

namespace {

using schedtest::at;
using schedtest::PassRunner;
using schedtest::TaskDatabase;
using schedtest::TaskRow;
using scheduler::TaskList;
using vb::Variant;
using vb::VbDate;

const VbDate kStart = at(2024, 5, 6, 0, 0);
const VbDate kNine = at(2024, 5, 6, 9, 0);

/// An hourly task due at minute 0 of every hour.
TaskRow dueAtFullHour() { return TaskRow::hourly("0", kStart); }

QList<qint32> historyTaskIds(const TaskDatabase& db) {
    QList<qint32> ids;
    for (const auto& row : db.history()) ids.append(row.taskId);
    return ids;
}

/// Records the malformed tasks the pass reports, instead of the program's error report.
class ReportedTasks {
public:
    QList<qint32> ids;

private:
    schedtest::LeftOutTasksTo reporter_{[this](qint32 id, std::exception_ptr) { ids.append(id); }};
};

TEST(CheckPass, WithoutActiveTasksBeginsNothingAndKeepsDoneRows) {
    TaskDatabase db;
    const qint32 finished = db.add(dueAtFullHour().set("Active", false).set("Done", true));
    PassRunner runner(db);
    runner.check(kNine);
    EXPECT_TRUE(db.taskExists(finished));
    EXPECT_EQ(db.workspace().TransactionDepth(), 0);

    db.add(TaskRow::hourly("30", kStart));  // active, not due at 09:01
    runner.check(at(2024, 5, 6, 9, 1));
    EXPECT_FALSE(db.taskExists(finished));
    EXPECT_EQ(db.workspace().TransactionDepth(), 0);
}

TEST(CheckPass, SkipsKindsWithoutTestAndTypeThreeWithDayZeroIsNthWeekday) {
    TaskDatabase db;
    ReportedTasks reported;
    db.add(dueAtFullHour().set("Type", qint16(7)));
    db.add(dueAtFullHour().set("Type", Variant::Null()));
    // 6 May 2024 is the first Monday of May (weekday 2 from Sunday).
    const qint32 nth = db.add(TaskRow::monthlyNthWeekday(2, 0, 9, 0, kStart));
    PassRunner runner(db);
    runner.check(kNine);
    EXPECT_EQ(historyTaskIds(db), QList<qint32>{nth});
    EXPECT_TRUE(reported.ids.isEmpty());
}

TEST(CheckPass, EditorSaveFlagChangesNothing) {
    for (bool fromSave : {false, true}) {
        SCOPED_TRACE(fromSave);
        TaskDatabase db;
        const qint32 id = db.add(dueAtFullHour());
        PassRunner runner(db);
        runner.check(kNine, 5, fromSave);
        EXPECT_EQ(historyTaskIds(db), QList<qint32>{id});
    }
}

TEST(CheckPass, ListsHearOfTheRowsOnlyAfterTheCommit) {
    TaskDatabase db;
    const qint32 repeating = db.add(dueAtFullHour());
    const qint32 once = db.add(TaskRow::once(at(2024, 5, 6, 8, 0)));
    const qint32 ended = db.add(dueAtFullHour().end(at(2024, 5, 6, 8, 0)));
    PassRunner runner(db);
    runner.check(kNine);

    ASSERT_EQ(runner.lists.added.size(), 4);  // a due reminder and a history row per firing
    EXPECT_EQ(runner.lists.added[0].row.task.ID, repeating);
    EXPECT_FALSE(runner.lists.added[0].log);
    EXPECT_TRUE(runner.lists.added[1].log);
    EXPECT_EQ(runner.lists.added[0].row.key, scheduler::OccurrenceKey::row(db.dueReminders()[0].id));
    EXPECT_EQ(runner.lists.added[1].row.key, scheduler::OccurrenceKey::row(db.history()[0].id));
    ASSERT_EQ(runner.lists.removed.size(), 2);
    EXPECT_EQ(runner.lists.removed[0].list, TaskList::Once);
    EXPECT_EQ(runner.lists.removed[0].taskId, once);
    EXPECT_EQ(runner.lists.removed[1].list, TaskList::Regular);
    EXPECT_EQ(runner.lists.removed[1].taskId, ended);
    for (TaskList list : {TaskList::Show, TaskList::Log, TaskList::Once, TaskList::Regular})
        EXPECT_EQ(runner.lists.populated.count(list), 1);
    EXPECT_FALSE(db.taskExists(once));
    EXPECT_FALSE(db.taskExists(ended));
}

// The engine fails on the history row of the third task: nothing of the pass remains, the
// lists are untouched, and the next pass works again.
TEST(CheckPass, DatabaseFailureInTheThirdTaskRollsBackTheWholePass) {
    TaskDatabase db;
    const qint32 once = db.add(TaskRow::once(at(2024, 5, 6, 8, 0)));
    const qint32 second = db.add(dueAtFullHour());
    const qint32 third = db.add(dueAtFullHour());
    const qint32 ended = db.add(dueAtFullHour().end(at(2024, 5, 6, 8, 0)));
    const qint32 fourth = db.add(dueAtFullHour());
    db.failHistoryRowsOf(third);
    PassRunner runner(db);

    EXPECT_THROW(runner.check(kNine), vb::VbError);
    EXPECT_EQ(db.count("TasksLog"), 0);
    EXPECT_EQ(db.count("TasksShow"), 0);
    EXPECT_TRUE(db.taskExists(once));
    EXPECT_TRUE(db.taskExists(ended));
    EXPECT_TRUE(db.taskValue(once, "LastTime").isNull());
    EXPECT_FALSE(db.taskValue(once, "Done").toBool());
    EXPECT_TRUE(runner.lists.untouched());
    EXPECT_EQ(db.workspace().TransactionDepth(), 0);

    db.database().Execute(QStringLiteral("DELETE FROM Tasks WHERE ID = ?"), {Variant(third)});
    runner.check(kNine);
    EXPECT_EQ(historyTaskIds(db), (QList<qint32>{once, second, fourth}));
    EXPECT_FALSE(db.taskExists(once));
    EXPECT_FALSE(db.taskExists(ended));
}

TEST(CheckPass, MalformedTaskIsLeftOutAndReportedOnceWhileItStaysMalformed) {
    TaskDatabase db;
    ReportedTasks reported;
    const qint32 first = db.add(dueAtFullHour());
    const qint32 second = db.add(dueAtFullHour());
    const qint32 broken = db.add(dueAtFullHour().set("StartTime", Variant::Null()));
    const qint32 badLine = db.add(dueAtFullHour().set("Line", "0|x"));
    const qint32 fourth = db.add(dueAtFullHour());
    PassRunner runner(db);

    runner.check(at(2024, 5, 6, 9, 0));
    EXPECT_EQ(historyTaskIds(db), (QList<qint32>{first, second, fourth}));
    EXPECT_EQ(reported.ids, (QList<qint32>{broken, badLine}));

    runner.check(at(2024, 5, 6, 10, 0));
    EXPECT_EQ(db.count("TasksLog"), 6);
    EXPECT_EQ(reported.ids.size(), 2);  // not again while the rows stay malformed

    db.update(broken, "StartTime", kStart);
    runner.check(at(2024, 5, 6, 11, 0));
    EXPECT_EQ(db.count("TasksLog"), 10);
    db.update(broken, "StartTime", Variant::Null());
    runner.check(at(2024, 5, 6, 12, 0));
    EXPECT_EQ(reported.ids, (QList<qint32>{broken, badLine, broken}));
}

// Without a reporter of its own, the pass hands a malformed task to the program's error report,
// which names the due test and the pass.
TEST(CheckPass, MalformedTaskGoesToTheErrorReportWithTheTestsName) {
    TaskDatabase db;
    db.add(TaskRow::daily("9", 0, kStart).set("Minutes", Variant::Null()));
    const qint32 good = db.add(dueAtFullHour());
    ErrTrap::reset();
    PassRunner runner(db);
    runner.check(kNine);
    EXPECT_EQ(historyTaskIds(db), QList<qint32>{good});
    const QString report = ErrTrap::GetErrorText();
    EXPECT_TRUE(report.contains(QStringLiteral("mCheckTasks.CheckTask1"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("mCheckTasks.CheckAllTasks"))) << report.toStdString();
    ErrTrap::reset();
}

TEST(CheckPass, LeadTimeThatCannotBeAppliedIsAMalformedTask) {
    TaskDatabase db;
    ReportedTasks reported;
    const qint32 broken = db.add(dueAtFullHour().lead(0, 10).set("BeforeType", qint16(9)));
    const qint32 nullLead = db.add(dueAtFullHour().lead(0, 10).set("BeforeValue", Variant::Null()));
    const qint32 good = db.add(dueAtFullHour());
    PassRunner runner(db);
    runner.check(kNine);
    EXPECT_EQ(historyTaskIds(db), QList<qint32>{good});
    EXPECT_EQ(reported.ids, (QList<qint32>{broken, nullLead}));
}

TEST(CheckPass, TaskWhoseNextOccurrenceFailsIsLeftOutAlone) {
    TaskDatabase db;
    ReportedTasks reported;
    const qint32 first = db.add(dueAtFullHour());
    const qint32 failing = db.add(dueAtFullHour());
    const qint32 third = db.add(dueAtFullHour());
    schedtest::NextOccurrenceFrom next([failing](const scheduler::TaskRecord& task, VbDate& date) {
        if (task.ID == failing) vb::Raise(vb::err::kTypeMismatch);
        date = at(2024, 5, 6, 10, 0);
        return QStringLiteral("next");
    });
    PassRunner runner(db);
    runner.check(kNine);

    EXPECT_EQ(historyTaskIds(db), (QList<qint32>{first, third}));
    EXPECT_TRUE(db.taskValue(failing, "LastTime").isNull());
    EXPECT_EQ(reported.ids, QList<qint32>{failing});
    ASSERT_EQ(runner.lists.nextTexts.size(), 2);
    EXPECT_EQ(runner.lists.nextTexts[0].taskId, first);
    EXPECT_EQ(runner.lists.nextTexts[1].taskId, third);
    for (const auto& added : runner.lists.added) EXPECT_NE(added.row.task.ID, failing);
}

// The pass after an editor save checks the minute of the last check again.
TEST(CheckPass, SecondPassOfAMinuteRecordsNothingTwiceButFiresTheSavedOneTimeTask) {
    TaskDatabase db;
    const qint32 repeating = db.add(TaskRow::hourly("0", at(2024, 1, 1)));
    const qint32 monthLead = db.add(TaskRow::daily("9", 0, at(2024, 1, 1)).lead(4, 1));
    PassRunner runner(db);
    runner.check(at(2024, 2, 29, 9, 0), 3);
    ASSERT_EQ(db.count("TasksLog"), 4);  // the month lead reminds for 29, 30 and 31 March

    const qint32 saved = db.add(TaskRow::once(at(2024, 2, 29, 8, 30)));
    runner.check(at(2024, 2, 29, 9, 0), 40, true);
    EXPECT_EQ(historyTaskIds(db), (QList<qint32>{repeating, monthLead, monthLead, monthLead, saved}));
    EXPECT_EQ(db.count("TasksShow"), 5);
    EXPECT_FALSE(db.taskExists(saved));
}

// A task that fired in an earlier minute fires in this one as usual.
TEST(CheckPass, OccurrenceOfAnotherMinuteIsNoRepeat) {
    TaskDatabase db;
    const qint32 id = db.add(TaskRow::hourly("0|1", kStart));
    PassRunner runner(db);
    runner.check(at(2024, 5, 6, 9, 0), 59);
    runner.check(at(2024, 5, 6, 9, 1), 0);
    EXPECT_EQ(historyTaskIds(db), (QList<qint32>{id, id}));
}

// A report may show a modal window during which the next tick runs: it must come after the
// pass's transaction has ended, so the tick's own pass runs whole and nothing is lost.
TEST(CheckPass, ReportsComeAfterThePassSoATickDuringThemRunsAWholePass) {
    TaskDatabase db;
    db.add(TaskRow::hourly("x", kStart));                                  // malformed
    const qint32 once = db.add(TaskRow::once(at(2024, 5, 6, 8, 0)));      // overdue
    const qint32 twice = db.add(TaskRow::hourly("0|1", kStart).set("Line", "0|1"));
    PassRunner runner(db);
    bool passWasRunning = true;
    {
        schedtest::LeftOutTasksTo reporter([&](qint32, std::exception_ptr) {
            passWasRunning = scheduler::DeferredReports::passRunning();
            runner.check(at(2024, 5, 6, 9, 1));  // the tick that runs inside the modal report
        });
        runner.check(kNine);
    }

    EXPECT_FALSE(passWasRunning);
    EXPECT_EQ(historyTaskIds(db), (QList<qint32>{once, twice, twice}));
    EXPECT_EQ(db.workspace().TransactionDepth(), 0);
}

TEST(CheckPass, RepeatingTaskWithNullPlannedOptionsFiresAtItsEventTime) {
    TaskDatabase db;
    const qint32 id = db.add(dueAtFullHour().set("PlannedOptions", Variant::Null()));
    PassRunner runner(db);
    runner.check(kNine);
    runner.check(at(2024, 5, 6, 10, 0));
    EXPECT_EQ(historyTaskIds(db), (QList<qint32>{id, id}));
}

TEST(CheckPass, TaskWhoseRecordingKeepsFailingIsReportedOnce) {
    TaskDatabase db;
    ReportedTasks reported;
    const qint32 failing = db.add(dueAtFullHour());
    schedtest::NextOccurrenceFrom next([](const scheduler::TaskRecord&, VbDate&) -> QString {
        vb::Raise(vb::err::kTypeMismatch);
    });
    PassRunner runner(db);
    runner.check(kNine);
    runner.check(at(2024, 5, 6, 10, 0));
    EXPECT_EQ(reported.ids, QList<qint32>{failing});
}

}  // namespace
