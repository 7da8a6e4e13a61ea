/*
 * Carries out the row commands of the one-time, repeating and history lists: opening the task
 * editor for the selected row, deleting that row, and emptying the history. The public functions
 * choose the list and the flags, run their work inside ErrTrap::passOn, and leave single rows to
 * openEditor or deleteSelected, which share selectedRowId to turn a selection into a database ID.
 * The database is changed before the list, so a statement that throws leaves the row on display.
 */
#include "ui/reminders/RowOperations.h"

#include "ui/reminders/ListRows.h"

#include "ui/editor/ClosingRecordset.h"
#include "ui/main/Form1.h"
#include "ui/main/OccurrenceEntries.h"
#include "ui/main/WindowOpeners.h"

#include "core/ErrTrap.h"
#include "core/PreferenceState.h"
#include "runtime/controls/ReportList.h"
#include "runtime/dao/Recordset.h"
#include "runtime/os/MessageBoxes.h"
#include "storage/StorageState.h"
#include "storage/TaskPasswords.h"
#include "texts/InterfaceTexts.h"

namespace reminders::rows {

namespace {

using namespace os::msgbox;

controls::ReportList& taskList(Form1& window, bool isOnce) {
    return isOnce ? *window.repTasksOnce : *window.repTasksRegular;
}

/// The ID of the task, or history, row that the list's first selected row stands for; nothing
/// without a selection (or for an occurrence that is only owed, which has no row yet).
std::optional<qint32> selectedRowId(const Form1& window, const controls::ReportList& list) {
    const std::optional<int> entry = selectedEntry(list);
    if (!entry) return std::nullopt;
    // The history's keys also cover occurrences without a row, so rowId() may give nothing; in the
    // task lists the entry's key is itself the task ID, narrowed to 32 bits.
    if (&list == window.repTasksLog) return window.historyEntries().keyAt(*entry).rowId();
    return qint32(list.entries().keyOf(*entry));
}

void openEditor(const Form1& window, const controls::ReportList& list, bool reactivate, bool copy) {
    const std::optional<qint32> id = selectedRowId(window, list);
    if (id) mainwindow::taskEditorWindows().openTaskEditor(*id, reactivate, copy);
}

// The second button, No, is the default, so pressing Enter by reflex deletes nothing; any answer
// but vbYes counts as a refusal.
bool confirmed(const QString& question) { return os::MsgBox(question, vbYesNo | vbExclamation | vbDefaultButton2) == vbYes; }

vb::Variant storedPasswordOfTask(qint32 taskId) {
    editor::ClosingRecordset rs(gDatabase.OpenRecordset(QStringLiteral("SELECT EmailPassword FROM Tasks WHERE ID = ?"),
                                                        dao::dbOpenSnapshot, {vb::Variant(taskId)}));
    // Null also stands for a task that no longer exists, such as one that went while the question
    // was open.
    return rs.get().Eof() ? vb::Variant::Null() : rs["EmailPassword"];
}

/// Deletes the list's selected row, asked with `question`, from Tasks or TasksLog.
void deleteSelected(const Form1& window, controls::ReportList& list, const QString& question, bool isTask) {
    // The key is kept beside the ID because the two serve different ends: the ID names the
    // database row, the key the list entry to remove afterwards.
    const std::optional<qint64> key = selectedKey(list);
    const std::optional<qint32> id = selectedRowId(window, list);
    if (!id) return;
    if (gDeleteReminderWarning && !confirmed(question)) return;
    if (isTask) {
        // Read before the DELETE, since the row holding the password is gone afterwards; the
        // clean-up runs after it, so that this task no longer counts as a user of the secret.
        const vb::Variant password = storedPasswordOfTask(*id);
        gDatabase.Execute(QStringLiteral("DELETE FROM Tasks WHERE ID = ?"), {vb::Variant(*id)});
        storage::forgetUnreferencedPassword(gDatabase, password);
    } else {
        gDatabase.Execute(QStringLiteral("DELETE FROM TasksLog WHERE ID = ?"), {vb::Variant(*id)});
    }
    removeKeepingPlace(list, *key, false);
}

}  // namespace

void EditTask(Form1& window, bool isOnce) {
    ErrTrap::passOn("Form1.EditTask(IsOnce)", ErrTrap::args(isOnce), [&] { openEditor(window, taskList(window, isOnce), false, false); });
}

void MakeCopy(Form1& window, bool isOnce) {
    ErrTrap::passOn("Form1.MakeCopy(IsOnce)", ErrTrap::args(isOnce), [&] { openEditor(window, taskList(window, isOnce), false, true); });
}

void TasksLogReactivate(Form1& window) {
    ErrTrap::passOn("Form1.TasksLogReactivate", {}, [&] { openEditor(window, *window.repTasksLog, true, false); });
}

void DeleteTask(Form1& window, bool isOnce) {
    ErrTrap::passOn(isOnce ? "Form1.TasksOnceDelete" : "Form1.TasksRegularDelete", {},
                    [&] { deleteSelected(window, taskList(window, isOnce), lggF1Mess1, true); });
}

void TasksLogDelete(Form1& window) {
    ErrTrap::passOn("Form1.TasksLogDelete", {}, [&] { deleteSelected(window, *window.repTasksLog, lggF1Mess11, false); });
}

void TasksLogDeleteAll(Form1& window) {
    ErrTrap::passOn("Form1.TasksLogDeleteAll", {}, [&] {
        controls::ReportList& list = *window.repTasksLog;
        // The selection is only a gate here: the DELETE below has no WHERE and ignores which row
        // is selected.
        if (list.selectedRows().isEmpty()) return;
        if (!confirmed(lggClearHistoryConfirmation)) return;
        gDatabase.Execute(QStringLiteral("DELETE FROM TasksLog"));
        list.removeAll();
        list.populate();
        os::MsgBox(lggClearHistoryOk, vbInformation);
    });
}

}  // namespace reminders::rows
