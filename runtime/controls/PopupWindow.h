#pragma once
// The window that shows a desktop popup: draws its items and turns the user's clicks into the
// popup's clicks. Frameless, always on top, without a taskbar entry, never focused. Its items
// show their tooltips, and screen readers find its links and buttons by name
// (PopupAccessible.h).

#include <QWidget>

class QPainter;

namespace controls {

class DesktopPopup;

class PopupWindow : public QWidget {
    Q_OBJECT

public:
    explicit PopupWindow(DesktopPopup& popup);

    /// The close button in the upper-right corner, in window coordinates.
    QRect closeButtonRect() const;
    /// The position of the clickable item under `point`, -1 for none.
    int clickableItemAt(QPoint point) const;
    /// The positions of the clickable items, in the order they were added.
    QList<int> clickablePositions() const;
    /// A rectangle of the popup's content in screen coordinates.
    QRect toScreen(const QRect& contentRect) const;
    DesktopPopup& popup() const { return popup_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    /// The position of the item under `point` that shows a tooltip there: a clickable one, else
    /// any shown item with a tooltip; -1 for none.
    int shownItemAt(QPoint point) const;
    /// Where the content's top-left corner lies while an animation grows the window.
    QPoint contentOffset() const;
    void paintItem(QPainter& painter, int position) const;
    void paintCloseButton(QPainter& painter) const;
    void showToolTip(QPoint point, QPoint globalPoint);

    DesktopPopup& popup_;
    int hovered_ = -1;
};

}  // namespace controls
