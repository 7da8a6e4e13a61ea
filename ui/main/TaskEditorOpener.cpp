#include "ui/main/TaskEditorOpener.h"

#include "ui/main/Form1.h"

#include "ui/editor/Form2.h"

#include <QPointer>

namespace mainwindow {

void TaskEditorOpener::openTaskEditor(qint32 taskId, bool reactivate, bool copy) {
    const bool newTask = taskId == 0 && !reactivate && !copy;
    if (newTask && Form2::isAnyOpen()) return;
    auto* editor = new Form2(gForm1);
    editor->pID = taskId;
    editor->pReactivate = reactivate;
    editor->pCopy = copy;
    editor->Show();  // the window deletes itself when it closes, also when its load failed
}

namespace {

/// The open editors, each watched: an editor deletes itself when it closes, and one question
/// may let another close.
QList<QPointer<Form2>> openEditors() {
    QList<QPointer<Form2>> editors;
    for (Form2* editor : Form2::openEditors()) editors.append(editor);
    return editors;
}

}  // namespace

void TaskEditorOpener::closeEditorsForDatabaseChange() {
    for (const QPointer<Form2>& editor : openEditors())
        if (editor) editor->CloseForDatabaseChange();
}

bool TaskEditorOpener::closeEditorsForDatabaseSwitch() {
    for (const QPointer<Form2>& editor : openEditors())
        if (editor && editor->hasUnsavedEdits() && !editor->CloseForDatabaseSwitch()) return false;
    return true;
}

void TaskEditorOpener::closeUnchangedEditors() {
    for (const QPointer<Form2>& editor : openEditors()) {
        if (!editor) continue;
        if (editor->hasUnsavedEdits()) editor->keepForReplacedFile();
        else editor->close();
    }
}

void TaskEditorOpener::bindKeptEditorsToDatabaseInUse() {
    for (Form2* editor : Form2::openEditors()) editor->bindKeptEditorToDatabaseInUse();
}

}  // namespace mainwindow
