#pragma once
// A window's pages in a frameless area that asks for the room the pages want, up to what the
// window's screen leaves (a large font or scale on a small screen); beyond that the pages
// scroll, and the window's buttons stay within reach. The window's layout is of fixed size, so
// the window is as large as its pages and buttons ask.
//
// How the pages ask is the window's sizing rule:
// - Follow: the pages' preferred size, followed as it changes (a longer text, a list that
//   measured its rows); only a bound set by the last fit holds it back.
// - Keep: the pages' least size, taken at each fit and kept until the next, so that pages that
//   show and hide parts as choices change do not resize the window in between.
// The area itself is no Tab stop: the focus goes to the controls on its pages.

#include <QScrollArea>
#include <QSize>

#include <functional>

namespace controls {

class ScrollingPages : public QScrollArea {
public:
    enum class Sizing { Follow, Keep };

    /// `pages` goes into the area; `parent` is the window, whose layout holds the area.
    ScrollingPages(QWidget* pages, Sizing sizing, QWidget* parent);

    /// Lays the window out anew: `fit` turns the window's whole size (every page whole) into the
    /// size the window may take (within its screen's work area, at least its design); the pages
    /// get what that size leaves them.
    void fitWindow(const std::function<QSize(QSize whole)>& fit);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool viewportEvent(QEvent* event) override;

private:
    QSize asked() const;

    Sizing sizing_;
    /// The size the last fit gave the pages; invalid where they may take what they ask.
    QSize given_;
};

}  // namespace controls
