#include "runtime/controls/PopupWindow.h"

#include "runtime/controls/DesktopPopup.h"
#include "runtime/controls/ImageList.h"
#include "runtime/controls/PopupAccessible.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace controls {
namespace {

// The popup keeps its own light face on every theme, so its text colours are its own as well:
// the desktop's text colour of a dark theme would be light on light.
const QColor kBackground(255, 255, 240);
const QColor kText(0, 0, 0);
const QColor kBorder(128, 128, 128);
const QColor kLink(0, 0, 192);
constexpr int kCloseSize = 12;
constexpr int kCloseMargin = 4;

}  // namespace

PopupWindow::PopupWindow(DesktopPopup& popup)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint),
      popup_(popup) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11NetWmWindowTypeNotification);
    // A name of its own, so that the desktop's tools (and tests) can tell popups from windows.
    setObjectName(QStringLiteral("DesktopPopup"));
    setWindowTitle(QStringLiteral("Desktop popup"));
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    // The popup is never the active window, and tooltips of inactive windows stay hidden.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    installPopupAccessibility();
}

QRect PopupWindow::closeButtonRect() const {
    return QRect(popup_.popupSize().width() - kCloseSize - kCloseMargin, kCloseMargin, kCloseSize, kCloseSize);
}

int PopupWindow::clickableItemAt(QPoint point) const {
    // Later items are drawn over earlier ones, so they are found first.
    for (int position = popup_.itemCount() - 1; position >= 0; --position) {
        const PopupItem& item = popup_.item(position);
        if (item.isClickable() && item.rect().contains(point)) return position;
    }
    return -1;
}

int PopupWindow::shownItemAt(QPoint point) const {
    const int clickable = clickableItemAt(point);
    if (clickable >= 0) return clickable;
    for (int position = popup_.itemCount() - 1; position >= 0; --position) {
        const PopupItem& item = popup_.item(position);
        if (!item.isHidden() && !item.toolTip().isEmpty() && item.rect().contains(point)) return position;
    }
    return -1;
}

QList<int> PopupWindow::clickablePositions() const {
    QList<int> positions;
    for (int position = 0; position < popup_.itemCount(); ++position)
        if (popup_.item(position).isClickable()) positions.append(position);
    return positions;
}

QRect PopupWindow::toScreen(const QRect& contentRect) const {
    return QRect(mapToGlobal(contentRect.topLeft() + contentOffset()), contentRect.size());
}

bool PopupWindow::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    showToolTip(help->pos() - contentOffset(), help->globalPos());
    return true;
}

void PopupWindow::showToolTip(QPoint point, QPoint globalPoint) {
    if (closeButtonRect().contains(point) && !popup_.closeText().isEmpty()) {
        QToolTip::showText(globalPoint, popup_.closeText(), this);
        return;
    }
    // Any shown item may explain itself: an icon-only button, or a note cut to fit the popup.
    const int position = shownItemAt(point);
    if (position >= 0 && !popup_.item(position).toolTip().isEmpty())
        QToolTip::showText(globalPoint, popup_.item(position).toolTip(), this);
    else
        QToolTip::hideText();
}

void PopupWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.translate(contentOffset());
    const QRect whole(QPoint(0, 0), popup_.popupSize());
    painter.fillRect(whole, kBackground);
    painter.setPen(kBorder);
    painter.drawRect(whole.adjusted(0, 0, -1, -1));
    for (int position = 0; position < popup_.itemCount(); ++position) paintItem(painter, position);
    paintCloseButton(painter);
}

QPoint PopupWindow::contentOffset() const {
    // While an animation grows the window out of its lower-right corner, the content moves
    // with that corner.
    return QPoint(width() - popup_.popupSize().width(), height() - popup_.popupSize().height());
}

void PopupWindow::paintItem(QPainter& painter, int position) const {
    const PopupItem& item = popup_.item(position);
    if (item.isHidden()) return;
    const bool hovered = position == hovered_;
    if (!item.iconKey().isEmpty() && popup_.imageList()) {
        popup_.imageList()->icon(item.iconKey()).paint(&painter, item.rect());
    }
    if (item.isButton() && hovered) {
        painter.setPen(kBorder);
        painter.drawRect(item.rect().adjusted(-1, -1, 0, 0));
    }
    if (item.caption().isEmpty()) return;
    QFont font = popup_.fontOf(item);
    font.setUnderline(item.isHyperlink() && hovered);
    painter.setFont(font);
    QColor color = item.textColor();
    if (!color.isValid()) color = item.isHyperlink() ? kLink : kText;
    painter.setPen(color);
    painter.save();
    painter.setClipRect(item.rect());
    painter.drawText(item.rect(), item.textFlags(), item.shownCaption());
    painter.restore();
}

void PopupWindow::paintCloseButton(QPainter& painter) const {
    const QRect box = closeButtonRect().adjusted(2, 2, -2, -2);
    painter.setPen(QPen(kBorder, 1.5));
    painter.drawLine(box.topLeft(), box.bottomRight());
    painter.drawLine(box.topRight(), box.bottomLeft());
}

void PopupWindow::mouseMoveEvent(QMouseEvent* event) {
    const int under = clickableItemAt(event->position().toPoint() - contentOffset());
    if (under != hovered_) {
        hovered_ = under;
        setCursor(under >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

void PopupWindow::leaveEvent(QEvent*) {
    hovered_ = -1;
    update();
}

void PopupWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint point = event->position().toPoint() - contentOffset();
    if (closeButtonRect().contains(point)) {
        popup_.userClose();
        return;
    }
    const int position = clickableItemAt(point);
    if (position >= 0) popup_.userClick(position);
}

}  // namespace controls
