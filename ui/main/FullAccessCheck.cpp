#include "ui/main/FullAccessCheck.h"

#include "ui/main/DatabaseCommandTexts.h"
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
    os::MsgBox(kFullAccessNeededText, os::msgbox::vbExclamation, {}, owner);
    return true;
}

}  // namespace mainwindow
