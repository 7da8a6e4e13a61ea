#pragma once
// The windows and operations that the main window reaches but other parts of the program
// build: the task editor (Form2), the login and About windows (Form24, Form10), and the
// reminder handling (the pass over the due reminders with its popups and reminder windows,
// acknowledging, postponing and the remind-later menu, and the operations on the lists' rows).
// The options window is reached through mRegSettings::OptionsWindowHost (app/mRegSettings.h).
//
// Each part installs its implementation for the program's life at start-up
// (registry::install<mainwindow::ReminderHandling>(...) and the others, in program/ProgramRun.cpp);
// a test installs a recorder (registry::Scoped). Until one is installed, the default of each
// interface does nothing visible. The reminder handling is ui/reminders/ReminderHandler.h.

#include "runtime/vb/VbDate.h"
#include "scheduler/TaskLists.h"

#include <QtGlobal>

class QWidget;

namespace mainwindow {

/// The task editor windows.
class TaskEditorWindows {
public:
    virtual ~TaskEditorWindows() = default;
    /// Creates a new task editor for the task `taskId` (0: a new task), shows it modeless with
    /// the main window as owner. `reactivate`: `taskId` is a TasksLog row to be saved as a new
    /// task; `copy`: the task is saved as a new task.
    virtual void openTaskEditor(qint32 taskId, bool reactivate, bool copy) = 0;
    /// The task database in use is about to be let go (another one is taken into use, or this
    /// one is cleared): every editor closes, each asking first when it holds unsaved edits
    /// (one the user keeps open saves only into its own database). Nothing without editors.
    virtual void closeEditorsForDatabaseChange() {}
    /// A later start named another database and the user agreed to open it: each editor with
    /// unsaved edits asks whether to discard them, and closes when the user agrees. False as
    /// soon as the user keeps one: nothing more is asked, and the database in use stays with
    /// its editors (the switch is given up). True when no edits are kept; the editors without
    /// any close with the database change.
    virtual bool closeEditorsForDatabaseSwitch() { return true; }
    /// The file at the database's path was replaced and is taken into use without asking
    /// anything (the scheduler tick found it): the editors without unsaved edits close; one
    /// with unsaved edits stays open, its text kept, for the user to save into the file now in
    /// use or to close.
    virtual void closeUnchangedEditors() {}
    /// The file taken into use in place of a replaced one is connected: the editors that were
    /// kept open for it save into it from now on.
    virtual void bindKeptEditorsToDatabaseInUse() {}
};
TaskEditorWindows& taskEditorWindows();

/// The login and About windows.
class AccessWindows {
public:
    virtual ~AccessWindows() = default;
    /// The login of a start (or after another database was opened): when the access mode that
    /// the database starts in has a password, asks for it modal. True when the program may go
    /// on, with gAccessReadOnly set for the mode the user got; false when the login was
    /// cancelled or refused. The default (no login window yet) lets a mode without a password
    /// in and refuses a mode that has one, so a protected database is never opened unguarded.
    virtual bool login() = 0;
    /// A command that needs full access was asked for in read-only access: asks the login for
    /// full access, modal to `owner`. True when full access is now in force. Without a login
    /// window full access cannot be asked for (false).
    virtual bool loginForFullAccess(QWidget* owner) {
        (void)owner;
        return false;
    }
    /// Opens the About window modeless with the main window as owner; nothing while it is open.
    virtual void openAbout() = 0;
};
AccessWindows& accessWindows();

/// The options window on its database page, when the start found no usable database.
class DatabaseChoice {
public:
    virtual ~DatabaseChoice() = default;
    /// Opens the options window modeless on its database page with the message for a damaged
    /// (`damaged`) or a missing database. The default, until the options window exists, only
    /// shows that message.
    virtual void askForDatabase(bool damaged) = 0;
};
DatabaseChoice& databaseChoice();

/// Reminder handling: the pass over the due reminders, the answers to a reminder and the
/// operations on the rows of the four lists. Each operation acts on the selection of its list
/// (the first selected row) and does nothing without one.
class ReminderHandling {
public:
    virtual ~ReminderHandling() = default;
    /// The pass over the due reminders: sounds, desktop popups, actions.
    virtual void UpdatePopups() = 0;
    /// Closes every desktop popup and reminder window of the reminders (another database is
    /// taken into use, or the lists are refilled).
    virtual void CloseAllReminders() = 0;
    /// Toolbar OK: acknowledges the selected due reminder.
    virtual void TasksShowOKFromTab() = 0;
    /// OK of the remind-later menu: acknowledges the reminder (a due row, or an owed one).
    virtual void TaskShowOK(const scheduler::OccurrenceKey& reminder) = 0;
    /// Opens the remind-later menu for the selected due reminder (toolbar, due list's right
    /// click) and returns at once; a command chosen there closes the reminder's popups and
    /// windows. `opener`, the toolbar's button that opened it where it shows (see
    /// controls::PopupRequest).
    virtual void PopupMenuLater0(bool okIsPresent, const QWidget* opener = nullptr) = 0;
    /// Postpones the reminder to `newTime` (the zero date: to a start of the program; every
    /// start when `eachStartup`).
    virtual void RemindLaterAt(const scheduler::OccurrenceKey& reminder, vb::VbDate newTime, bool eachStartup) = 0;
    /// Opens the selected task of the one-time (`isOnce`) or repeating list in the editor.
    virtual void EditTask(bool isOnce) = 0;
    /// Opens a copy of the selected task in the editor.
    virtual void MakeCopy(bool isOnce) = 0;
    /// Deletes the selected task of the one-time or the repeating list, after asking.
    virtual void DeleteTask(bool isOnce) = 0;
    /// Deletes the selected history row, clears the history, reactivates a history row.
    virtual void TasksLogDelete() = 0;
    virtual void TasksLogDeleteAll() = 0;
    virtual void TasksLogReactivate() = 0;
};
ReminderHandling& reminderHandling();

}  // namespace mainwindow
