#pragma once
// What the task editor asks of the main window, which implements this interface and installs
// itself in the registry for as long as it lives:
//
//   class Form1 : public QMainWindow, public editor::EditorHost {
//       registry::Scoped<editor::EditorHost> editorHost_{*this};
//   };
//
// After a Save has stored the task row, the editor brings the task's entry in the one-time or
// repeating list up to date: it brings the list to the front (showTaskList), adds the entry
// (AddRecord) or rewrites it (EditRecord), removes the task's records from the list it left and
// repopulates that list and its own (removeTaskRows, Populate), and last selects the task's row
// (selectTask). Until a main window is installed, the default host does nothing and its
// choosers answer as if cancelled.

#include "scheduler/TaskLists.h"
#include "scheduler/TaskRecord.h"

#include <QString>

namespace editor {

/// A task's entry in the one-time list (Type 5 and 6) or the repeating list (Type 0 to 4).
struct TaskListEntry {
    /// The task row as stored (the list computes the next occurrence and, in the repeating
    /// list, shows the start and end dates from it).
    scheduler::TaskRecord row;
    qint32 taskId = 0;
    /// 0 sound, 1 message, 2 run, 3 show in the file manager, 4 e-mail.
    qint16 icon = 0;
    /// The kind's name ("Hourly" .. "Postponed").
    QString kindName;
    /// mCheckTasks::ScheduledText of the row (not postponed time).
    QString scheduleText;
    /// The entry's preview text: the message, the object's path, the mail, or the sound file.
    QString entryText;
    qint16 type = 0;
    bool active = true;
    /// When the task reminds: "At exact event time", "5 minutes before the event", ...
    QString reminderText;
};

/// The list of a task kind: one-time kinds in the one-time list, the others in the repeating.
scheduler::TaskList ListOfType(int type);

class EditorHost {
public:
    virtual ~EditorHost() = default;

    /// Brings the one-time or the repeating list to the front (the main window's tab).
    virtual void showTaskList(scheduler::TaskList list) = 0;
    /// Adds a record for the task to the list of entry.type, hidden while the list's search
    /// filter does not match entry.entryText (letter case ignored). Does not repopulate.
    virtual void AddRecord(const TaskListEntry& entry) = 0;
    /// Rewrites the task's record in the list of entry.type, also when the search filter hides
    /// it; adds one when that list holds none. Does not repopulate.
    virtual void EditRecord(const TaskListEntry& entry) = 0;
    /// Removes every row of the task from the one-time or the repeating list.
    virtual void removeTaskRows(scheduler::TaskList list, qint32 taskId) = 0;
    /// Rebuilds a list's visible rows after its records changed.
    virtual void Populate(scheduler::TaskList list) = 0;
    /// Brings the task's row of `list` into view, selects it and makes it the focused row;
    /// nothing when the search filter hides it. Called after the list was repopulated.
    virtual void selectTask(scheduler::TaskList list, qint32 taskId) = 0;

    /// The open-file dialogs of the main window that serve the editor, owned by the main
    /// window; each returns the chosen path, or the empty text when the user cancels.
    /// A file for a task to open or run, starting in the folder of `defPath` (or the program
    /// folder when it is empty).
    virtual QString SelectFileObject(const QString& defPath) = 0;
    /// A sound file (*.wav, *.mp3), starting in the folder of the default sound.
    virtual QString SelectDefaultSound() = 0;
};

/// The installed host, or the default that does nothing.
EditorHost& editorHost();

}  // namespace editor
