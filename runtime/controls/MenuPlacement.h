#pragma once
// Where a menu that a button opens goes: below the button where it fits there, else above it;
// a menu that fits neither way opens beside the button (where it scrolls if it is taller than
// the screen). It never covers its button and never reaches past the screen.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace controls {

/// The top-left corner of a menu of size `menu` opened by `button`, within `screen` (the work
/// area of the button's screen).
QPoint menuPlaceAtButton(QSize menu, const QRect& button, const QRect& screen);

}  // namespace controls
