#pragma once
// Windows of the program that stand side by side without covering each other: the notice window
// steps aside from the upgrade's progress window, whose bar and title stay in view, from the
// options window and the task editors, whose buttons stay in view, and from the desktop popups,
// which stand above it.

#include <QList>
#include <QRect>

class QWidget;

namespace mainwindow {

/// Where a window whose frame would be `wanted` stands so that it covers nothing of `other`:
/// `wanted` itself when it covers nothing of it already, else moved the shortest way up, down,
/// left or right until it is clear of `other` (a small gap between them), inside `work`. Where
/// no place inside `work` is clear of it, the place there that covers least of it.
QRect placedApart(const QRect& wanted, const QRect& other, const QRect& work);

/// The same for several windows at once: the shortest way, up or down, left or right or both, to
/// a place inside `work` that covers none of `others`; where none does, the place that covers
/// least of them. `wanted` when it covers none of them already, or is larger than `work`.
QRect placedApart(const QRect& wanted, const QList<QRect>& others, const QRect& work);

/// The frame of `window` on the desktop: its own once the desktop has framed it, else the frame
/// that the main window's decorations would give it.
QRect frameOf(const QWidget& window);

}  // namespace mainwindow
