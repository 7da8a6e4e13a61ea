#include "scheduler/mCheckTasksMissed.h"

#include "scheduler/DeferredReports.h"
#include "scheduler/LeftOutTaskReporter.h"
#include "scheduler/TaskIsolation.h"

#include "scheduler/TaskRecordReader.h"
#include "scheduler/mCheckTasksNext.h"

#include "core/ErrTrap.h"
#include "core/ProgramState.h"
#include "core/mCommonValues.h"
#include "runtime/dao/DaoErrors.h"
#include "runtime/dao/Recordset.h"
#include "runtime/dao/TransactionGuard.h"
#include "runtime/vb/VbError.h"

#include <algorithm>
#include <vector>

vb::VbDate gTaskLastTime;
vb::VbDate gShiftedLastTime;
vb::VbDate gUnshiftedLastTime;
bool gLastTimeIsMonthEnd = false;
vb::VbDate gTaskStart;
vb::VbDate gTaskEnd;
vb::VbDate gCatchUpTime;

namespace mCheckTasks {

namespace {

using scheduler::TaskRecord;
using vb::VbDate;

constexpr qint16 kMonthOffset = 4;

/// Tells of a task the catch-up left out, once the catch-up's transaction has ended.
void reportLeftOutTask(qint32 taskId, std::exception_ptr error) {
    scheduler::DeferredReports::reportAfterPass(
        [taskId, error] { scheduler::leftOutTaskReporter().catchUpLeftOut(taskId, error); });
}

ErrTrap::ReportValue recordsetValue() { return ErrTrap::ReportValue::object(QStringLiteral("Recordset")); }

template <class Body>
std::optional<MissedRecord> trapped(const char* name, Body&& body) {
    const ErrTrap::ReportValue rst = recordsetValue();
    return ErrTrap::passOn(name, ErrTrap::args(rst, rst), body);
}

/// The latest occurrence of a repeating task that reminded between its last firing and the
/// start-up minute, both excluded. LastTime is set whenever an occurrence is recorded, so an
/// occurrence recorded before never falls in the gap again.
std::optional<MissedRecord> repeatingMissed(const TaskRecord& task) {
    const RepeatingSchedule schedule = ScheduleOfTask(task);
    if (!IsWellFormed(schedule))
        vb::Raise(vb::err::kInvalidProcedureCall,
                  QStringLiteral("The task's schedule is malformed (Day out of range)."));
    const VbDate event = LatestMissedEvent(schedule, gTaskLastTime, gCatchUpTime);
    if (event.isZero()) return std::nullopt;
    return MissedRecord{{event, ReminderOf(schedule, event)}, true};
}

/// A one-time task reminds at this start (options 3 and 4), or its reminder fell before the
/// start-up minute. The month rules are those of the minute check, so both agree.
std::optional<MissedRecord> oneTimeMissed(const TaskRecord& task) {
    const qint16 option = PlannedOptionOf(task);
    const VbDate eventTime = task.Time.toDate();
    if (option == scheduler::poNextStart || option == scheduler::poEachStart)
        return MissedRecord{{eventTime, VbDate()}, false};

    const bool atSpecifiedTime = option == scheduler::poAtSpecifiedTime;
    const VbDate target = atSpecifiedTime ? task.SpecifiedTime.toDate() : eventTime;
    const OneTimeMoments moments = OneTimeCheckMoments(target, atSpecifiedTime);
    if (!(moments.check > moments.target)) return std::nullopt;
    return MissedRecord{{eventTime, OneTimePlannedTime(task, option, eventTime, target)}, true};
}

/// A task left out of the pass, to be reported once its part of the pass stands.
struct LeftOut {
    qint32 taskId;
    std::exception_ptr error;
};

/// The search of one task; a task whose row cannot be searched is noted and left out.
std::optional<MissedRecord> searchTask(const TaskRecord& task, const CatchUpSettings& settings,
                                       QList<LeftOut>& leftOut) {
    try {
        return FindMissedOccurrence(task, settings);
    } catch (...) {
        leftOut.append({task.ID, std::current_exception()});
        return std::nullopt;
    }
}

void recordMissed(RecordingTarget& target, TaskRecord& task, const MissedRecord& found) {
    AddShow(target, task, found.occurrence.eventTime, gCatchUpTime, found.occurrence.plannedTime, found.missed, false);
}

/// The one-time tasks that remind at a start of the program.
bool remindsAtStart(const TaskRecord& task) {
    if (task.Type.isNull() || !scheduler::IsOneTimeType(task.Type.toInteger())) return false;
    const qint16 option = PlannedOptionOf(task);
    return option == scheduler::poNextStart || option == scheduler::poEachStart;
}

/// Undoes a stretch whose recording failed part-way; errors of the database itself end the
/// pass (scheduler/TaskIsolation.h).
void abandonStretch(dao::TransactionGuard& stretch, const vb::VbError& error) {
    stretch.rollback();
    if (scheduler::isDatabaseFailure(error)) throw;
}

/// The tasks of one stretch of the pass share a savepoint: a savepoint per task would journal
/// every page twice. A stretch in which a recording fails is undone and done again task by
/// task (taskByTask), so that only the failing task is left out.
constexpr int kTasksPerStretch = 256;

/// Searches and records up to kTasksPerStretch tasks from the current row under one savepoint.
/// False when a recording failed: the stretch has then been undone. `visited` receives the
/// rows as they were read, since the recordset keeps the changes that were undone.
bool catchUpStretch(const dao::Workspace& workspace, dao::Recordset& rstWork, const scheduler::TaskRecordReader& reader,
                    RecordingTarget& target, const CatchUpSettings& settings, std::vector<TaskRecord>& visited) {
    dao::TransactionGuard stretch(workspace);
    QList<LeftOut> leftOut;
    visited.clear();
    TaskRecord task;
    for (int i = 0; i < kTasksPerStretch && !rstWork.Eof(); ++i, rstWork.MoveNext()) {
        reader.readInto(task);
        visited.push_back(task);
        const std::optional<MissedRecord> found = searchTask(task, settings, leftOut);
        if (!found) continue;
        try {
            recordMissed(target, task, *found);
        } catch (const vb::VbError& error) {
            abandonStretch(stretch, error);
            return false;
        }
    }
    stretch.commit();
    for (const LeftOut& task : leftOut) reportLeftOutTask(task.taskId, task.error);
    return true;
}

/// The same stretch again, each task under a savepoint of its own, the rows read before taken
/// as they were then.
void catchUpTaskByTask(const dao::Workspace& workspace, dao::Recordset& rstWork,
                       const scheduler::TaskRecordReader& reader, RecordingTarget& target,
                       const CatchUpSettings& settings, const std::vector<TaskRecord>& visited) {
    TaskRecord task;
    for (size_t i = 0; i < size_t(kTasksPerStretch) && !rstWork.Eof(); ++i, rstWork.MoveNext()) {
        if (i < visited.size())
            task = visited[i];
        else
            reader.readInto(task);
        QList<LeftOut> leftOut;
        const std::optional<MissedRecord> found = searchTask(task, settings, leftOut);
        if (found) {
            const std::exception_ptr failure =
                scheduler::recordIsolated(workspace, [&] { recordMissed(target, task, *found); });
            if (failure) leftOut.append({task.ID, failure});
        }
        for (const LeftOut& t : leftOut) reportLeftOutTask(t.taskId, t.error);
    }
}

bool anyActiveTask(const dao::Database& database) {
    dao::Recordset any = database.OpenRecordset(
        QStringLiteral("SELECT ID FROM Tasks WHERE ") + scheduler::kActiveTasksCondition + QStringLiteral(" LIMIT 1"),
        dao::dbOpenForwardOnly);
    const bool found = !any.Eof();
    any.Close();
    return found;
}

/// Moves to the row `index` rows after the first.
void moveToRow(dao::Recordset& rs, qint64 index) {
    rs.MoveFirst();
    for (qint64 i = 0; i < index && !rs.Eof(); ++i) rs.MoveNext();
}

}  // namespace

void SetReferenceTimes(const TaskRecord& task) { SetReferenceTimes(task, gStartupTime, VbDate()); }

void SetReferenceTimes(const TaskRecord& task, VbDate catchUpTime, VbDate checkedUpTo) {
    gCatchUpTime = catchUpTime;
    // A minute checked already counts as a firing: nothing at or before it is missed.
    gTaskLastTime = std::max(task.LastTime.toDate().toMinute(), checkedUpTo);
    gUnshiftedLastTime = VbDate();
    gUnshiftedCheckTime = VbDate();
    gLastTimeIsMonthEnd = false;
    gCheckTimeIsMonthEnd = false;
    gMonthOffset = 0;
    gShiftedLastTime = gTaskLastTime;
    gShiftedCheckTime = gCatchUpTime;
    if (PlannedOptionOf(task) == scheduler::poBefore) {
        const qint16 unit = task.BeforeType.toInteger();
        const qint16 value = task.BeforeValue.toInteger();
        if (unit == scheduler::buMonths) {
            gLastTimeIsMonthEnd = mCommon::IsLastDayOfMonth(gTaskLastTime);
            gCheckTimeIsMonthEnd = mCommon::IsLastDayOfMonth(gCatchUpTime);
            gUnshiftedLastTime = gTaskLastTime;
            gUnshiftedCheckTime = gCatchUpTime;
            gMonthOffset = kMonthOffset;
        }
        gShiftedLastTime = MyDateAdd(unit, value, 1, gTaskLastTime);
        gShiftedCheckTime = MyDateAdd(unit, value, 1, gCatchUpTime);
    }
    const qint16 type = task.Type.isNull() ? qint16(-1) : task.Type.toInteger();
    if (!scheduler::IsOneTimeType(type)) {
        gTaskStart = task.StartTime.toDate().toMinute();
        gTaskEnd = task.EndTime.isNull() ? VbDate() : task.EndTime.toDate().toMinute();
    }
}

std::optional<MissedRecord> CheckTaskMissed0(const TaskRecord& task) {
    return trapped("mCheckTasks.CheckTaskMissed0(rstWork,rstShow)", [&] { return repeatingMissed(task); });
}
std::optional<MissedRecord> CheckTaskMissed1(const TaskRecord& task) {
    return trapped("mCheckTasks.CheckTaskMissed1(rstWork,rstShow)", [&] { return repeatingMissed(task); });
}
std::optional<MissedRecord> CheckTaskMissed2(const TaskRecord& task) {
    return trapped("mCheckTasks.CheckTaskMissed2(rstWork,rstShow)", [&] { return repeatingMissed(task); });
}
std::optional<MissedRecord> CheckTaskMissed3(const TaskRecord& task) {
    return trapped("mCheckTasks.CheckTaskMissed3(rstWork,rstShow)", [&] { return repeatingMissed(task); });
}
std::optional<MissedRecord> CheckTaskMissed33(const TaskRecord& task) {
    return trapped("mCheckTasks.CheckTaskMissed33(rstWork,rstShow)", [&] { return repeatingMissed(task); });
}
std::optional<MissedRecord> CheckTaskMissed4(const TaskRecord& task) {
    return trapped("mCheckTasks.CheckTaskMissed4(rstWork,rstShow)", [&] { return repeatingMissed(task); });
}
std::optional<MissedRecord> CheckTaskMissed5(const TaskRecord& task) {
    return trapped("mCheckTasks.CheckTaskMissed5(rstWork,rstShow)", [&] { return oneTimeMissed(task); });
}
std::optional<MissedRecord> CheckTaskMissed6(const TaskRecord& task) {
    return trapped("mCheckTasks.CheckTaskMissed6(rstWork,rstShow)", [&] { return oneTimeMissed(task); });
}

std::optional<MissedRecord> FindMissedOccurrence(const TaskRecord& task, bool checkPeriodicReminders) {
    CatchUpSettings settings;
    settings.checkPeriodicReminders = checkPeriodicReminders;
    return FindMissedOccurrence(task, settings);
}

std::optional<MissedRecord> FindMissedOccurrence(const TaskRecord& task, const CatchUpSettings& settings) {
    if (task.Type.isNull()) return std::nullopt;
    const qint16 type = task.Type.toInteger();
    if (scheduler::IsRepeatingType(type) && !settings.checkPeriodicReminders) return std::nullopt;
    if (!scheduler::IsRepeatingType(type) && !scheduler::IsOneTimeType(type)) return std::nullopt;
    if (!settings.startupReminders && remindsAtStart(task)) return std::nullopt;
    SetReferenceTimes(task, settings.catchUpTime.isZero() ? gStartupTime : settings.catchUpTime,
                      settings.checkedUpTo);
    switch (type) {
    case scheduler::ttHourly: return CheckTaskMissed0(task);
    case scheduler::ttDaily: return CheckTaskMissed1(task);
    case scheduler::ttWeekly: return CheckTaskMissed2(task);
    case scheduler::ttMonthly: return task.Day.isNull() ? CheckTaskMissed3(task) : CheckTaskMissed33(task);
    case scheduler::ttYearly: return CheckTaskMissed4(task);
    case scheduler::ttOnce: return CheckTaskMissed5(task);
    default: return CheckTaskMissed6(task);
    }
}

void CheckMissedTasks(const dao::Workspace& workspace, const dao::Database& database,
                      const CatchUpSettings& settings) {
    if (scheduler::DeferredReports::passRunning()) return;
    scheduler::DeferredReports reports;  // delivered when this returns or fails
    ErrTrap::passOn("mCheckTasks.CheckMissedTasks", {}, [&] {
        // Without an active task nothing is begun (another program may hold the write lock).
        if (!anyActiveTask(database)) return;
        dao::TransactionGuard pass(workspace);
        // The tasks are read while the pass holds the write lock: another program's catch-up of
        // the same minute has then recorded what it found (and set LastTime, or deleted the
        // one-time tasks), and this one finds nothing of it again.
        dao::Recordset rstWork = database.OpenRecordset(
            QStringLiteral("SELECT * FROM Tasks WHERE ") + scheduler::kActiveTasksCondition, dao::dbOpenSnapshot);
        RecordingTarget target{database, nullptr, settings.checkSingleReminders};
        const scheduler::TaskRecordReader reader(rstWork);
        std::vector<TaskRecord> visited;
        for (qint64 stretchStart = 0; !rstWork.Eof(); stretchStart += kTasksPerStretch) {
            if (catchUpStretch(workspace, rstWork, reader, target, settings, visited)) continue;
            moveToRow(rstWork, stretchStart);
            catchUpTaskByTask(workspace, rstWork, reader, target, settings, visited);
        }
        if (!settings.readOnly) database.Execute(scheduler::kDeleteDoneTasksSql);
        pass.commit();
    });
}

}  // namespace mCheckTasks
