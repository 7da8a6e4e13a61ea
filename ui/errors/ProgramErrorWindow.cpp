#include "ui/errors/ProgramErrorWindow.h"

#include "ui/errors/Form11.h"
#include "ui/main/Form1.h"

#include <QCoreApplication>

namespace errorwindow {

namespace {

bool mainWindowUp() { return gForm1 != nullptr && gForm1->isLoaded() && !gForm1->isUnloading(); }

/// The window, modal to the main window when that is still loaded; shown, not waited for.
Form11* openWindow(bool modal) {
    QWidget* owner = modal && mainWindowUp() ? gForm1 : nullptr;
    auto* window = new Form11(owner);
    if (owner != nullptr) window->setWindowModality(Qt::WindowModal);
    window->show();
    return window;
}

}  // namespace

bool ProgramErrorWindow::mainWindowLoaded() const { return mainWindowUp(); }

void ProgramErrorWindow::showErrorWindow(bool modal) {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) return;
    shown_->queued = true;
    QMetaObject::invokeMethod(
        application,
        [shown = shown_, modal] {
            // Still counted as open while it loads: a failure of its own load is reported
            // without asking for yet another window.
            shown->window = openWindow(modal);
            shown->queued = false;
        },
        Qt::QueuedConnection);
}

bool ProgramErrorWindow::errorWindowOpen() const {
    return shown_->queued || (!shown_->window.isNull() && shown_->window->isVisible());
}

}  // namespace errorwindow
