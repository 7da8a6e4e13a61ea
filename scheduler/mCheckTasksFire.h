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
#include "storage/OwedFacts.h"

#include <QString>

namespace mCheckTasks {

/// Where occurrences are recorded: the task database and the main window's lists.
struct RecordingTarget {
    dao::Database database;
    /// The lists to tell, or nullptr for none.
    scheduler::TaskLists* lists = nullptr;
    /// The preference CheckSingleReminders: record missed occurrences at all.
    bool checkSingleReminders = true;
    /// While the file cannot be written: the facts kept instead of rows (storage/OwedFacts.h);
    /// nullptr: the rows are written.
    storage::OwedFacts* owed = nullptr;
    /// The database they are owed to: its key, and its path and file there, as each fact notes
    /// them (storage::OwedFact).
    struct OwedTo {
        QString key;
        QString path;
        QString file;
    } owedTo;
};

/// The target for `database` as the availability state says: rows, or owed facts while its
/// file cannot be written.
RecordingTarget RecordingTargetFor(const dao::Database& database, scheduler::TaskLists* lists,
                                   bool checkSingleReminders);

/// Records one occurrence of `task` (whose fields are as stored; kept in step with its row):
/// sets LastTime (and Done for a one-time task that does not remind at each start), brings the
/// next occurrence in the repeating list up to date, and adds a TasksShow row (not while a
/// reminder of an at-each-start task is still waiting) and a TasksLog row, which `pRunShow`
/// also hands to the lists. The rows are copied from the task's row by the database, as stored;
/// a zero `pPlannedTime` leaves PlannedTime Null. The due reminder's EmailPassword is the
/// task's (the reference to its secret, storage/TaskPasswords.h), the history row's is Null;
/// the due reminder is held by this copy of the program from the same transaction on
/// (storage/DueClaims.h).
/// Runs inside the caller's transaction. With owed facts as the target nothing is written: the
/// task is marked in memory only, one fact is kept, and the lists get rows that name it.
void AddShow(RecordingTarget& target, scheduler::TaskRecord& task, vb::VbDate pEventTime, vb::VbDate pExecutedTime,
             vb::VbDate pPlannedTime, bool missed, bool pRunShow);

/// Records a missed occurrence of `task` in the history alone, with no due reminder: its action
/// is not to run any more (an older one of several that waited, see scheduler/OwedRecording.h).
/// Marks the task fired as AddShow does; nothing but that while the preference does not record
/// missed occurrences. Runs inside the caller's transaction; writes rows only.
void AddMissedToHistory(RecordingTarget& target, scheduler::TaskRecord& task, vb::VbDate pEventTime,
                        vb::VbDate pExecutedTime, vb::VbDate pPlannedTime);

/// True when TasksShow holds a row of the task: a due reminder of it is still waiting.
bool EachStartupAlreadyShow(const dao::Database& database, qint32 pID);

/// The check over all active tasks for the minute in gCheckTime: tests with the due test of its
/// kind each task that can come due in this minute (the others are known, from the schedules
/// kept between passes, not to), records what comes due, ends the tasks whose schedule has
/// passed and deletes every task marked Done, all in one transaction of `workspace`, begun only
/// when there is something to write. The lists (nullptr: none) are told only after the commit.
/// `pFromSave` (the task editor's save) changes nothing in the pass.
///
/// A minute may be checked more than once (the clock set back, the pass after an editor save,
/// another program on the same database, a clock that stood ahead put right, the retry of a
/// minute that found the database busy): an occurrence is recorded unless it is recorded
/// already (a one-time task marked Done; the occurrence in the history or the due list; the
/// minutes LastTime vouches for after a small step of the clock, scheduler/RecordedOccurrences.h).
/// What is recorded is
/// decided from rows read before another program could write: when one has committed since the
/// pass read the tasks, the pass reads and tests them again once it holds the write lock.
///
/// A task that cannot be read, tested or recorded because of its values (a malformed row) is
/// left out of the pass, its error reported once, and the others go on; a task another
/// program's pass deleted meanwhile is passed over. A failure of the database rolls back the
/// whole pass and is passed on; the lists are then left as they were. The active tasks are
/// those with Active other than 0, as in the catch-up (storage/TaskQueries.h).
void CheckAllTasks(const dao::Workspace& workspace, const dao::Database& database,
                   scheduler::TaskLists* lists, bool pFromSave);

/// A task that the pass leaves out is told to scheduler::leftOutTaskReporter() (by default the
/// program's error report) once per task, until the task has been tested without error again;
/// the repeating list's next-occurrence text comes from scheduler::nextOccurrenceSource().

/// Forgets which malformed tasks were reported (a new database, tests).
void ForgetReportedMalformedTasks();

/// Drops the schedules the pass keeps between minutes (scheduler/KeptSchedules.h): the next
/// pass reads every active task again. Nothing needs to call it after writing task rows
/// through the program's connection or another one: the pass notices such writes itself.
void ForgetKeptSchedules();

}  // namespace mCheckTasks
