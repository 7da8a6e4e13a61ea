#pragma once
// A window's pages in a frameless area that asks for all the room the pages want, up to a bound
// the window sets where its screen is too small for it (a large font or scale on a small
// screen); beyond the bound the pages scroll, and the window's buttons stay within reach.

#include <QScrollArea>
#include <QSize>

namespace controls {

class ScrollingPages : public QScrollArea {
public:
    ScrollingPages(QWidget* pages, QWidget* parent);

    /// The most room the pages may take; larger pages scroll. Unbounded at first.
    void setLargestSize(QSize size);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool viewportEvent(QEvent* event) override;

private:
    QSize largest_{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
};

}  // namespace controls
