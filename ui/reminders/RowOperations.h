#pragma once
// The operations on the rows of the one-time, repeating and history lists: the task editor
// for the selected task, a copy of it or a reactivated history entry; deleting the selected
// task or history entry; clearing the history. Each acts on the first selected row of its list
// and does nothing without one (no editor window is made, nothing is asked).
//
// A deletion takes the row's ID before it asks and, after "Yes", deletes that ID if it still
// exists: the timers keep running while the question waits, so the selection may move (a
// fired one-time task leaves its list), and the task the user confirmed, and only it, goes.
// A deleted task that was the last row naming its e-mail password takes the secret with it.

class Form1;

namespace reminders::rows {

void EditTask(Form1& window, bool isOnce);
void MakeCopy(Form1& window, bool isOnce);
void TasksLogReactivate(Form1& window);
/// Deletes the selected task of the one-time (`isOnce`) or repeating list, asking first while
/// gDeleteReminderWarning is on.
void DeleteTask(Form1& window, bool isOnce);
void TasksLogDelete(Form1& window);
/// Clears the whole history; needs a selected history row and always asks.
void TasksLogDeleteAll(Form1& window);

}  // namespace reminders::rows
