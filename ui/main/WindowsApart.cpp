#include "ui/main/WindowsApart.h"

#include "ui/main/Form1.h"

#include <QWidget>
#include <QtGlobal>
#include <algorithm>
#include <vector>

namespace mainwindow {

namespace {

/// Between two windows that stand apart.
constexpr int kGap = 8;

}  // namespace

QRect placedApart(const QRect& wanted, const QRect& other, const QRect& work) {
    return placedApart(wanted, QList<QRect>{other}, work);
}

QRect placedApart(const QRect& wanted, const QList<QRect>& others, const QRect& work) {
    const auto covered = [&](const QRect& place) {
        qint64 area = 0;
        for (const QRect& other : others) {
            const QRect both = place.intersected(other);
            area += qint64(both.width()) * both.height();
        }
        return area;
    };
    if (covered(wanted) == 0 || wanted.width() > work.width() || wanted.height() > work.height()) return wanted;
    // Each edge of another window, a small gap beyond it, is a way out; two windows side by side
    // may leave a way out only past an edge of each. Where none is inside the work area, the
    // work area's own edges are as near as it goes.
    std::vector<int> xs = {wanted.left(), work.left(), work.right() + 1 - wanted.width()};
    std::vector<int> ys = {wanted.top(), work.top(), work.bottom() + 1 - wanted.height()};
    for (const QRect& other : others) {
        ys.push_back(other.top() - kGap - wanted.height());   // above it
        ys.push_back(other.bottom() + kGap + 1);              // below it
        xs.push_back(other.left() - kGap - wanted.width());   // to its left
        xs.push_back(other.right() + kGap + 1);               // to its right
    }
    const auto inWork = [&](int at, int low, int length, int high) { return std::clamp(at, low, high + 1 - length); };
    QRect best = wanted;
    qint64 bestCovered = covered(wanted);
    int bestDistance = 0;
    for (const int x : xs) {
        for (const int y : ys) {
            const QRect way(QPoint(inWork(x, work.left(), wanted.width(), work.right()),
                                   inWork(y, work.top(), wanted.height(), work.bottom())),
                            wanted.size());
            const qint64 wayCovered = covered(way);
            const int distance = (way.topLeft() - wanted.topLeft()).manhattanLength();
            // What covers nothing, else what covers least; the shortest way of those.
            if (wayCovered < bestCovered || (wayCovered == bestCovered && distance < bestDistance)) {
                best = way;
                bestCovered = wayCovered;
                bestDistance = distance;
            }
        }
    }
    return best;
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
