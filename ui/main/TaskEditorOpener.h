#pragma once
// The task editor windows as the main window opens them: a new editor per request, modeless,
// owned by the main window. A new task is refused while any editor is open; an editor on a
// stored task, a copy or a history entry opens beside the others.

#include "ui/main/WindowOpeners.h"

namespace mainwindow {

class TaskEditorOpener final : public TaskEditorWindows {
public:
    void openTaskEditor(qint32 taskId, bool reactivate, bool copy) override;
    void closeEditorsForDatabaseChange() override;
    bool closeEditorsForDatabaseSwitch() override;
    void closeUnchangedEditors() override;
    void bindKeptEditorsToDatabaseInUse() override;
};

}  // namespace mainwindow
