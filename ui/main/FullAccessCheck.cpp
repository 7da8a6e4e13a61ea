#include "ui/main/FullAccessCheck.h"

#include "ui/main/DatabaseCommandTexts.h"

#include "runtime/os/MessageBoxes.h"
#include "storage/StorageState.h"

namespace mainwindow {

bool refusedWithoutFullAccess(QWidget* owner) {
    if (!gAccessReadOnly) return false;
    os::MsgBox(kFullAccessNeededText, os::msgbox::vbExclamation, {}, owner);
    return true;
}

}  // namespace mainwindow
