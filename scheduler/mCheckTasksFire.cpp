// The check pass over the active tasks for one minute.

#include "scheduler/mCheckTasksFire.h"

#include "scheduler/DeferredReports.h"
#include "scheduler/ListChanges.h"
#include "scheduler/KeptSchedules.h"
#include "scheduler/LeftOutTaskReporter.h"
#include "scheduler/RecordedOccurrences.h"
#include "scheduler/TaskIdList.h"
#include "scheduler/TaskIsolation.h"
#include "scheduler/TaskRecordReader.h"
#include "scheduler/mCheckTasksDue.h"

#include "core/ErrTrap.h"
#include "core/ProgramState.h"
#include "runtime/dao/TransactionGuard.h"
#include "runtime/vb/Clock.h"
#include "runtime/vb/VbError.h"
#include "storage/StorageState.h"
#include "storage/TaskQueries.h"

#include <QHash>
#include <QSet>
#include <optional>
#include <vector>

namespace mCheckTasks {

using scheduler::TaskList;
using scheduler::TaskRecord;
using vb::Variant;
using vb::VbDate;

namespace {

// What the due tests and the recording need of the tasks named by a JSON array of IDs (one
// statement, whatever their number); the whole rows only when the lists are told.
const QString kSchedulesSql = QStringLiteral("SELECT ") + storage::schema::kScheduleColumns + QStringLiteral(", Done FROM Tasks WHERE ") +
                              scheduler::kIdInListCondition + QStringLiteral(" AND ") + storage::schema::kActiveTasksCondition;
const QString kTaskRowsSql = QStringLiteral("SELECT * FROM Tasks WHERE ") + scheduler::kIdInListCondition +
                             QStringLiteral(" AND ") + storage::schema::kActiveTasksCondition;
const QString kMarkDoneSql = QStringLiteral("UPDATE Tasks SET Done = 1 WHERE ID = ?");

/// Tasks whose malformed rows were reported and have not been tested cleanly since.
QSet<qint32>& reportedMalformedTasks() {
    static QSet<qint32> ids;
    return ids;
}

bool isOneTime(const Variant& type) { return !type.isNull() && scheduler::IsOneTimeType(type.toInteger()); }

/// The rows of the tasks `ids` that are still there and active, by ID.
QHash<qint32, TaskRecord> readTasks(const dao::Database& database, const QString& sql, const QList<qint32>& ids) {
    QHash<qint32, TaskRecord> tasks;
    if (ids.isEmpty()) return tasks;
    dao::Recordset rs = database.OpenRecordset(sql, dao::dbOpenSnapshot, {Variant(scheduler::TaskIdList(ids))});
    const scheduler::TaskRecordReader reader(rs);
    for (; !rs.Eof(); rs.MoveNext()) {
        TaskRecord task = reader.read();
        tasks.insert(task.ID, std::move(task));
    }
    rs.Close();
    return tasks;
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

void markScheduleEnded(const RecordingTarget& target, TaskRecord& task) {
    // While the file cannot be written the task ends in memory: the next pass tests it again
    // and finds it ended again.
    if (target.owed == nullptr) target.database.Execute(kMarkDoneSql, {Variant(task.ID)});
    task.Done = Variant(true);
    if (target.lists == nullptr) return;
    target.lists->removeTaskRows(TaskList::Regular, task.ID);
    target.lists->Populate(TaskList::Regular);
}

bool isDone(const TaskRecord& task) { return !task.Done.isNull() && task.Done.toBool(); }

/// What the pass reads once it holds the write lock: the whole rows of the tasks to record
/// when the lists are told, and what is recorded already of the occurrences found.
struct ReadUnderLock {
    std::optional<QHash<qint32, TaskRecord>> rows;
    scheduler::RecordedOccurrences recorded;
};

/// Records what the due test found for the task.
void recordDueResult(RecordingTarget& target, TaskRecord& task, const DueResult& due,
                     const scheduler::RecordedOccurrences& recorded) {
    // A minute may be checked again: the clock set back (daylight saving's autumn hour replays
    // one every year), the pass after an editor save, another program's pass of the same
    // minute, the retry of a minute that found the database busy. What was recorded then is
    // not recorded twice, and what was not is recorded now (scheduler/RecordedOccurrences.h),
    // decided on the row as read, before this pass records anything of it.
    std::vector<const Occurrence*> toRecord;
    for (const Occurrence& occurrence : due.occurrences)
        if (!recorded.contains(task, occurrence.eventTime)) toRecord.push_back(&occurrence);
    if (due.scheduleEnded) markScheduleEnded(target, task);
    for (const Occurrence* occurrence : toRecord)
        AddShow(target, task, occurrence->eventTime, gCheckTime, occurrence->plannedTime, false, true);
    if (due.isDue() && isOneTime(task.Type) && target.lists != nullptr) {
        target.lists->removeTaskRows(TaskList::Once, task.ID);
        target.lists->Populate(TaskList::Once);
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
    const QHash<qint32, TaskRecord> rows = readTasks(database, kSchedulesSql, ids);
    std::vector<Found> found;
    for (const qint32 id : ids) {
        const auto schedule = rows.constFind(id);
        if (schedule == rows.constEnd()) continue;  // deleted or made inactive: read again anyway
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

/// Records one found task inside the caller's transaction level, on its row as read again
/// (`read.rows`) or as tested. True when the task is finished: marked Done, or gone meanwhile.
bool recordTask(RecordingTarget& target, const Found& found, const ReadUnderLock& read) {
    TaskRecord task = found.schedule;
    if (read.rows) {
        const auto row = read.rows->constFind(found.schedule.ID);
        if (row == read.rows->constEnd()) return true;
        task = *row;
    }
    recordDueResult(target, task, found.due, read.recorded);
    return isDone(task);
}

/// Records every found task under one savepoint (a savepoint per task would journal each page
/// again). When a task's values cannot be recorded the whole stretch is undone and nothing
/// is returned; a failure of the database goes on.
std::optional<std::vector<bool>> recordTogether(const dao::Workspace& workspace, RecordingTarget& target,
                                                scheduler::ListChanges& deferred,
                                                const std::vector<Found>& found, const ReadUnderLock& read) {
    const qsizetype listMark = deferred.mark();
    std::vector<bool> finished;
    dao::TransactionGuard stretch(workspace);
    try {
        for (const Found& task : found) finished.push_back(recordTask(target, task, read));
    } catch (const vb::VbError& error) {
        if (scheduler::isDatabaseFailure(error)) throw;
        stretch.rollback();
        deferred.rollbackTo(listMark);
        return std::nullopt;
    }
    stretch.commit();
    for (const Found& task : found) reportedMalformedTasks().remove(task.schedule.ID);
    return finished;
}

/// The same, each task under a savepoint of its own, so that a task whose values cannot be
/// recorded is left out alone (scheduler/TaskIsolation.h); a left-out task stays unfinished.
std::vector<bool> recordOneByOne(const dao::Workspace& workspace, RecordingTarget& target,
                                 scheduler::ListChanges& deferred, const std::vector<Found>& found,
                                 const ReadUnderLock& read) {
    std::vector<bool> finished;
    for (const Found& task : found) {
        const qsizetype listMark = deferred.mark();
        bool done = false;
        const std::exception_ptr failure =
            scheduler::recordIsolated(workspace, [&] { done = recordTask(target, task, read); });
        if (failure) {
            deferred.rollbackTo(listMark);
            noteMalformedTask(task.schedule.ID, failure);
        } else {
            reportedMalformedTasks().remove(task.schedule.ID);
        }
        finished.push_back(done);
    }
    return finished;
}

/// What the pass has to do in this minute, as the rows read tell it.
struct PassWork {
    std::vector<Found> found;
    /// Done rows are deleted by a pass that finds an active task, even when nothing is due.
    bool deleteDone = false;
    bool isEmpty() const { return found.empty() && !deleteDone; }
};

PassWork findWork(const dao::Database& database) {
    scheduler::DatabaseSchedules& schedules = scheduler::passSchedules();
    PassWork work;
    try {
        work.found = testTasks(database, schedules.tasksToTest(database, gCheckTime));
    } catch (...) {
        schedules.forget();  // the tasks taken out to be tested are no longer kept
        throw;
    }
    work.deleteDone = schedules.doneRowsMayExist() && schedules.anyActiveTask();
    return work;
}

void runPass(const dao::Workspace& workspace, const dao::Database& database, scheduler::TaskLists* lists) {
    scheduler::DatabaseSchedules& schedules = scheduler::passSchedules();
    PassWork work = findWork(database);
    if (work.isEmpty()) return;
    // As noted before anything was read: a commit of another program since then shows once
    // the pass holds the write lock.
    const qint64 versionRead = schedules.dataVersionSeen();

    // The lists are told only once the pass has been committed.
    scheduler::ListChanges deferred;
    RecordingTarget target = RecordingTargetFor(database, lists != nullptr ? &deferred : nullptr, true);
    const storage::OwedFacts::WritesTogether oneWrite(target.owed);
    try {
        dao::TransactionGuard pass(workspace);
        if (database.DataVersion() != versionRead) {
            // Another program wrote meanwhile (its pass of this minute may have recorded these
            // very occurrences, or deleted the tasks): what is recorded is decided again from
            // the rows as they are now that this pass holds the write lock.
            schedules.forget();
            work = findWork(database);
        }
        const std::vector<Found>& found = work.found;
        ReadUnderLock read;
        // The lists show whole rows: those of the tasks to record are read under the lock.
        if (lists != nullptr) {
            QList<qint32> ids;
            for (const Found& task : found) ids.append(task.schedule.ID);
            read.rows = readTasks(database, kTaskRowsSql, ids);
        }
        read.recorded = scheduler::RecordedOccurrences(database, gCheckTime, vb::Now());
        std::optional<std::vector<bool>> finished = recordTogether(workspace, target, deferred, found, read);
        if (!finished) finished = recordOneByOne(workspace, target, deferred, found, read);
        bool anyFinished = false;
        for (size_t i = 0; i < found.size(); ++i) {
            if ((*finished)[i])
                anyFinished = true;
            else
                schedules.keepAfterTest(found[i].schedule, gCheckTime);
        }
        if ((anyFinished || work.deleteDone) && target.owed == nullptr)
            database.Execute(storage::schema::kDeleteDoneTasksSql);
        pass.commit();
    } catch (...) {
        schedules.forget();  // what was kept during the pass may have been undone
        throw;
    }
    schedules.ownWritesCommitted(database);
    if (lists != nullptr) deferred.replayOn(*lists);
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


void ForgetReportedMalformedTasks() { reportedMalformedTasks().clear(); }

void ForgetKeptSchedules() { scheduler::passSchedules().forget(); }

}  // namespace mCheckTasks
