#include "runtime/controls/ScrollingPages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QScrollBar>

namespace controls {

ScrollingPages::ScrollingPages(QWidget* pages, Sizing sizing, QWidget* parent) : QScrollArea(parent), sizing_(sizing) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setFocusPolicy(Qt::NoFocus);
    setWidget(pages);
}

QSize ScrollingPages::asked() const {
    return sizing_ == Sizing::Keep ? widget()->minimumSizeHint() : widget()->sizeHint();
}

void ScrollingPages::fitWindow(const std::function<QSize(QSize whole)>& fit) {
    QLayout* layout = window()->layout();
    // The pages' own layouts first: parts just shown or hidden have only asked to be laid out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    given_ = QSize();
    updateGeometry();
    layout->activate();
    const QSize whole = layout->totalSizeHint();
    QSize fitted = fit(whole);
    // Pages cut short in one direction scroll in it, and the scroll bar takes its room from the
    // other: the window asks for that room too, so that they do not scroll both ways.
    const QSize bars(fitted.height() < whole.height() ? verticalScrollBar()->sizeHint().width() : 0,
                     fitted.width() < whole.width() ? horizontalScrollBar()->sizeHint().height() : 0);
    if (!bars.isNull()) fitted = fit(whole + bars);
    const QSize wanted = asked() + bars;
    // A window that follows its pages is bounded only where its screen is too small.
    if (sizing_ == Sizing::Keep || fitted != whole) given_ = (wanted + fitted - whole - bars).expandedTo(QSize(0, 0));
    if (sizing_ == Sizing::Follow && given_.isValid()) given_ = given_.boundedTo(wanted);
    updateGeometry();
    layout->activate();
}

QSize ScrollingPages::sizeHint() const {
    if (!given_.isValid()) return asked();
    return sizing_ == Sizing::Keep ? given_ : asked().boundedTo(given_);
}

QSize ScrollingPages::minimumSizeHint() const { return sizeHint(); }

bool ScrollingPages::viewportEvent(QEvent* event) {
    // The pages' layout changed (a longer text, a list that measured its rows): the window lays
    // itself out again, as it would with the pages placed in it directly.
    if (event->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::viewportEvent(event);
}

}  // namespace controls
