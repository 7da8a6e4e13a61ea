#include "ui/reminders/RowOperations.h"

#include "ui/reminders/ListRows.h"

#include "ui/editor/ClosingRecordset.h"
#include "ui/main/Form1.h"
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

void openEditor(const controls::ReportList& list, bool reactivate, bool copy) {
    const std::optional<qint32> id = selectedTag(list);
    if (id) mainwindow::taskEditorWindows().openTaskEditor(*id, reactivate, copy);
}

bool confirmed(const QString& question) { return os::MsgBox(question, vbYesNo | vbExclamation | vbDefaultButton2) == vbYes; }

vb::Variant storedPasswordOfTask(qint32 taskId) {
    editor::ClosingRecordset rs(gDatabase.OpenRecordset(QStringLiteral("SELECT EmailPassword FROM Tasks WHERE ID = ?"),
                                                        dao::dbOpenSnapshot, {vb::Variant(taskId)}));
    return rs.get().Eof() ? vb::Variant::Null() : rs["EmailPassword"];
}

/// Deletes the list's selected row, asked with `question`, from `table` (Tasks or TasksLog).
void deleteSelected(controls::ReportList& list, const QString& question, bool isTask) {
    const std::optional<qint32> id = selectedTag(list);
    if (!id) return;
    if (gDeleteReminderWarning && !confirmed(question)) return;
    if (isTask) {
        const vb::Variant password = storedPasswordOfTask(*id);
        gDatabase.Execute(QStringLiteral("DELETE FROM Tasks WHERE ID = ?"), {vb::Variant(*id)});
        storage::forgetUnreferencedPassword(gDatabase, password);
    } else {
        gDatabase.Execute(QStringLiteral("DELETE FROM TasksLog WHERE ID = ?"), {vb::Variant(*id)});
    }
    removeKeepingPlace(list, *id, false);
}

}  // namespace

void EditTask(Form1& window, bool isOnce) {
    ErrTrap::passOn("Form1.EditTask(IsOnce)", ErrTrap::args(isOnce), [&] { openEditor(taskList(window, isOnce), false, false); });
}

void MakeCopy(Form1& window, bool isOnce) {
    ErrTrap::passOn("Form1.MakeCopy(IsOnce)", ErrTrap::args(isOnce), [&] { openEditor(taskList(window, isOnce), false, true); });
}

void TasksLogReactivate(Form1& window) {
    ErrTrap::passOn("Form1.TasksLogReactivate", {}, [&] { openEditor(*window.repTasksLog, true, false); });
}

void DeleteTask(Form1& window, bool isOnce) {
    ErrTrap::passOn(isOnce ? "Form1.TasksOnceDelete" : "Form1.TasksRegularDelete", {},
                    [&] { deleteSelected(taskList(window, isOnce), lggF1Mess1, true); });
}

void TasksLogDelete(Form1& window) {
    ErrTrap::passOn("Form1.TasksLogDelete", {}, [&] { deleteSelected(*window.repTasksLog, lggF1Mess11, false); });
}

void TasksLogDeleteAll(Form1& window) {
    ErrTrap::passOn("Form1.TasksLogDeleteAll", {}, [&] {
        controls::ReportList& list = *window.repTasksLog;
        if (list.selectedRows().isEmpty()) return;
        if (!confirmed(lggClearHistoryConfirmation)) return;
        gDatabase.Execute(QStringLiteral("DELETE FROM TasksLog"));
        list.records().removeAll();
        list.populate();
        os::MsgBox(lggClearHistoryOk, vbInformation);
    });
}

}  // namespace reminders::rows
