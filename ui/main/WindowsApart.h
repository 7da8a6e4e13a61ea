#pragma once
// Two of the program's windows that stand side by side without covering each other: the notice
// window steps aside from the upgrade's progress window, whose bar and title stay in view, and
// from the desktop popups, which stand above it.

#include <QRect>

class QWidget;

namespace mainwindow {

/// Where a window whose frame would be `wanted` stands so that it covers nothing of `other`:
/// `wanted` itself when it covers nothing of it already, else moved the shortest way up, down,
/// left or right until it is clear of `other` (a small gap between them), inside `work`;
/// `wanted` when no such way stays inside `work`.
QRect placedApart(const QRect& wanted, const QRect& other, const QRect& work);

/// The frame of `window` on the desktop: its own once the desktop has framed it, else the frame
/// that the main window's decorations would give it.
QRect frameOf(const QWidget& window);

}  // namespace mainwindow
