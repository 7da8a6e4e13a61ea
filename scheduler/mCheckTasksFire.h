#pragma once
// The check over all active tasks for one minute, and the recording of each occurrence that
// comes due: the task's row is marked, a due-reminder row and a history row are added, and the
// main window's lists are told.

#include "scheduler/TaskLists.h"
#include "scheduler/TaskRecord.h"

#include "runtime/dao/Database.h"
#include "runtime/dao/Recordset.h"
#include "runtime/dao/Workspace.h"
#include "runtime/vb/VbDate.h"

#include <QString>
#include <exception>
#include <functional>

namespace mCheckTasks {

/// Where occurrences are recorded: the task database, the caller's append recordset on
/// TasksShow ("SELECT * FROM TasksShow WHERE ID = 0"), and the main window's lists.
struct RecordingTarget {
    dao::Database database;
    dao::Recordset rstShow;
    /// The lists to tell, or nullptr for none.
    scheduler::TaskLists* lists = nullptr;
    /// The preference CheckSingleReminders: record missed occurrences at all.
    bool checkSingleReminders = true;
    /// The append recordset on TasksLog, opened on first use and kept for the caller's pass.
    dao::Recordset rstLog;
};

/// Records one occurrence of the task on the current row of `rstWork` (read into `task`, which
/// is kept in step with the row): sets LastTime (and Done for a one-time task that does not
/// remind at each start), brings the next occurrence in the repeating list up to date, and
/// adds a TasksShow row (not while a reminder of an at-each-start task is still waiting) and a
/// TasksLog row, which `pRunShow` also hands to the lists. A zero `pPlannedTime` leaves
/// PlannedTime Null. Runs inside the caller's transaction.
void AddShow(dao::Recordset& rstWork, RecordingTarget& target, scheduler::TaskRecord& task,
             vb::VbDate pEventTime, vb::VbDate pExecutedTime, vb::VbDate pPlannedTime, bool missed,
             bool pRunShow);

/// True when TasksShow holds a row of the task: a due reminder of it is still waiting.
bool EachStartupAlreadyShow(const dao::Database& database, qint32 pID);

/// True when TasksLog or TasksShow already holds the occurrence of the task at `eventTime`.
bool OccurrenceAlreadyRecorded(const dao::Database& database, qint32 taskId, vb::VbDate eventTime);

/// The check over all active tasks for the minute in gCheckTime: tests each task with the due
/// test of its kind and records what comes due, ends the tasks whose schedule has passed and
/// deletes every task marked Done, all in one transaction of `workspace`. The lists are told
/// only after the commit. `pFromSave` (the task editor's save) changes nothing in the pass.
///
/// A task that cannot be tested (a malformed row) is left out of the pass, its error reported
/// once, and the others go on. A failure of the database rolls back the whole pass and is
/// passed on; the lists are then left as they were.
void CheckAllTasks(const dao::Workspace& workspace, const dao::Database& database,
                   scheduler::TaskLists* lists, bool pFromSave);

/// The same pass on the program's task database (gWorkspace, gDatabase) and the lists set by
/// SetTaskLists.
void CheckAllTasks(bool pFromSave);
/// The main window's lists, told by the passes of CheckAllTasks(bool); nullptr for none.
void SetTaskLists(scheduler::TaskLists* lists);

/// The next occurrence of a task as the repeating list shows it; its date in ReturnAsDate.
using NextOccurrenceSource = std::function<QString(const scheduler::TaskRecord& task, vb::VbDate& ReturnAsDate)>;
/// Sets what gives the next-occurrence text (tests); an empty function restores the default,
/// mCheckTasks::NextPoint2.
void SetNextOccurrenceSource(NextOccurrenceSource source);

/// Told of a task that the pass left out because its row is malformed: once per task, until
/// the task has been tested without error again.
using MalformedTaskReporter = std::function<void(qint32 taskId, std::exception_ptr error)>;
/// Sets the reporter; an empty function restores the default, the program's error report.
void SetMalformedTaskReporter(MalformedTaskReporter reporter);
/// Forgets which malformed tasks were reported (a new database, tests).
void ForgetReportedMalformedTasks();

}  // namespace mCheckTasks
