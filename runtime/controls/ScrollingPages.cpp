#include "runtime/controls/ScrollingPages.h"

#include <QEvent>

namespace controls {

ScrollingPages::ScrollingPages(QWidget* pages, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setWidget(pages);
}

void ScrollingPages::setLargestSize(QSize size) {
    largest_ = size;
    updateGeometry();
}

QSize ScrollingPages::sizeHint() const { return widget()->sizeHint().boundedTo(largest_); }

QSize ScrollingPages::minimumSizeHint() const { return sizeHint(); }

bool ScrollingPages::viewportEvent(QEvent* event) {
    // The pages' layout changed (a longer text, a list that measured its rows): the window lays
    // itself out again, as it would with the pages placed in it directly.
    if (event->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::viewportEvent(event);
}

}  // namespace controls
