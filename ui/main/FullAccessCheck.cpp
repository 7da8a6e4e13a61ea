#include "ui/main/FullAccessCheck.h"

#include "texts/InterfaceTexts.h"
#include "ui/main/Form1.h"
#include "ui/main/WindowOpeners.h"

#include "runtime/os/MessageBoxes.h"
#include "storage/StorageState.h"

namespace mainwindow {

bool refusedWithoutFullAccess(QWidget* owner) {
    if (!gAccessReadOnly) return false;
    if (accessWindows().loginForFullAccess(owner)) {
        if (gForm1 != nullptr) gForm1->showConnectedDatabase();
        return false;
    }
    // A note of what the command needs, not a warning: nothing went wrong.
    os::MsgBox(lggFullAccessNeeded, os::msgbox::vbInformation, {}, owner);
    return true;
}

}  // namespace mainwindow
