/*
 * Reads the desktop's screens from Qt and fits window rectangles into them. QtScreens lists the
 * primary screen first, and clampOntoScreens() relies on that order when a rectangle touches no
 * screen.
 */
#include "runtime/os/Screens.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace os {
namespace {

constexpr double kTwipsPerInch = 1440.0;
const ScreenArea kStandInScreen{QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 768)};

double twipsPerPixel(double dotsPerInch) {
    // 96 dpi gives 15 twips per pixel, 120 dpi gives 12; a resolution of zero or less falls back
    // to 15.
    return dotsPerInch > 0 ? kTwipsPerInch / dotsPerInch : 15.0;
}

qint64 overlapArea(const QRect& a, const QRect& b) {
    const QRect common = a.intersected(b);
    // Widened to 64 bits before multiplying, so a large area cannot overflow int.
    return common.isValid() ? qint64(common.width()) * common.height() : 0;
}

int clampedStart(int start, int length, int areaStart, int areaLength) {
    // Also keeps the bounds of std::clamp in order, as it requires. Otherwise a window of 300
    // starting at 1900 in an area from 0 to 1920 moves to 1620.
    if (length >= areaLength) return areaStart;
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

}  // namespace

QList<ScreenArea> QtScreens::screens() const {
    QList<ScreenArea> result;
    if (qGuiApp == nullptr) return {kStandInScreen};
    if (QScreen* primary = QGuiApplication::primaryScreen())
        result.append({primary->geometry(), primary->availableGeometry()});
    // The primary screen is already in the list and is skipped here, so it does not appear twice.
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            result.append({screen->geometry(), screen->availableGeometry()});
    if (result.isEmpty()) result.append(kStandInScreen);
    return result;
}

double QtScreens::twipsPerPixelX() const {
    const QScreen* primary = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    return twipsPerPixel(primary ? primary->logicalDotsPerInchX() : 96.0);
}

double QtScreens::twipsPerPixelY() const {
    const QScreen* primary = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    return twipsPerPixel(primary ? primary->logicalDotsPerInchY() : 96.0);
}

bool QtScreens::placesWindows() const {
    // A program running through XWayland reports "xcb" and so counts as placing its windows.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QRect clampOntoScreens(const QRect& rect, const QList<ScreenArea>& screens) {
    if (screens.isEmpty()) return rect;
    const ScreenArea* best = &screens.constFirst();
    qint64 bestOverlap = 0;
    for (const ScreenArea& screen : screens) {
        const qint64 overlap = overlapArea(rect, screen.geometry);
        // Strictly greater: on a tie the earlier screen wins, and with no overlap the first one
        // stays chosen.
        if (overlap > bestOverlap) {
            bestOverlap = overlap;
            best = &screen;
        }
    }
    // An invalid work area gives way to the whole screen.
    const QRect area = best->workArea.isValid() ? best->workArea : best->geometry;
    const int width = std::min(rect.width(), area.width());
    const int height = std::min(rect.height(), area.height());
    return QRect(clampedStart(rect.x(), width, area.x(), area.width()),
                 clampedStart(rect.y(), height, area.y(), area.height()), width, height);
}

}  // namespace os
