#pragma once
// The start-up catch-up: occurrences that fell due while the program was not running. For
// every active task it finds the latest occurrence whose reminder fell after the minutes the
// task's LastTime vouches for (scheduler/RecordedOccurrences.h: none when it lies far ahead, as
// when stamped by a clock that stood ahead) and before the start-up minute, records it as
// missed (the start-up minute as executed time) unless the history or the due list holds it,
// and records at once the one-time tasks that remind at the next or at each start. All of it runs in one transaction, and the tasks are
// read once it holds the write lock, so that two programs on one database never record an
// occurrence twice; the tasks marked Done are deleted at its end.

#include "scheduler/TaskRecord.h"
#include "scheduler/mCheckTasksDue.h"
#include "scheduler/mCheckTasksFire.h"

#include "runtime/dao/Database.h"
#include "runtime/dao/Workspace.h"
#include "runtime/vb/VbDate.h"

#include <optional>

// Reference times of the task under examination, set by SetReferenceTimes before its search.
// With gShiftedCheckTime, gUnshiftedCheckTime, gCheckTimeIsMonthEnd and gMonthOffset
// (mCheckTasksDue.h), which the catch-up sets from the start-up minute.
/// The minute after which the search looks: the last minute checked already, or the last one
/// the task's LastTime vouches for (the zero date: the schedule's start).
extern vb::VbDate gTaskLastTime;
/// gTaskLastTime moved forward by the lead time when the task reminds before its event.
extern vb::VbDate gShiftedLastTime;
/// gTaskLastTime while the lead time is counted in months, else the zero date.
extern vb::VbDate gUnshiftedLastTime;
/// While the lead time is counted in months: gTaskLastTime lies on the last day of its month.
extern bool gLastTimeIsMonthEnd;
/// StartTime and EndTime to the minute (repeating kinds; gTaskEnd only when EndTime is set).
extern vb::VbDate gTaskStart;
extern vb::VbDate gTaskEnd;
/// The minute the catch-up reaches: the start-up minute, or the present minute when the
/// scheduler tick catches up minutes it could not check (a suspend, the clock set forward).
extern vb::VbDate gCatchUpTime;

namespace mCheckTasks {

/// What the catch-up records for one task.
struct MissedRecord {
    Occurrence occurrence;
    /// False for the one-time tasks that remind at start-up: they are due, not missed.
    bool missed = true;
};

/// Sets the reference times above for `task` and the start-up minute gStartupTime.
void SetReferenceTimes(const scheduler::TaskRecord& task);
/// The same for a catch-up that reaches `catchUpTime`, where every minute up to `checkedUpTo`
/// (the zero date: none) was checked already, so no reminder at or before it counts as missed.
/// In such a catch-up of a running program, LastTime's own minute is searched too (an earlier
/// catch-up up to that minute stamped it, and the check of the minute may have found the
/// database busy): the history decides whether its occurrence was recorded.
/// `owedSince` (the zero date: none) is the first minute whose check the previous run owed.
void SetReferenceTimes(const scheduler::TaskRecord& task, vb::VbDate catchUpTime, vb::VbDate checkedUpTo,
                       vb::VbDate owedSince = {});

// The searches of one task, per kind (Type 0 to 4, 3 with Day set being the Nth weekday;
// 5 and 6 the one-time kinds). They read the reference times and record nothing.
std::optional<MissedRecord> CheckTaskMissed0(const scheduler::TaskRecord& task);
std::optional<MissedRecord> CheckTaskMissed1(const scheduler::TaskRecord& task);
std::optional<MissedRecord> CheckTaskMissed2(const scheduler::TaskRecord& task);
std::optional<MissedRecord> CheckTaskMissed3(const scheduler::TaskRecord& task);
std::optional<MissedRecord> CheckTaskMissed33(const scheduler::TaskRecord& task);
std::optional<MissedRecord> CheckTaskMissed4(const scheduler::TaskRecord& task);
std::optional<MissedRecord> CheckTaskMissed5(const scheduler::TaskRecord& task);
std::optional<MissedRecord> CheckTaskMissed6(const scheduler::TaskRecord& task);

/// The search of the task's kind after setting its reference times; nothing for a Type that
/// names no kind, and for the repeating kinds while `checkPeriodicReminders` is off.
std::optional<MissedRecord> FindMissedOccurrence(const scheduler::TaskRecord& task,
                                                 bool checkPeriodicReminders);

/// The preferences the catch-up follows.
struct CatchUpSettings {
    /// CheckPeriodicReminders: search the repeating tasks at all.
    bool checkPeriodicReminders = true;
    /// CheckSingleReminders: add rows for missed occurrences (else only LastTime changes).
    bool checkSingleReminders = true;
    /// The program is read-only: the Done tasks are not deleted.
    bool readOnly = false;
    /// The minute the catch-up reaches, recorded as the executed time of what it finds; the
    /// zero date means the start-up minute gStartupTime.
    vb::VbDate catchUpTime;
    /// Every minute up to this one was checked already (the zero date: none was).
    vb::VbDate checkedUpTo;
    /// The first minute whose check the previous run of the program still owed when it ended
    /// (the zero date: none); a start's catch-up searches it, and the history decides.
    vb::VbDate owedSince;
    /// Records the one-time tasks that remind at the next or at each start of the program:
    /// only the catch-up at a start does.
    bool startupReminders = true;

    /// The minute the catch-up reaches: catchUpTime, or gStartupTime for the zero date.
    vb::VbDate reachedTime() const;
};

/// The search of the task's kind for the catch-up that `settings` describe.
std::optional<MissedRecord> FindMissedOccurrence(const scheduler::TaskRecord& task,
                                                 const CatchUpSettings& settings);

/// The catch-up pass over the active tasks of `database`, up to the settings' minute, in one
/// transaction of `workspace`. A task whose row cannot be searched or recorded is left out
/// (its changes undone), reported once, and the others go on; a failure of the database
/// itself rolls back the whole pass and is passed on.
void CheckMissedTasks(const dao::Workspace& workspace, const dao::Database& database,
                      const CatchUpSettings& settings);

}  // namespace mCheckTasks
