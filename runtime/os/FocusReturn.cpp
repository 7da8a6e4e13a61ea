/*
 * Remembers the focused widget when constructed and, when destroyed, activates its window before
 * refocusing it, unless it is gone or hidden.
 */
#include "runtime/os/FocusReturn.h"

#include <QApplication>
#include <QWidget>

namespace os {

FocusReturn::FocusReturn() : control_(QApplication::focusWidget()) {}

FocusReturn::~FocusReturn() {
    auto* control = qobject_cast<QWidget*>(control_.data());
    if (control == nullptr || !control->isVisible()) return;
    control->window()->activateWindow();
    control->setFocus(Qt::OtherFocusReason);
}

}  // namespace os
