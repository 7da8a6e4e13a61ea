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

void TaskEditorOpener::closeEditorsForDatabaseChange() {
    // An editor deletes itself when it closes, and one question may let another close.
    QList<QPointer<Form2>> editors;
    for (Form2* editor : Form2::openEditors()) editors.append(editor);
    for (const QPointer<Form2>& editor : editors)
        if (editor) editor->CloseForDatabaseChange();
}

void TaskEditorOpener::closeUnchangedEditors() {
    QList<QPointer<Form2>> editors;
    for (Form2* editor : Form2::openEditors()) editors.append(editor);
    for (const QPointer<Form2>& editor : editors) {
        if (!editor) continue;
        if (editor->hasUnsavedEdits()) editor->keepForReplacedFile();
        else editor->close();
    }
}

void TaskEditorOpener::bindKeptEditorsToDatabaseInUse() {
    for (Form2* editor : Form2::openEditors()) editor->bindKeptEditorToDatabaseInUse();
}

}  // namespace mainwindow
