// The editor and the task database it belongs to: its task's ID means something only there,
// so another database taken into use closes the editor (asking first when it holds unsaved
// edits), and a Save refuses once the database in use is not the editor's own.

#include "ui/editor/Form2.h"

#include "core/ErrTrap.h"
#include "runtime/os/MessageBoxes.h"
#include "texts/InterfaceTexts.h"

bool Form2::hasUnsavedEdits() const {
    return FormLoaded && (scheduleSettings() != loadedSchedule_ || actionSettings() != loadedAction_);
}

void Form2::CloseForDatabaseChange() {
    closeUnlessEditsAreKept(lggEditorDatabaseClosing);
}

bool Form2::CloseForDatabaseSwitch() {
    return closeUnlessEditsAreKept(lggEditorDraftKeepsDatabase);
}

bool Form2::closeUnlessEditsAreKept(const QString& question) {
    bool closed = false;
    ErrTrap::topLevel("Form2.closeUnlessEditsAreKept(question)", {}, [&] {
        if (hasUnsavedEdits() &&
            os::MsgBox(question, os::msgbox::vbYesNo | os::msgbox::vbExclamation | os::msgbox::vbDefaultButton2, {},
                       this) != os::msgbox::vbYes) {
            // Kept across the user's own change of database: as the question says, it never
            // saves into the database taken into use next, also where a replaced file kept it
            // open before.
            keptForReplacedFile_ = false;
            return;
        }
        closed = close();
    });
    return closed;
}

void Form2::bindKeptEditorToDatabaseInUse() {
    if (!keptForReplacedFile_) return;
    keptForReplacedFile_ = false;
    database_ = storage::DatabaseBinding();
}

bool Form2::refusedForOtherDatabase() {
    if (database_.holdsDatabaseInUse()) return false;
    os::MsgBox(lggEditorOtherDatabase.arg(database_.path()), os::msgbox::vbExclamation, {}, this);
    return true;
}
