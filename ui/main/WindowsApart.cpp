#include "ui/main/WindowsApart.h"

#include "ui/main/Form1.h"

#include <QWidget>
#include <algorithm>
#include <array>

namespace mainwindow {

namespace {

/// Between two windows that stand apart.
constexpr int kGap = 8;

}  // namespace

QRect placedApart(const QRect& wanted, const QRect& other, const QRect& work) {
    if (!wanted.intersects(other)) return wanted;
    std::array<QRect, 4> ways = {
        wanted.translated(0, other.top() - kGap - 1 - wanted.bottom()),    // above it
        wanted.translated(0, other.bottom() + kGap + 1 - wanted.top()),    // below it
        wanted.translated(other.left() - kGap - 1 - wanted.right(), 0),    // to its left
        wanted.translated(other.right() + kGap + 1 - wanted.left(), 0),    // to its right
    };
    const auto distance = [&](const QRect& way) { return (way.topLeft() - wanted.topLeft()).manhattanLength(); };
    std::stable_sort(ways.begin(), ways.end(), [&](const QRect& a, const QRect& b) { return distance(a) < distance(b); });
    for (const QRect& way : ways)
        if (work.contains(way)) return way;
    return wanted;
}

QRect frameOf(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    if (frame != window.geometry() || gForm1 == nullptr || !gForm1->isVisible()) return frame;
    // Not framed yet: the desktop gives it decorations like the main window's.
    const QRect mainFrame = gForm1->frameGeometry();
    const QRect main = gForm1->geometry();
    const QMargins decorations(main.left() - mainFrame.left(), main.top() - mainFrame.top(),
                               mainFrame.right() - main.right(), mainFrame.bottom() - main.bottom());
    // A window not yet shown stands where its frame will begin.
    return QRect(frame.topLeft(), frame.size().grownBy(decorations));
}

}  // namespace mainwindow
