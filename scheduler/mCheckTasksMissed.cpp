#include "scheduler/mCheckTasksMissed.h"

#include "scheduler/DeferredReports.h"
#include "scheduler/LeftOutTaskReporter.h"
#include "scheduler/RecordedOccurrences.h"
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
#include "storage/TaskQueries.h"

#include <algorithm>
#include <span>
#include <vector>

vb::VbDate gTaskLastTime;
vb::VbDate gShiftedLastTime;
vb::VbDate gUnshiftedLastTime;
bool gLastTimeIsMonthEnd = false;
vb::VbDate gTaskStart;
vb::VbDate gTaskEnd;
vb::VbDate gCatchUpTime;

namespace mCheckTasks {

vb::VbDate CatchUpSettings::reachedTime() const { return catchUpTime.isZero() ? gStartupTime : catchUpTime; }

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

/// The latest occurrence of a repeating task that reminded between the minute its search starts
/// after (gTaskLastTime) and the catch-up's minute, both excluded.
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

/// A task that reminds at each start of the program: each start records it anew.
bool remindsAtEachStart(const TaskRecord& task) { return PlannedOptionOf(task) == scheduler::poEachStart; }

/// The search of one task; a task whose row cannot be searched is reported (once the pass has
/// ended) and left out. A failure of the database itself ends the pass. The occurrence a
/// search finds is recorded only when it is not recorded yet: a repeating task's LastTime is a
/// hint (scheduler/RecordedOccurrences.h), and the search may start before it; a one-time
/// task's Done may be owed still, or written over by another program. A task that reminds at
/// each start is the exception: each start records it anew.
std::optional<MissedRecord> searchTask(const dao::Database& database, const TaskRecord& task,
                                       const CatchUpSettings& settings) {
    try {
        std::optional<MissedRecord> missed = FindMissedOccurrence(task, settings);
        if (missed && !remindsAtEachStart(task) &&
            scheduler::occurrenceRecorded(database, task.ID, missed->occurrence.eventTime))
            return std::nullopt;
        return missed;
    } catch (const vb::VbError& error) {
        if (scheduler::isDatabaseFailure(error)) throw;
        reportLeftOutTask(task.ID, std::current_exception());
    } catch (...) {
        reportLeftOutTask(task.ID, std::current_exception());
    }
    return std::nullopt;
}

/// A task the search found something to record for, with what the recording reads of its row
/// (the rows added are copied from the task's row by the database).
struct Found {
    qint32 id = 0;
    vb::Variant type;
    vb::Variant plannedOptions;
    MissedRecord missed;
};

void recordMissed(RecordingTarget& target, const Found& found, VbDate catchUpTime) {
    TaskRecord task;
    task.ID = found.id;
    task.Type = found.type;
    task.PlannedOptions = found.plannedOptions;
    const Occurrence& occurrence = found.missed.occurrence;
    AddShow(target, task, occurrence.eventTime, catchUpTime, occurrence.plannedTime, found.missed.missed, false);
}

/// The one-time tasks that remind at a start of the program.
bool remindsAtStart(const TaskRecord& task) {
    if (task.Type.isNull() || !scheduler::IsOneTimeType(task.Type.toInteger())) return false;
    const qint16 option = PlannedOptionOf(task);
    return option == scheduler::poNextStart || option == scheduler::poEachStart;
}

/// Searches every active task, reading each row as the read reaches it: only what is to be
/// recorded is kept, so a start at which nothing was missed holds no more than one row.
std::vector<Found> searchActiveTasks(const dao::Database& database, const CatchUpSettings& settings) {
    std::vector<Found> found;
    dao::Recordset rows = database.OpenRecordset(storage::schema::kActiveSchedulesSql, dao::dbOpenForwardOnly);
    const scheduler::TaskRecordReader reader(rows);
    TaskRecord task;
    for (; !rows.Eof(); rows.MoveNext()) {
        reader.readInto(task);
        if (std::optional<MissedRecord> missed = searchTask(database, task, settings))
            found.push_back({task.ID, task.Type, task.PlannedOptions, *missed});
    }
    rows.Close();
    return found;
}

/// The tasks of one stretch of the pass share a savepoint: a savepoint per task would journal
/// every page twice. A stretch in which a recording fails is undone and done again task by
/// task, so that only the failing task is left out; errors of the database itself end the
/// pass (scheduler/TaskIsolation.h).
constexpr size_t kTasksPerStretch = 256;

bool recordStretch(const dao::Workspace& workspace, RecordingTarget& target, std::span<const Found> stretch,
                   VbDate catchUpTime) {
    dao::TransactionGuard level(workspace);
    try {
        for (const Found& task : stretch) recordMissed(target, task, catchUpTime);
    } catch (const vb::VbError& error) {
        level.rollback();
        if (scheduler::isDatabaseFailure(error)) throw;
        return false;
    }
    level.commit();
    return true;
}

void recordTaskByTask(const dao::Workspace& workspace, RecordingTarget& target, std::span<const Found> stretch,
                      VbDate catchUpTime) {
    for (const Found& task : stretch) {
        const std::exception_ptr failure =
            scheduler::recordIsolated(workspace, [&] { recordMissed(target, task, catchUpTime); });
        if (failure) reportLeftOutTask(task.id, failure);
    }
}

}  // namespace

void SetReferenceTimes(const TaskRecord& task) { SetReferenceTimes(task, gStartupTime, VbDate()); }

void SetReferenceTimes(const TaskRecord& task, VbDate catchUpTime, VbDate checkedUpTo, VbDate owedSince) {
    gCatchUpTime = catchUpTime;
    // The search needs a LastTime: a row without one is malformed here (invalid use of Null).
    gTaskLastTime = scheduler::catchUpSearchStart(task.LastTime.toDate(), catchUpTime, checkedUpTo, owedSince);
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
    SetReferenceTimes(task, settings.reachedTime(), settings.checkedUpTo, settings.owedSince);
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
        if (!storage::schema::anyActiveTask(database)) return;
        dao::TransactionGuard pass(workspace);
        // The tasks are read while the pass holds the write lock: another program's catch-up of
        // the same minute has then recorded what it found (and set LastTime, or deleted the
        // one-time tasks), and this one finds nothing of it again.
        const std::vector<Found> found = searchActiveTasks(database, settings);
        RecordingTarget target = RecordingTargetFor(database, nullptr, settings.checkSingleReminders);
        const storage::OwedFacts::WritesTogether oneWrite(target.owed);
        const VbDate catchUpTime = settings.reachedTime();
        for (size_t first = 0; first < found.size(); first += kTasksPerStretch) {
            const std::span<const Found> stretch(found.data() + first, std::min(kTasksPerStretch, found.size() - first));
            if (!recordStretch(workspace, target, stretch, catchUpTime))
                recordTaskByTask(workspace, target, stretch, catchUpTime);
        }
        if (!settings.readOnly && target.owed == nullptr) database.Execute(storage::schema::kDeleteDoneTasksSql);
        pass.commit();
    });
}

}  // namespace mCheckTasks
