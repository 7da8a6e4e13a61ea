/*
 * Carries the storage layer's messages, yes/no questions, balloons and busy state to the message
 * boxes, the tray and the pointer. The one state it keeps is busy_, the count of override cursors
 * set here and not yet restored.
 */
#include "ui/main/ProgramMessages.h"

#include "ui/main/Form1.h"
#include "ui/main/mMainWindow.h"

#include "app/mCommonSizes.h"
#include "core/ErrTrap.h"
#include "runtime/os/MessageBoxes.h"
#include "runtime/vb/VbError.h"
#include "storage/StorageState.h"

#include <QApplication>
#include <QCursor>

namespace mainwindow {

namespace {

int iconStyle(storage::UserMessages::Icon icon) {
    switch (icon) {
    case storage::UserMessages::Icon::Critical: return os::msgbox::vbCritical;
    case storage::UserMessages::Icon::Exclamation: return os::msgbox::vbExclamation;
    case storage::UserMessages::Icon::Information: return os::msgbox::vbInformation;
    case storage::UserMessages::Icon::Question: return os::msgbox::vbQuestion;
    }
    // Reached only by a value outside the four cases; 0 adds no icon to the box's style.
    return 0;
}

}  // namespace

ProgramMessages::~ProgramMessages() {
    while (busy_ > 0) setBusyPointer(false);
}

void ProgramMessages::showMessage(const QString& text, Icon icon) {
    os::MsgBox(text, os::msgbox::vbOKOnly | iconStyle(icon));
}

bool ProgramMessages::askYesNo(const QString& text) {
    return os::MsgBox(text, os::msgbox::vbYesNo | os::msgbox::vbQuestion) == os::msgbox::vbYes;
}

void ProgramMessages::showBalloon(const QString& title, const QString& text, int iconIndex) {
    mMain::DisplayBalloon(title, text, iconIndex);
}

// Calls nest: Qt stacks override cursors, so two calls with true need two with false. A false
// without a matching true is ignored, so a cursor set elsewhere is not popped.
void ProgramMessages::setBusyPointer(bool busy) {
    if (QApplication::instance() == nullptr) return;
    if (busy) {
        ++busy_;
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    } else if (busy_ > 0) {
        --busy_;
        QApplication::restoreOverrideCursor();
    }
}

QString ProgramMessages::freeSpaceText(const QString& path) {
    // An empty path asks about the database in use.
    return mCommon::GetFreeSpace(path.isEmpty() ? gDatabasePath : path);
}

void ProgramMessages::reportSkippedData(const QString& text) {
    ErrTrap::topLevel("mAccess.StoredData", {}, [&] { vb::Raise(vb::err::kInvalidProcedureCall, text); });
}

}  // namespace mainwindow
