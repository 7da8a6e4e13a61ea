#pragma once
// Bringing a task database of an older layout up to the current one, run on every writable
// connection. A layout is recognised by three marker fields; each adding step appends its
// group of fields to TasksLog, TasksShow and Tasks in one transaction.

#include "runtime/dao/Database.h"
#include "runtime/dao/Workspace.h"
#include "runtime/vb/VbDate.h"

#include <QtGlobal>
#include <functional>

namespace mAccess {

/// Appends the action, e-mail, sound and error fields (marker: AcionType in TasksLog) and
/// gives the old rows a reminder message with the default sound. 1 when it appended and
/// committed; 0 when the marker was present or a failure of the three classes was shown.
qint32 AddTableField();
/// Appends LastTime (marker: LastTime in TasksLog) and gives every task the creation time
/// of the file recorded in WorkTime.
qint32 AddTableField2();
/// An empty Tasks.LastTime becomes the present date and time.
void FixNullLastTime();
/// Appends Interval, StartTime and EndTime (marker: Interval in Tasks).
qint32 AddTableField3();
/// An empty Interval becomes 1; an empty StartTime of a repeating task is taken from Created.
void Fix2();

/// The five steps in their order, as every writable connection runs them, then the indexes, the
/// table of claimed due reminders (storage/DueClaims.h) and the empty table of the file's
/// identity (storage/DatabaseIdentity.h) that earlier versions of the program did not make yet;
/// in one transaction, however long it takes (no statement time bound). A file that is busy or
/// cannot be written raises its error.
void RunUpgradeSteps();

/// True when the file of the program's connection needs the upgrade and holds so many rows that
/// it takes more than a moment: it then runs on a connection of its own
/// (storage/BackgroundUpgrade.h) while the window shows how far it got.
bool UpgradeTakesLong();
/// How many times RunUpgradeStepsOn tells of a step done.
int UpgradeStepCount();
/// The same steps on `database`, a connection of its own that only the calling thread uses:
/// nothing of the program's state is read or written (`now` stands for the present time), and
/// `stepDone` is told after each step. Raises the database's errors (the transaction rolled
/// back). True when the file held no creation time for its tasks (ReportUpgradeSkips).
bool RunUpgradeStepsOn(const dao::Workspace& workspace, const dao::Database& database, vb::VbDate now,
                       const std::function<void()>& stepDone);
/// Tells what RunUpgradeStepsOn skipped, on the program's thread.
void ReportUpgradeSkips(bool creationTimeMissing);

}  // namespace mAccess
