/*
 * Finds the windows the user is working in and reports when that set, or the place of one of them,
 * may have changed. WindowsInUse walks from the modal or active window up through its owners, and
 * FramesOf joins their frames into one region. WindowsInUseWatch filters the events of these
 * windows; events and focus changes alike start one timer, whose follow() renews the watched set
 * and then calls the callback.
 */
#include "ui/reminders/WindowsInUse.h"

#include "runtime/os/WindowFrame.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace reminders {

namespace {

/// A window the user may work in: one on the screen that takes the focus.
bool takesWork(const QWidget& window) {
    const Qt::WindowType type = window.windowType();
    return window.isVisible() && !window.isMinimized() && !window.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus) &&
           type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen;
}

/// The window `window` stands over (its owner's), null for none.
QWidget* ownerOf(const QWidget& window) {
    return window.parentWidget() != nullptr ? window.parentWidget()->window() : nullptr;
}

}  // namespace

QList<QWidget*> WindowsInUse(const QWidget* mainWindow) {
    QWidget* top = QApplication::activeModalWidget();
    if (top == nullptr) top = QApplication::activeWindow();
    QList<QWidget*> windows;
    // The walk continues past a window that is left out, so the owner of a popup or of a minimized
    // window is still considered.
    for (QWidget* window = top; window != nullptr && !windows.contains(window); window = ownerOf(*window))
        if (window != mainWindow && takesWork(*window)) windows.append(window);
    return windows;
}

QRegion FramesOf(const QList<QWidget*>& windows) {
    QRegion frames;
    for (const QWidget* window : windows) frames += os::drawnFrame(*window);
    return frames;
}

WindowsInUseWatch::WindowsInUseWatch(const QWidget& mainWindow, std::function<void()> changed, QObject* parent)
    : QObject(parent), mainWindow_(&mainWindow), changed_(std::move(changed)) {
    later_.setSingleShot(true);
    // An interval of 0 waits for the event loop, and restarting a pending single-shot timer adds
    // no second timeout.
    later_.setInterval(0);
    connect(&later_, &QTimer::timeout, this, &WindowsInUseWatch::follow);
    connect(qApp, &QGuiApplication::focusWindowChanged, &later_, qOverload<>(&QTimer::start));
    later_.start();  // the windows in use now are watched as well
}

bool WindowsInUseWatch::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange: later_.start(); break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

void WindowsInUseWatch::follow() {
    const QList<QWidget*> inUse = WindowsInUse(mainWindow_);
    // A QPointer turns null when its window is destroyed, so windows gone since the last call are
    // skipped.
    for (const QPointer<QWidget>& window : watched_)
        if (window && !inUse.contains(window.data())) window->removeEventFilter(this);
    watched_.clear();
    for (QWidget* window : inUse) {
        window->installEventFilter(this);  // once: installing again only moves it first
        watched_.append(window);
    }
    changed_();
}

}  // namespace reminders
