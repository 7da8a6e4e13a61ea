/*
 * Computes popup rectangles from the work area, or from the whole screen when the work area is
 * invalid. PopupAnchor() gives the lower-right corner of a place, PopupRect() spans the popup up
 * and left from it, and PopupPlaceFree() tests that rectangle.
 */
#include "ui/reminders/PopupGeometry.h"

#include "runtime/os/Screens.h"
#include "runtime/os/Services.h"
#include "runtime/os/TrayIcon.h"

#include <algorithm>

namespace reminders {

namespace {

bool isUpper(qint16 corner) { return corner == UpperRight || corner == UpperLeft; }
bool isLeft(qint16 corner) { return corner == LowerLeft || corner == UpperLeft; }

/// The base anchor's height, moved past the tray icon when the icon stands in the column the
/// five places fill.
int clearOfTrayIcon(int y, bool upper, int x, const QRect& icon) {
    if (icon.isNull()) return y;
    const int columnLeft = x - kPopupWidth;
    if (icon.right() < columnLeft || icon.left() >= x) return y;
    const int reach = kPopupPlaces * kPopupHeight;
    // With the icon at the column's top, the first popup starts one pixel below it: an icon whose
    // bottom() is 23 gives at least 24 + 128 = 152.
    if (upper) return icon.top() < y - kPopupHeight + reach ? std::max(y, icon.bottom() + 1 + kPopupHeight) : y;
    return icon.bottom() >= y - reach ? std::min(y, icon.top()) : y;
}

}  // namespace

QPoint PopupAnchor(const PopupScreen& s, qint16 corner, int place) {
    const bool upper = isUpper(corner);
    const QRect& area = s.workArea.isValid() ? s.workArea : s.screen;
    // left() + width() is used because QRect::right() is one pixel less. In a 1920 x 1040 area at
    // 0,0, lower-right place 2 is anchored at (1920, 1040 - 2 * 128 = 784).
    const int x = isLeft(corner) ? area.left() + kPopupWidth : area.left() + area.width();
    int y = upper ? area.top() + kPopupHeight : area.top() + area.height();
    y = clearOfTrayIcon(y, upper, x, s.trayIcon);
    return {x, y + (upper ? 1 : -1) * place * kPopupHeight};
}

QRect PopupRect(QPoint anchor) {
    return QRect(anchor - QPoint(kPopupWidth, kPopupHeight), QSize(kPopupWidth, kPopupHeight));
}

bool PopupPlaceFree(const PopupScreen& s, qint16 corner, int place, const QRegion& keepClear) {
    const QRect& area = s.workArea.isValid() ? s.workArea : s.screen;
    const QRect popup = PopupRect(PopupAnchor(s, corner, place));
    return area.contains(popup) && !keepClear.intersects(popup);
}

PopupScreen CurrentPopupScreen() {
    const os::ScreenArea primary = os::services().screens().primary();
    return {primary.geometry, primary.workArea, os::services().trayIcon().geometry()};
}

}  // namespace reminders
