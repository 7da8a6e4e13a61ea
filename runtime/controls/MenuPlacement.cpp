#include "runtime/controls/MenuPlacement.h"

#include <algorithm>

namespace controls {
namespace {

/// `start` moved so that `length` from it fits between `low` and `high` (inclusive); the low
/// end wins where it cannot fit.
int within(int start, int length, int low, int high) { return std::max(low, std::min(start, high - length + 1)); }

}  // namespace

QPoint menuPlaceAtButton(QSize menu, const QRect& button, const QRect& screen) {
    const int roomBelow = screen.bottom() - button.bottom();
    const int roomAbove = button.top() - screen.top();
    const int left = within(button.left(), menu.width(), screen.left(), screen.right());
    if (menu.height() <= roomBelow) return {left, button.bottom() + 1};
    if (menu.height() <= roomAbove) return {left, button.top() - menu.height()};
    // Beside the button, on the side with room, as high as the screen lets it be.
    const int top = within(button.top(), menu.height(), screen.top(), screen.bottom());
    const bool roomRight = screen.right() - button.right() >= menu.width();
    return {roomRight ? button.right() + 1 : std::max(screen.left(), button.left() - menu.width()), top};
}

}  // namespace controls
