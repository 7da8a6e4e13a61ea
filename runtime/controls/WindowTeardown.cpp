/*
 * Stops signals from a window's descendants, at whatever depth, reaching the window.
 */
#include "runtime/controls/WindowTeardown.h"

#include <QObject>

namespace controls {

void disconnectChildren(QObject& window) {
    for (QObject* child : window.findChildren<QObject*>()) QObject::disconnect(child, nullptr, &window, nullptr);
}

}  // namespace controls
