#pragma once
// How the controls of the reminder window follow its size. The window is laid out for its
// design size; a larger window (maximized, or sized by the user) gives its growth to the text
// and keeps the buttons at their distance from the edges they belong to.

#include <QRect>
#include <QSize>

namespace reminders {

enum class Anchor {
    Stretch,      ///< grows with the window in both directions (the message, the e-mail view)
    StretchWidth, ///< grows with the window's width (the title)
    Right,        ///< keeps its distance from the right edge (the lock button)
    BottomRight,  ///< keeps its distance from the right and bottom edges (OK, Cancel, Remind Later)
};

/// Where a control placed at `designRect` for the design size goes when the window is `growth`
/// larger; a negative growth counts as none.
QRect AnchoredRect(const QRect& designRect, QSize growth, Anchor anchor);

}  // namespace reminders
