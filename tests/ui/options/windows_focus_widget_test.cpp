// Every control a user reaches by Tab shows that it holds the focus, in each style the program
// meets on the desktop: Fusion where none is set, Adwaita and Adwaita-Dark on GNOME. A control
// is drawn with the focus and without it (the window active, as it opened, before any Tab
// press) and the two pictures must differ so that a user sees it, for every window and page (the row of tabs and
// the calendar among them), the lists empty and with rows that have no current row among them.
// Showing the focus changes no control's size or place.

#include "WindowsInRegionFixture.h"

#include "ui/mail/Form77.h"
#include "ui/main/Form5.h"
#include "ui/options/Form24.h"
#include "ui/options/Form25.h"
#include "ui/reminders/Form3.h"

#include "runtime/controls/FocusShowingStyle.h"

#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTabWidget>
#include <QTreeView>

namespace optionstest {
namespace {

QString nameOf(const QWidget& control) {
    if (!control.objectName().isEmpty()) return control.objectName();
    const auto* button = qobject_cast<const QAbstractButton*>(&control);
    const QString text = button != nullptr ? button->text() : control.accessibleName();
    return QString::fromLatin1(control.metaObject()->className()) + (text.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(text));
}

/// The controls the Tab key stops at as the window shows now (as Qt's own focus chain decides).
QList<QWidget*> tabStops(QWidget& window) {
    QList<QWidget*> stops;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (control->window() == &window && control->isVisible() && control->isEnabled() &&
            (control->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && control->focusProxy() == nullptr)
            stops << control;
    }
    return stops;
}

/// What shows the control's focus: the control, or the widget around it that hands the focus
/// on to it and draws its frame (a list around its view, a spin box around its field, a
/// calendar around its days). A row of tabs shows its own focus: its pages show nothing of it.
QWidget* frameOf(QWidget* control) {
    QWidget* shown = control;
    for (QWidget* outer = control->parentWidget(); outer != nullptr && !outer->isWindow(); outer = outer->parentWidget()) {
        if (qobject_cast<QTabWidget*>(outer) != nullptr) break;
        QWidget* to = outer->focusProxy();
        while (to != nullptr && to->focusProxy() != nullptr) to = to->focusProxy();
        if (to != control) break;
        shown = outer;
    }
    return shown;
}

/// The tab stops of the window that look the same with the focus and without it, or nearly so.
QStringList focusThatDoesNotShow(QWidget& window) {
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) return {nameOf(window) + QStringLiteral(": not active")};
    // As the window opened, before any Tab press: a user who opened it by a key looks for the
    // focus at once (some styles show it only once a key has moved it).
    QStringList faults;
    for (QWidget* control : tabStops(window)) {
        QWidget* shown = frameOf(control);
        control->setFocus(Qt::TabFocusReason);
        settle();
        if (!control->hasFocus()) {
            faults << nameOf(*control) + QStringLiteral(" takes no focus");
            continue;
        }
        const QImage focused = shown->grab().toImage();
        control->clearFocus();
        settle();
        if (!controls::focusMarkShows(focused, shown->grab().toImage())) faults << nameOf(*control);
    }
    return faults;
}

/// A window of its own, shown, with the name it is reported under.
QStringList faultsOf(const QString& name, QWidget& window) {
    window.show();
    QStringList found;
    for (const QString& line : focusThatDoesNotShow(window)) found << name + QStringLiteral(": ") + line;
    return found;
}

class WindowsFocusTest : public WindowsInRegionTest, public ::testing::WithParamInterface<const char*> {
protected:
    WindowsFocusTest() {
        useRegion(kEnglish);
        useLook({"Light", false, 1.0, {1280, 800}});
    }
    ~WindowsFocusTest() override { QApplication::setStyle(previousStyle_); }

    void SetUp() override {
        QStyle* style = QStyleFactory::create(QString::fromLatin1(GetParam()));
        if (style == nullptr) GTEST_SKIP() << "no style " << GetParam() << " on this machine";
        QApplication::setStyle(style);
    }
    /// The desktop's style wrapped, as the program does at its start.
    static void showFocus() {
        controls::showFocusInTheApplicationStyle();
        settle();
    }

    /// The main window on every page with the search bar, its lists empty and then with rows
    /// of which none is current (Qt shows the focus of a list only around its current row).
    QStringList faultsInTheMainWindow() {
        QStringList found;
        for (const bool withRows : {false, true}) {
            if (withRows) {
                addTask(schedtest::TaskRow::once(at(16, 0)), QStringLiteral("once"), at(10, 0));
                addTask(schedtest::TaskRow::daily(QStringLiteral("8"), 0, at(0, 0)), QStringLiteral("daily"), at(10, 0));
                const schedtest::TaskRow due = maintest::occurrence(5, 1, at(9, 0), at(9, 0), at(9, 0)).note(QStringLiteral("due"));
                db.addTo(QStringLiteral("TasksShow"), due);
                db.addTo(QStringLiteral("TasksLog"), due);
                delete gForm1;
                gForm1 = nullptr;
            }
            Form1& main = load();
            main.show();
            main.ChangeSearch();  // the search bar's fields count too
            for (int page = 0; withRows && page < main.TabControl1->count(); ++page) {
                controls::ReportList* list = main.listOfTab(page);
                EXPECT_GT(list->rowCount(), 0) << "no rows on page " << page;
                list->selectRow(-1);
                list->view()->setCurrentIndex({});  // as the view itself leaves it: no row made current on focus
            }
            const QString lists = withRows ? QStringLiteral("rows, none current") : QStringLiteral("lists empty");
            for (const QString& line : onEveryPage(*main.TabControl1, [&main] { return focusThatDoesNotShow(main); }))
                found << QStringLiteral("main window, ") + lists + QStringLiteral(": ") + line;
        }
        return found;
    }

private:
    QString previousStyle_ = QApplication::style()->name();
};

TEST_P(WindowsFocusTest, EveryTabStopShowsTheFocus) {
    showFocus();
    QStringList found = faultsInTheMainWindow();
    Form2& editor = openEditor();
    for (const QString& line : onEveryPage(*editor.TabControl1->tabBar(), [&editor] { return focusThatDoesNotShow(editor); }))
        found << QStringLiteral("editor: ") + line;
    Form4& options = open();
    options.show();
    for (const QString& line : onEveryPage(*options.TabControl1->tabBar(), [&options] { return focusThatDoesNotShow(options); }))
        found << QStringLiteral("options: ") + line;
    Form5 notice(nullptr, false);
    found << faultsOf(QStringLiteral("close notice"), notice);
    Form3 reminder(gForm1);
    reminder.pTag = scheduler::OccurrenceKey::row(1);
    found << faultsOf(QStringLiteral("reminder window"), reminder);
    Form24 login;
    found << faultsOf(QStringLiteral("login"), login);
    Form25 access;
    found << faultsOf(QStringLiteral("access options"), access);
    gForm77->bnOK->setEnabled(true);  // the send has ended
    found << faultsOf(QStringLiteral("mail window"), *gForm77);
    gForm77->hide();
    found.removeDuplicates();
    EXPECT_TRUE(found.isEmpty()) << lines(found);
}

/// The size a control asks for and the place it has.
QString measure(const QWidget& control) {
    const auto size = [](QSize s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); };
    const QRect at = control.geometry();
    return QStringLiteral("%1 %2: hint %3, least %4, at %5,%6 %7")
        .arg(control.window()->objectName(), nameOf(control), size(control.sizeHint()), size(control.minimumSizeHint()))
        .arg(at.x())
        .arg(at.y())
        .arg(size(at.size()));
}

using Measures = QList<std::pair<QPointer<QWidget>, QString>>;

/// Every shown control of the windows, measured.
Measures measures(const QList<QWidget*>& windows) {
    Measures all;
    for (QWidget* window : windows)
        for (QWidget* control : window->findChildren<QWidget*>())
            if (control->window() == window && control->isVisible()) all.append({control, measure(*control)});
    return all;
}

TEST_P(WindowsFocusTest, ShowingTheFocusMovesAndGrowsNothing) {
    Form1& main = load();
    // The status clock's texts are in place and stay: a second that passes between the two
    // measures is no change of the focus.
    main.Timer1_Timer();
    main.Timer1.stop();
    Form2& editor = openEditor();
    Form4& options = open();
    Form5 notice(nullptr, false);
    Form3 reminder(gForm1);
    Form24 login;
    Form25 access;
    const QList<QWidget*> windows{&main, &editor, &options, &notice, &reminder, &login, &access, gForm77};
    for (QWidget* window : windows) window->show();
    // The plain style once more, so that both measures follow a change of style.
    QApplication::setStyle(QString::fromLatin1(GetParam()));
    settle();
    const Measures before = measures(windows);
    showFocus();
    QStringList moved;
    for (const auto& [control, was] : before)
        if (control && measure(*control) != was) moved << was + QStringLiteral(" -> ") + measure(*control);
    EXPECT_TRUE(moved.isEmpty()) << lines(moved);
}

INSTANTIATE_TEST_SUITE_P(Styles, WindowsFocusTest, ::testing::Values("Fusion", "Adwaita", "Adwaita-Dark"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
}  // namespace optionstest
