#include "ui/reminders/PopupGeometry.h"

#include "platform/mResolutionAndDesktop.h"
#include "runtime/os/Screens.h"
#include "runtime/os/Services.h"

namespace reminders {

namespace {

bool isUpper(qint16 corner) { return corner == UpperRight || corner == UpperLeft; }
bool isLeft(qint16 corner) { return corner == LowerLeft || corner == UpperLeft; }

}  // namespace

QPoint PopupAnchor(const PopupScreen& s, qint16 corner, int place) {
    using mResolutionAndDesktop::EdgeBottom;
    using mResolutionAndDesktop::EdgeRight;
    const bool upper = isUpper(corner);
    const bool left = isLeft(corner);
    // Measured from the screen's own origin, which is not 0 on every screen of a desktop.
    int y = 0;
    if (s.taskbarEdge == EdgeBottom) y = upper ? kPopupHeight : s.workArea.height();
    else y = upper ? s.screen.height() - s.workArea.height() + kPopupHeight : s.screen.height();
    int x = 0;
    if (s.taskbarEdge == EdgeRight) x = left ? kPopupWidth : s.workArea.width();
    else x = left ? s.screen.width() - s.workArea.width() + kPopupWidth : s.screen.width();
    y += (upper ? 1 : -1) * place * kPopupHeight;
    return {s.screen.left() + x, s.screen.top() + y};
}

PopupScreen CurrentPopupScreen() {
    const os::ScreenArea primary = os::services().screens().primary();
    return {primary.geometry, primary.workArea, mResolutionAndDesktop::GetTaskbarEdge()};
}

}  // namespace reminders
