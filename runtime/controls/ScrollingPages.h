#pragma once
// A window's pages in a frameless area that asks for the room the pages want, up to what the
// window's screen leaves (a large font or scale on a small screen); beyond that the pages
// scroll up and down, and the window's buttons stay within reach. The window's layout is of
// fixed size, so the window is as large as its pages and buttons ask.
//
// One size rule holds for as long as the window is open, also while its pages change (another
// kind of schedule, another page, a list that measured its rows): the window is never wider or
// taller than the work area its last fit found, and never narrower than its pages' contents,
// with room for the vertical scroll bar where the pages scroll; they scroll sideways only
// where the work area is narrower than the contents themselves.
//
// How the pages ask is the window's sizing rule:
// - Follow: the pages' preferred size, followed as it changes.
// - Keep: the pages' least size; between two fits the area only grows, so that pages that
//   show and hide parts as choices change do not make the window jump back and forth.
// The area itself is no Tab stop: the focus goes to the controls on its pages, and a control
// that takes the focus is scrolled into view, as is one reached by its access key while it
// holds the focus already (scrolled away by the wheel, its key still toggles it).

#include <QRect>
#include <QScrollArea>
#include <QSize>

#include <functional>

class QScrollBar;

namespace controls {

class ScrollingPages : public QScrollArea {
public:
    enum class Sizing { Follow, Keep };

    /// `pages` goes into the area; `parent` is the window, whose layout holds the area.
    ScrollingPages(QWidget* pages, Sizing sizing, QWidget* parent);

    /// Lays the window out anew: `fit` turns a whole size of the window into the size the
    /// window may take (within its screen's work area, at least its design). The bounds the
    /// fit finds hold until the next fit; a window that keeps its size starts from its pages'
    /// present size again.
    void fitWindow(const std::function<QSize(QSize whole)>& fit);

    /// Whether the pages' contents are wider than the work area leaves them (with the room of
    /// the vertical scroll bar where they scroll up and down), so that they scroll sideways.
    bool scrollsSideways() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// What the pages ask for, at least what the area kept, before the work area bounds it.
    QSize wanted() const;
    /// Scrolls `control` into view where it lies on the pages.
    void showFocused(QWidget* control);
    /// Where the caret of `control` lies on the pages; invalid for a control without one.
    QRect caretOf(const QWidget& control) const;
    /// Scrolls `bar` the least so that the part [start, start + length) of the pages shows in a
    /// view of `page` pixels, as much of it as fits from its start.
    static void scrollToShow(QScrollBar& bar, int start, int length, int page);
    /// The width the vertical scroll bar takes from the pages where it shows.
    int verticalBarRoom() const;

    Sizing sizing_;
    /// The largest size the work area leaves the area; invalid before the first fit.
    QSize limit_;
    /// What the rest of the window (buttons, margins) takes beside the area, as the last fit found.
    QSize others_{0, 0};
    /// Keep: the least size the area has taken since the last fit (the design's at least).
    QSize kept_;
};

}  // namespace controls
