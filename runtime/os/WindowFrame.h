#pragma once
// A top-level window as placement, size-limit and fade code sees it: its design name, its outer
// rectangle in pixels of the desktop, its state. Program code reaches windows through this
// interface so that it builds and tests without widgets.

#include <QMargins>
#include <QRect>
#include <QString>
#include <memory>

class QWidget;

namespace os {

class WindowFrame {
public:
    enum class State { Normal = 0, Minimized = 1, Maximized = 2 };
    virtual ~WindowFrame() = default;
    /// The design name ("Form1"), the widget's object name.
    virtual QString name() const = 0;
    /// The window's place: the top-left corner of its frame, and the size of its contents.
    /// (The frame's own size is known only once the window is shown; sizes without it restore
    /// to exactly what was saved.)
    virtual QRect frameGeometry() const = 0;
    virtual void moveFrameTo(QPoint topLeft) = 0;
    virtual void resizeFrame(QSize size) = 0;
    /// The size the window's contents ask for: its layout's size hint.
    virtual QSize sizeHint() const = 0;
    /// Lays the window out before it is first placed: a window that was never sized takes its
    /// size hint now, as it would when shown, so that it is placed with the size it shows with.
    virtual void layOut() = 0;
    /// The frame of the shown window that owns this one (its parent's window); a null rectangle
    /// when it has none or that one is hidden.
    virtual QRect ownerFrame() const = 0;
    /// The desktop's frame around the contents (title bar, borders): the window's own once it
    /// was shown; before that, that of another shown window of the program (the desktop gives
    /// them all the same), else none.
    virtual QMargins decorations() const = 0;
    virtual State state() const = 0;
    virtual void setState(State state) = 0;
    virtual void setSizeLimits(QSize minimum, QSize maximum) = 0;
    /// Hides the window at once and fades a picture of it out in its place over `milliseconds`,
    /// without waiting for the fade. Nothing happens for a time of 0 or less.
    virtual void fadeOut(int milliseconds) = 0;
};

/// The size `contents` of the window, shrunk where it would not fit the work area of the screen
/// its owner stands on (of the primary screen without an owner), the desktop's frame counted.
QSize sizeWithinWorkArea(const WindowFrame& frame, QSize contents);

/// Moves the window, where it reaches past the work area of its screen (it grew while open),
/// so that it lies within it again; a window that lies within stays where it is.
void keepWithinWorkArea(WindowFrame& frame);

/// The rectangle a shown window takes on the screen: the frame the desktop drew around it, or
/// its contents' rectangle while it has none yet. An X window manager builds a frame small and
/// then sizes it; read in between, Qt reports a frame that does not enclose the window (margins
/// of minus its size, kept until the window is configured again): the window then counts with
/// the frame last read whole around a window of the program.
QRect drawnFrame(const QWidget& window);

/// The frame of a widget's window; nullptr for a null widget.
std::unique_ptr<WindowFrame> frameOf(QWidget* widget);

}  // namespace os
