/*
 * Turns a control's design rectangle into its place in a larger window: with a growth of 100 by
 * 50, BottomRight moves a corner at (10, 20) to (110, 70) and keeps the size.
 */
#include "ui/reminders/WindowAnchors.h"

#include <algorithm>

namespace reminders {

QRect AnchoredRect(const QRect& designRect, QSize growth, Anchor anchor) {
    const int dx = std::max(0, growth.width());
    const int dy = std::max(0, growth.height());
    switch (anchor) {
    case Anchor::Stretch: return designRect.adjusted(0, 0, dx, dy);
    case Anchor::StretchWidth: return designRect.adjusted(0, 0, dx, 0);
    case Anchor::Right: return designRect.translated(dx, 0);
    case Anchor::BottomRight: return designRect.translated(dx, dy);
    }
    return designRect;
}

}  // namespace reminders
