#pragma once
// Where the desktop popups go: the anchor (lower-right corner, screen pixels) of each of the
// five popup places for the chosen corner of the screen's work area, so that they keep clear of
// the desktop's panels wherever they stand, and of the tray icon where it stands in their way.
//
// The base anchor is place 0's; place k lies k popup heights (128 pixels) above it for the
// lower corners and below it for the upper ones. A corner's popups stack from place 0 in the
// order they were shown, and close ranks when one goes; popups of another corner (test popups)
// stack on their own. A place that does not lie wholly within the work area (a short screen,
// a large scale), or that would cover the windows the user works in, is not free: a popup
// stands further out in its column, or waits out of sight until a place is free (PopupStack.h).

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QtGlobal>

namespace reminders {

/// PopupCorner: 1 lower right, 2 lower left, 3 upper right, 4 upper left.
enum PopupCorner : qint16 { LowerRight = 1, LowerLeft = 2, UpperRight = 3, UpperLeft = 4 };

inline constexpr int kPopupWidth = 380;
inline constexpr int kPopupHeight = 128;
inline constexpr int kPopupPlaces = 5;

/// The primary screen as the popups see it.
struct PopupScreen {
    QRect screen;
    /// The part of the screen the panels leave free.
    QRect workArea;
    /// Where the tray icon stands (null: not shown, or the desktop does not say).
    QRect trayIcon;
};

/// The anchor of popup place `place` (0-4) in `corner`; a corner outside 1-4 counts as the
/// lower right one.
QPoint PopupAnchor(const PopupScreen& screen, qint16 corner, int place);

/// The rectangle a popup anchored at `anchor` covers.
QRect PopupRect(QPoint anchor);

/// Whether popup place `place` in `corner` lies within the work area and clear of `keepClear`
/// (the frames of the windows the user works in; empty for none).
bool PopupPlaceFree(const PopupScreen& screen, qint16 corner, int place, const QRegion& keepClear);

/// The primary screen now (its size and work area) and the tray icon's place.
PopupScreen CurrentPopupScreen();

}  // namespace reminders
