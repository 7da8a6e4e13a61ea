#pragma once
// Bringing a task database of an older layout up to the current one, run on every writable
// connection. A layout is recognised by three marker fields; each adding step appends its
// group of fields to TasksLog, TasksShow and Tasks in one transaction.

#include <QtGlobal>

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

/// The five steps in their order, as every writable connection runs them, then the indexes and
/// the table of claimed due reminders (storage/DueClaims.h) that earlier versions of the
/// program did not make yet. A file that is busy or cannot be written raises its error.
void RunUpgradeSteps();

}  // namespace mAccess
