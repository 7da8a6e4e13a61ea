// The check pass over the active tasks for one minute.

#include "scheduler/mCheckTasksFire.h"

#include "scheduler/DeferredReports.h"
#include "scheduler/DeferredTaskLists.h"
#include "scheduler/KeptSchedules.h"
#include "scheduler/LeftOutTaskReporter.h"
#include "scheduler/TaskIsolation.h"
#include "scheduler/TaskRecordReader.h"
#include "scheduler/mCheckTasksDue.h"

#include "core/ErrTrap.h"
#include "core/ProgramState.h"
#include "runtime/dao/TransactionGuard.h"
#include "runtime/registry/Registry.h"
#include "runtime/vb/VbError.h"
#include "storage/StorageState.h"

#include <QSet>
#include <optional>
#include <vector>

namespace mCheckTasks {

using scheduler::TaskList;
using scheduler::TaskRecord;
using vb::Variant;
using vb::VbDate;

namespace {

// What the due tests need of one task; the whole row only when the lists are told.
const QString kScheduleSql = QStringLiteral(
    "SELECT ID, Type, Line, Minutes, Time, Day, PlannedOptions, BeforeType, BeforeValue, "
    "SpecifiedTime, Interval, StartTime, EndTime, LastTime FROM Tasks WHERE ID = ? AND ") +
    scheduler::kActiveTasksCondition;
const QString kTaskRowSql = QStringLiteral("SELECT * FROM Tasks WHERE ID = ? AND ") + scheduler::kActiveTasksCondition;
const QString kMarkDoneSql = QStringLiteral("UPDATE Tasks SET Done = 1 WHERE ID = ?");

/// Tasks whose malformed rows were reported and have not been tested cleanly since.
QSet<qint32>& reportedMalformedTasks() {
    static QSet<qint32> ids;
    return ids;
}

bool isOneTime(const Variant& type) { return !type.isNull() && scheduler::IsOneTimeType(type.toInteger()); }
bool isRepeating(const Variant& type) { return !type.isNull() && scheduler::IsRepeatingType(type.toInteger()); }

/// The task's row as the query gives it; nothing when it is gone or no longer active.
std::optional<TaskRecord> readTask(const dao::Database& database, const QString& sql, qint32 id) {
    dao::Recordset rs = database.OpenRecordset(sql, dao::dbOpenSnapshot, {Variant(id)});
    std::optional<TaskRecord> task;
    if (!rs.Eof()) task = scheduler::TaskRecordReader(rs).read();
    rs.Close();
    return task;
}

void noteMalformedTask(qint32 taskId, std::exception_ptr error) {
    if (reportedMalformedTasks().contains(taskId)) return;
    reportedMalformedTasks().insert(taskId);
    scheduler::DeferredReports::reportAfterPass(
        [taskId, error] { scheduler::leftOutTaskReporter().checkPassLeftOut(taskId, error); });
}

/// The due test of one task, isolated: a malformed row gives no result and is reported once.
std::optional<DueResult> dueTestOf(const TaskRecord& task) {
    try {
        ShiftCheckTime(task);
        return CheckTask(task);
    } catch (const vb::VbError&) {
        noteMalformedTask(task.ID, std::current_exception());
        return std::nullopt;
    }
}

void markScheduleEnded(const dao::Database& database, TaskRecord& task, scheduler::TaskLists& lists) {
    database.Execute(kMarkDoneSql, {Variant(task.ID)});
    task.Done = Variant(true);
    lists.removeTaskRows(TaskList::Regular, task.ID);
    lists.Populate(TaskList::Regular);
}

/// Records what the due test found for the task.
void recordDueResult(RecordingTarget& target, TaskRecord& task, const DueResult& due) {
    scheduler::TaskLists& lists = *target.lists;
    if (due.scheduleEnded) markScheduleEnded(target.database, task, lists);
    // The pass that follows an editor save checks the same minute again: what this task
    // recorded since the minute began is not recorded twice.
    const bool firedThisMinute = !task.LastTime.isNull() && task.LastTime.toDate() >= gCheckTime;
    for (const Occurrence& occurrence : due.occurrences) {
        if (firedThisMinute && isRepeating(task.Type) &&
            OccurrenceAlreadyRecorded(target.database, task.ID, occurrence.eventTime))
            continue;
        AddShow(target, task, occurrence.eventTime, gCheckTime, occurrence.plannedTime, false, true);
    }
    if (due.isDue() && isOneTime(task.Type)) {
        lists.removeTaskRows(TaskList::Once, task.ID);
        lists.Populate(TaskList::Once);
    }
}

/// A task the due test found due (or ended) this minute.
struct Found {
    TaskRecord schedule;
    DueResult due;
};

/// Reads and tests the tasks whose minute has come; the others cannot come due now. Tasks
/// that stay as they are (not due, or malformed) are kept for the minutes to come.
std::vector<Found> testTasks(const dao::Database& database, const QList<qint32>& ids) {
    scheduler::DatabaseSchedules& schedules = scheduler::passSchedules();
    std::vector<Found> found;
    for (const qint32 id : ids) {
        const std::optional<TaskRecord> schedule = readTask(database, kScheduleSql, id);
        if (!schedule) continue;  // deleted or made inactive: the schedules are read again anyway
        const std::optional<DueResult> due = dueTestOf(*schedule);
        if (due && (due->scheduleEnded || due->isDue())) {
            found.push_back({*schedule, *due});
            continue;
        }
        if (due) reportedMalformedTasks().remove(id);  // tested cleanly: a new fault is news again
        schedules.keepAfterTest(*schedule, gCheckTime);
    }
    return found;
}

/// Records one found task under a savepoint of its own: a task whose values cannot be recorded
/// is left out alone (scheduler/TaskIsolation.h). True when the task was finished (marked Done).
bool recordOneTask(const dao::Workspace& workspace, RecordingTarget& target, scheduler::DeferredTaskLists& deferred,
                   const Found& found, bool wholeRow) {
    const qint32 id = found.schedule.ID;
    const qsizetype listMark = deferred.mark();
    bool finished = false;
    const std::exception_ptr failure = scheduler::recordIsolated(workspace, [&] {
        // The row as it is now that the pass holds the write lock: another program's pass of
        // the same minute may have recorded or deleted it meanwhile.
        std::optional<TaskRecord> task = readTask(target.database, wholeRow ? kTaskRowSql : kScheduleSql, id);
        if (!task) {
            finished = true;
            return;
        }
        recordDueResult(target, *task, found.due);
        finished = !task->Done.isNull() && task->Done.toBool();
    });
    if (failure) {
        deferred.rollbackTo(listMark);
        noteMalformedTask(id, failure);
        return false;
    }
    reportedMalformedTasks().remove(id);
    return finished;
}

void runPass(const dao::Workspace& workspace, const dao::Database& database, scheduler::TaskLists* lists) {
    scheduler::DatabaseSchedules& schedules = scheduler::passSchedules();
    const std::vector<Found> found = testTasks(database, schedules.tasksToTest(database, gCheckTime));
    // Done rows are deleted by a pass that finds an active task, even when nothing is due.
    const bool deleteDone = schedules.doneRowsMayExist() && schedules.anyActiveTask();
    if (found.empty() && !deleteDone) return;

    scheduler::DeferredTaskLists deferred(lists);
    RecordingTarget target{database, &deferred, true};
    try {
        dao::TransactionGuard pass(workspace);
        bool anyFinished = false;
        for (const Found& task : found) {
            if (recordOneTask(workspace, target, deferred, task, lists != nullptr))
                anyFinished = true;
            else
                schedules.keepAfterTest(task.schedule, gCheckTime);
        }
        if (anyFinished || deleteDone) database.Execute(scheduler::kDeleteDoneTasksSql);
        pass.commit();
    } catch (...) {
        schedules.forget();  // what was kept during the pass may have been undone
        throw;
    }
    schedules.ownWritesCommitted(database);
    deferred.apply();
}

}  // namespace

void CheckAllTasks(const dao::Workspace& workspace, const dao::Database& database,
                   scheduler::TaskLists* lists, bool pFromSave) {
    // Never a pass inside a running one: its transaction is still open. (Reports wait for the
    // pass's end, so no modal window opens during a pass; this guards the transaction anyway.)
    if (scheduler::DeferredReports::passRunning()) return;
    scheduler::DeferredReports reports;
    try {
        ErrTrap::passOn("mCheckTasks.CheckAllTasks", ErrTrap::args(pFromSave), [&] {
            runPass(workspace, database, lists);
        });
    } catch (...) {
        reports.deliver();
        throw;
    }
    reports.deliver();
}

void CheckAllTasks(bool pFromSave) {
    CheckAllTasks(gWorkspace, gDatabase, registry::find<scheduler::TaskLists>(), pFromSave);
}

void ForgetReportedMalformedTasks() { reportedMalformedTasks().clear(); }

void ForgetKeptSchedules() { scheduler::passSchedules().forget(); }

}  // namespace mCheckTasks
