#pragma once
// The windows the user works in, which the desktop popups keep clear of: the program's window
// that waits for an answer (a modal one) or else its active window, with the windows it stands
// over. The main window is not one of them: it may fill most of the screen, and its list of open
// reminders shows what the popups show, so they stand over it as over any other program's
// window. Nor is a window that never takes the focus (a popup, a tooltip).
//
// WindowsInUseWatch tells when they change: another window takes the focus, or one of them
// moves, is resized, shows or hides. One call follows a burst of changes, from the event loop.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QTimer>

#include <functional>

class QWidget;

namespace reminders {

/// The windows the user works in, top first; `mainWindow` is left out.
QList<QWidget*> WindowsInUse(const QWidget* mainWindow);
/// Their frames on the screen.
QRegion FramesOf(const QList<QWidget*>& windows);

class WindowsInUseWatch : public QObject {
    Q_OBJECT

public:
    /// Calls `changed` after the windows the user works in beside `mainWindow` changed; lives
    /// as long as `parent`.
    WindowsInUseWatch(const QWidget& mainWindow, std::function<void()> changed, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Watches the windows in use now and tells of the change.
    void follow();

    QPointer<const QWidget> mainWindow_;
    std::function<void()> changed_;
    QList<QPointer<QWidget>> watched_;
    QTimer later_;
};

}  // namespace reminders
