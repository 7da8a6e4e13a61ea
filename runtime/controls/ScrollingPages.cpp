#include "runtime/controls/ScrollingPages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace controls {

namespace {

/// A size larger than any screen: what the window would take were there no bounds.
constexpr int kUnbounded = 1 << 20;

/// The least length from `length` up that a window manager gives a window scaled by `ratio`.
/// Where Qt scales by a fraction it asks the manager for sizes in steps of the rounded ratio
/// (2 device pixels at 1.5, from a base of 0), and a manager that keeps to the steps gives a
/// length between two steps one device pixel less: a pixel less than the layout asked for.
int givenLength(int length, qreal ratio) {
    const int step = std::max(1, qRound(ratio));
    for (int more = 0; more < 4 * step; ++more)
        if (qRound((length + more) * ratio) % step == 0) return length + more;
    return length;
}

}  // namespace

ScrollingPages::ScrollingPages(QWidget* pages, Sizing sizing, QWidget* parent) : QScrollArea(parent), sizing_(sizing) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setFocusPolicy(Qt::NoFocus);
    setWidget(pages);
    // Wherever the focus comes from (a label's key, Tab, a field the window points the user
    // to), the control that takes it is scrolled into view: the user never types blind.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { showFocused(now); });
    // An access key reaches its control (or a label's field) as a shortcut event; where that
    // control holds the focus already, no focus change shows it.
    qApp->installEventFilter(this);
}

bool ScrollingPages::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Shortcut && watched->isWidgetType()) {
        auto* control = static_cast<QWidget*>(watched);
        if (const auto* label = qobject_cast<QLabel*>(control); label != nullptr && label->buddy() != nullptr)
            control = label->buddy();
        showFocused(control->focusProxy() != nullptr ? control->focusProxy() : control);
    }
    return QScrollArea::eventFilter(watched, event);
}

void ScrollingPages::showFocused(QWidget* control) {
    if (control == nullptr || widget() == nullptr || !widget()->isAncestorOf(control) || !control->isVisible()) return;
    // A layout asked for (a page just shown) places the control first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The control whole where it fits, else as much of it as fits from its top; then its caret,
    // should that lie beyond (far down in a long text), as the user types there.
    const QRect field(control->mapTo(widget(), QPoint(0, 0)), control->size());
    for (const QRect& part : {field, caretOf(*control)}) {
        if (!part.isValid()) continue;
        scrollToShow(*horizontalScrollBar(), part.left(), part.width(), viewport()->width());
        scrollToShow(*verticalScrollBar(), part.top(), part.height(), viewport()->height());
    }
}

QRect ScrollingPages::caretOf(const QWidget& control) const {
    // As the scroll area itself finds it: a control without a caret answers with its whole rectangle.
    const QRect caret = control.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    if (caret == control.QWidget::inputMethodQuery(Qt::ImCursorRectangle).toRect()) return {};
    return {control.mapTo(widget(), caret.topLeft()), caret.size()};
}

void ScrollingPages::scrollToShow(QScrollBar& bar, int start, int length, int page) {
    // Nothing moves while the part is in view; else the least move brings it in.
    if (start < bar.value()) bar.setValue(start);
    else if (start + length > bar.value() + page) bar.setValue(start + std::min(length, page) - page);
}

QSize ScrollingPages::wanted() const {
    const QSize least = widget()->minimumSizeHint();
    if (sizing_ == Sizing::Follow) return widget()->sizeHint().expandedTo(least);
    return kept_.isValid() ? least.expandedTo(kept_) : least;
}

int ScrollingPages::verticalBarRoom() const {
    // Where the bar shows, what it takes is known; else the style says what it would take.
    if (verticalScrollBar()->isVisible()) return width() - viewport()->width() - 2 * frameWidth();
    QStyleOption option;
    option.initFrom(this);
    if (style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarOverlap, &option, this) > 0) return 0;
    int room = verticalScrollBar()->sizeHint().width();
    if (style()->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, &option, this))
        room += style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarSpacing, &option, this);
    return room;
}

void ScrollingPages::fitWindow(const std::function<QSize(QSize whole)>& fit) {
    QLayout* layout = window()->layout();
    // The pages' own layouts first: parts just shown or hidden have only asked to be laid out,
    // and a layout that measured before them may still hold their old size: every layout of
    // the window measures afresh.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (QLayout* inner : window()->findChildren<QLayout*>()) inner->invalidate();
    limit_ = QSize();
    kept_ = QSize();
    updateGeometry();
    layout->activate();
    const QSize whole = layout->totalSizeHint();
    // What the rest of the window (buttons, margins, a list of pages) takes beside the area.
    others_ = (whole - sizeHint()).expandedTo(QSize(0, 0));
    limit_ = (fit(QSize(kUnbounded, kUnbounded)) - others_).expandedTo(QSize(0, 0));
    if (sizing_ == Sizing::Keep) kept_ = (fit(whole) - others_).boundedTo(limit_).expandedTo(QSize(0, 0));
    updateGeometry();
    layout->activate();
}

bool ScrollingPages::scrollsSideways() const {
    if (!limit_.isValid()) return false;
    const int bar = wanted().height() > limit_.height() ? verticalBarRoom() : 0;
    return widget()->minimumSizeHint().width() + bar > limit_.width();
}

QSize ScrollingPages::sizeHint() const {
    QSize size = wanted();
    if (!limit_.isValid()) return size;
    // Pages taller than the work area allows scroll up and down: the area makes room for the bar.
    if (size.height() > limit_.height()) size.rwidth() += verticalBarRoom();
    // The window as a whole takes a size the desktop gives it whole, or the pages would lack
    // a pixel and scroll.
    const qreal ratio = devicePixelRatioF();
    size = QSize(givenLength(others_.width() + size.width(), ratio), givenLength(others_.height() + size.height(), ratio)) - others_;
    return size.boundedTo(limit_);
}

QSize ScrollingPages::minimumSizeHint() const { return sizeHint(); }

bool ScrollingPages::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::LayoutRequest:
        // The pages' layout changed (a longer text, a list that measured its rows, a part shown
        // or hidden): the window lays itself out again, as it would with the pages placed in
        // it directly. A window that keeps its size keeps what it has taken so far.
        if (sizing_ == Sizing::Keep && kept_.isValid()) kept_ = kept_.expandedTo(widget()->minimumSizeHint().boundedTo(limit_));
        updateGeometry();
        break;
    case QEvent::Resize:
        // The vertical bar came or went: the room it takes is measured now.
        updateGeometry();
        break;
    default:
        break;
    }
    return QScrollArea::viewportEvent(event);
}

}  // namespace controls
