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
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "runtime/controls/OptionButtonArray.h"
#include "runtime/controls/PageList.h"
#include "runtime/controls/VbComboBox.h"

#include <functional>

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
    reminder->pTag = scheduler::OccurrenceKey::row(1);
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

/// A stop's name: its own, or for the inner part of a list or date box the box's.
QString stopName(const QWidget* stop) {
    return stop->objectName().isEmpty() && stop->parentWidget() != nullptr ? stop->parentWidget()->objectName()
                                                                            : stop->objectName();
}

/// The path Tab takes from `first` until it leaves `page` (or comes round to `first`).
QList<QWidget*> tabPath(QWidget* first, const QWidget* page) {
    QList<QWidget*> path{first};
    first->setFocus(Qt::TabFocusReason);
    for (int press = 0; press < 200; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* next = QApplication::focusWidget();
        if (next == nullptr || next == first || !page->isAncestorOf(next)) break;
        path << next;
    }
    return path;
}

/// Where Tab goes back up the page or across to the left: the step from `from` to `to` breaks
/// the reading order of the page's columns (`inLeftColumn`): top to bottom, and on one row left
/// to right, the left column before the right one.
bool readsOn(QWidget* from, QWidget* to, const QWidget& page, const std::function<bool(QWidget*)>& inLeftColumn) {
    if (from == to) return true;  // Tab goes on within a date box's day, month and year
    if (inLeftColumn(from) != inLeftColumn(to)) return inLeftColumn(from);
    const QRect a(from->mapTo(&page, QPoint(0, 0)), from->size());
    const QRect b(to->mapTo(&page, QPoint(0, 0)), to->size());
    const bool sameRow = b.top() < a.bottom() && b.bottom() > a.top();
    return sameRow ? b.left() >= a.right() - 1 : b.top() >= a.bottom() - 1;
}

// Tab follows the editor's General page as it reads, for every kind: the kind and its switch,
// the kind's page, Check All, the reminder's timing and the event period down the left column,
// then the clock, the summary and the message down the right one.
TEST_F(WindowsTabOrderTest, TheEditorsGeneralPageTabsTopToBottomColumnByColumn) {
    Form2& editor = openEditor();
    editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    QWidget* schedule = editor.cmbType->parentWidget();
    const auto inLeftColumn = [schedule](QWidget* w) { return schedule->isAncestorOf(w); };
    QStringList found;
    for (int kind = 0; kind < editor.cmbType->listCount(); ++kind) {
        editor.cmbType->setListIndex(kind);
        editor.opPlanned->button(1)->click();  // the lead time's lists take the focus too
        settle();
        const QList<QWidget*> path = tabPath(editor.cmbType->comboBox(), editor.TabControlPage1);
        for (qsizetype i = 1; i < path.size(); ++i)
            if (!readsOn(path[i - 1], path[i], *editor.TabControlPage1, inLeftColumn))
                found << editor.cmbType->list(kind) + QStringLiteral(": ") + stopName(path[i - 1]) +
                             QStringLiteral(" -> ") + stopName(path[i]);
        if (path.last() != editor.fdNote) found << editor.cmbType->list(kind) + QStringLiteral(": the path ends at ") +
                                                      stopName(path.last());
    }
    EXPECT_TRUE(found.isEmpty()) << lines(found);
}

/// The parts of a window with pages, in the order Tab should take them: what chooses the page,
/// the page shown, the window's buttons.
struct PagedWindow {
    const char* name;
    QWidget* window;
    QWidget* chooser;
    QTabWidget* pages;
    QList<QWidget*> buttons;
};

/// Where Tab first goes out of order round `w` from its chooser: a step back into an earlier
/// part (the chooser, the page, the buttons in their order) before the path has come round.
QStringList stepsOutOfPartOrder(const PagedWindow& w) {
    const auto partOf = [&w](QWidget* stop) -> qsizetype {
        if (stop == w.chooser || w.chooser->isAncestorOf(stop)) return 0;
        if (w.pages->currentWidget()->isAncestorOf(stop)) return 1;
        const qsizetype button = w.buttons.indexOf(stop);
        return button < 0 ? -1 : 2 + button;
    };
    QStringList found;
    QWidget* first = focusTaker(w.chooser);
    first->setFocus(Qt::TabFocusReason);
    qsizetype part = 0;
    bool pageReached = false;
    for (int press = 0; press < 200; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* next = QApplication::focusWidget();
        if (next == nullptr || next == first) break;
        const qsizetype nextPart = partOf(next);
        pageReached = pageReached || nextPart == 1;
        if (nextPart < part) {
            found << stopName(next) + QStringLiteral(" after ") +
                         (part == 1 ? QStringLiteral("the page") : stopName(w.buttons.at(part - 2)));
            break;
        }
        part = nextPart;
    }
    if (!pageReached) found << QStringLiteral("the page is never reached");
    return found;
}

// In the options window and the editor, Tab goes from the page list or the tabs into the page
// shown, and only after its last control to the window's buttons, in their order, on every page.
TEST_F(WindowsTabOrderTest, TabTakesThePageBeforeTheWindowsButtons) {
    Form4& options = open();
    options.show();
    Form2& editor = openEditor();
    const PagedWindow windows[] = {
        {"options", &options, options.lstPages, options.TabControl1, {options.bnOK, options.bnCancel, options.bnApply}},
        {"editor", &editor, editor.TabControl1->tabBar(), editor.TabControl1, {editor.bnSave, editor.bnCancel}},
    };
    QStringList found;
    for (const PagedWindow& w : windows) {
        w.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.window));
        for (int page = 0; page < w.pages->count(); ++page) {
            w.pages->setCurrentIndex(page);
            settle();
            for (const QString& line : stepsOutOfPartOrder(w))
                found << QString::fromLatin1(w.name) + QStringLiteral(" / ") + w.pages->tabText(page) +
                             QStringLiteral(": ") + line;
        }
    }
    EXPECT_TRUE(found.isEmpty()) << lines(found);
}

}  // namespace
}  // namespace optionstest
