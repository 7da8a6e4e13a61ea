/*
 * Makes a plain label act like a button through an event filter, which sees clicks and keys before
 * the label does. The change signal of StandingNotices decides whether the label can take the
 * focus, and focus events switch its colours. A left click or an activating key ends in
 * NoticeWindow::showStanding.
 */
#include "ui/main/NoticePane.h"

#include "ui/main/NoticeWindow.h"
#include "ui/main/StandingNotices.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace mainwindow {

namespace {

bool activates(const QKeyEvent& event) {
    // The keypad's Enter carries KeypadModifier, so it is masked out; Ctrl+Enter still fails the
    // test below.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const int key = event.key();
    return modifiers == Qt::NoModifier && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter);
}

}  // namespace

NoticePane::NoticePane(QLabel& label) : QObject(&label), label_(label) {
    label.installEventFilter(this);
    connect(&StandingNotices::instance(), &StandingNotices::changed, this, &NoticePane::followStandingNotices);
    // The signal reports later changes only, so the present state is taken up here.
    followStandingNotices();
}

void NoticePane::followStandingNotices() {
    const bool any = !StandingNotices::instance().isEmpty();
    label_.setFocusPolicy(any ? Qt::TabFocus : Qt::NoFocus);
    if (any) label_.setCursor(Qt::PointingHandCursor);
    else label_.unsetCursor();
}

void NoticePane::showFocus(bool focused) {
    // Without the fill, the background role would not be painted behind the text.
    label_.setAutoFillBackground(focused);
    label_.setBackgroundRole(focused ? QPalette::Highlight : QPalette::Window);
    label_.setForegroundRole(focused ? QPalette::HighlightedText : QPalette::WindowText);
}

bool NoticePane::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &label_) return false;
    switch (event->type()) {
    // The left press is consumed here, and the release does the opening.
    case QEvent::MouseButtonPress: return static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
    case QEvent::MouseButtonRelease:
        if (static_cast<const QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
        NoticeWindow::showStanding();
        return true;
    case QEvent::ShortcutOverride:
        // Enter is the window's key for the reminders and the tasks elsewhere; here it opens.
        if (!activates(static_cast<const QKeyEvent&>(*event))) return false;
        // Accepting the override makes Qt send the key on as a KeyPress, handled below, instead of
        // triggering a shortcut.
        event->accept();
        return true;
    case QEvent::KeyPress:
        if (!activates(static_cast<const QKeyEvent&>(*event))) return false;
        NoticeWindow::showStanding();
        return true;
    case QEvent::FocusIn: showFocus(true); return false;
    case QEvent::FocusOut: showFocus(false); return false;
    default: return false;
    }
}

}  // namespace mainwindow
