// Tab reaches every shown control of a window that takes the focus by Tab, on every page: a
// keyboard user gets everywhere the mouse does, and Tab never gets stuck on a control that is
// not shown.

#include "WindowsInRegionFixture.h"

#include "ui/main/Form5.h"
#include "ui/options/Form24.h"
#include "ui/options/Form25.h"
#include "ui/reminders/Form3.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QSet>
#include <QTest>

#include <algorithm>

namespace optionstest {
namespace {

/// The control that takes the focus for `widget`: the end of its focus proxies.
QWidget* focusTaker(QWidget* widget) {
    while (widget->focusProxy() != nullptr) widget = widget->focusProxy();
    return widget;
}

/// The window's shown, enabled controls that Tab should stop at.
QSet<QWidget*> tabStops(QWidget& window) {
    QSet<QWidget*> stops;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisible() || !widget->isEnabled() || widget->window() != &window) continue;
        QWidget* taker = focusTaker(widget);
        if (taker->isVisible() && taker->isEnabled() && (taker->focusPolicy() & Qt::TabFocus) != 0) stops << taker;
    }
    return stops;
}

/// The stops Tab counts as one with `stop`: the radio buttons of its group, among which the
/// arrow keys move, as everywhere.
QList<QWidget*> stopsOfOne(QWidget* stop) {
    auto* radio = qobject_cast<QRadioButton*>(stop);
    if (radio == nullptr) return {stop};
    QList<QWidget*> group;
    if (radio->group() != nullptr) {
        for (QAbstractButton* button : radio->group()->buttons()) group << button;
    } else if (radio->autoExclusive()) {
        for (QRadioButton* sibling : radio->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
            if (sibling->autoExclusive()) group << sibling;
    }
    return group.isEmpty() ? QList<QWidget*>{stop} : group;
}

/// Presses Tab round the window (more often than it has stops) and names the stops it missed.
QStringList stopsTabMisses(QWidget& window) {
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) return {window.objectName() + QStringLiteral(": not active")};
    const QSet<QWidget*> stops = tabStops(window);
    QSet<QWidget*> reached;
    if (QApplication::focusWidget() != nullptr) reached << QApplication::focusWidget();
    for (qsizetype press = 0; press < stops.size() + 3; ++press) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : &window, Qt::Key_Tab);
        if (QApplication::focusWidget() != nullptr) reached << QApplication::focusWidget();
    }
    QStringList missed;
    const auto isReached = [&reached](QWidget* stop) {
        const QList<QWidget*> one = stopsOfOne(stop);
        return std::any_of(one.begin(), one.end(), [&reached](QWidget* w) { return reached.contains(w); });
    };
    for (QWidget* stop : stops)
        if (!isReached(stop)) missed << stop->objectName() + QStringLiteral(" (") + stop->metaObject()->className() + QLatin1Char(')');
    missed.sort();
    return missed;
}

class WindowsTabOrderTest : public WindowsInRegionTest {
protected:
    WindowsTabOrderTest() {
        useRegion(kEnglish);
        useLook({"Light", false, 1.0, {1280, 800}});
    }
};

TEST_F(WindowsTabOrderTest, TabReachesEveryShownControlOnEveryPage) {
    QStringList found;
    Form1& main = load();
    main.show();
    for (const QString& line : onEveryPage(*main.TabControl1, [&main] { return stopsTabMisses(main); }))
        found << QStringLiteral("main window: ") + line;
    Form2& editor = openEditor();
    for (const QString& line : onEveryPage(*editor.TabControl1->tabBar(), [&editor] { return stopsTabMisses(editor); }))
        found << QStringLiteral("editor: ") + line;
    editor.close();
    Form4& options = open();
    options.show();
    options.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&options));
    if (options.focusWidget() == nullptr) found << QStringLiteral("options: opens with no control focused");
    for (const QString& line : onEveryPage(*options.TabControl1->tabBar(), [&options] { return stopsTabMisses(options); }))
        found << QStringLiteral("options: ") + line;
    options.close();
    QPointer<Form5> notice = new Form5(nullptr, false);
    notice->show();
    for (const QString& line : stopsTabMisses(*notice)) found << QStringLiteral("close notice: ") + line;
    delete notice.data();
    QPointer<Form3> reminder = new Form3(gForm1);
    reminder->pTag = 1;
    reminder->show();
    for (const QString& line : stopsTabMisses(*reminder)) found << QStringLiteral("reminder window: ") + line;
    delete reminder.data();
    for (QDialog* access : std::initializer_list<QDialog*>{new Form24, new Form25}) {
        access->show();
        for (const QString& line : stopsTabMisses(*access)) found << access->objectName() + QStringLiteral(": ") + line;
        delete access;
    }
    EXPECT_TRUE(found.isEmpty()) << lines(found);
}

}  // namespace
}  // namespace optionstest
