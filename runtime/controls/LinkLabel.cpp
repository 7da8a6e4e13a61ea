#include "runtime/controls/LinkLabel.h"

#include <QMouseEvent>

namespace controls {

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    // The palette's link colour, which the desktop's theme picks to be readable on its own
    // background (a fixed blue is lost on a dark one).
    setForegroundRole(QPalette::Link);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

}  // namespace controls
