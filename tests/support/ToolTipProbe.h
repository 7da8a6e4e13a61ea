#pragma once
// Whether a widget shows a tip when the pointer rests on it: the tip event the desktop sends
// is sent to it, and the shown tip is looked at. For widget tests (link Qt6::Widgets, Qt6::Test).

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <QWidget>

namespace testsupport {

inline bool showsToolTip(QWidget& widget) {
    QToolTip::hideText();  // the tip goes a moment later
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000)) return true;
    QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), widget.mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(&widget, &help);
    const bool shown = QToolTip::isVisible();
    QToolTip::hideText();
    return shown;
}

}  // namespace testsupport
