// The main window's keys reach their commands: Ctrl+N, Enter (OK on the due reminders, Edit on
// the tasks; in a list or on the row of tabs) and Delete on a list, a list's current row for
// them to act on, Ctrl+F and Esc for the search bar, F1, Ctrl+Tab and Ctrl+Shift+Tab, and
// Ctrl+Q; a key does nothing while its command is disabled (and says why while the file cannot
// be written), and Enter in the search field searches instead of editing; F10 reaches the
// toolbar.

#include "ListsFixture.h"

#include "ui/main/CommandTable.h"
#include "ui/main/HelpPages.h"

#include "runtime/controls/CommandBar.h"
#include "runtime/controls/CommandBars.h"
#include "runtime/controls/ReportList.h"
#include "runtime/os/MessageBoxes.h"
#include "storage/DatabaseAvailability.h"
#include "texts/InterfaceTexts.h"

#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

namespace maintest {
namespace {

class Keys : public ListsTest {
protected:
    Form1& shown() {
        addTask(TaskRow::once(at(16, 0)), QStringLiteral("once"), at(10, 0));
        addTask(TaskRow::daily(QStringLiteral("8"), 0, at(0, 0)), QStringLiteral("daily"), at(10, 0));
        // A lone due reminder.
        const TaskRow due = occurrence(5, 1, at(9, 0), at(9, 0), at(9, 0)).note(QStringLiteral("due"));
        addRow("TasksShow", due);
        addRow("TasksLog", due);
        Form1& window = load();
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        return window;
    }
    /// The key pressed where the focus is.
    void press(Form1& window, QKeySequence keys) {
        QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &window;
        QTest::keySequence(target, keys);
    }
    void focusList(Form1& window, int tab) {
        window.TabControl1->setCurrentIndex(tab);
        window.listOfTab(tab)->view()->setFocus();
    }
};

TEST_F(Keys, EachKeyReachesItsCommand) {
    Form1& window = shown();
    press(window, QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(log.last(), QStringLiteral("openTaskEditor(0,0,0)"));

    const struct {
        int tab;
        Qt::Key key;
        QString call;
    } rowKeys[] = {
        {0, Qt::Key_Return, QStringLiteral("TasksShowOKFromTab")},
        {0, Qt::Key_Enter, QStringLiteral("TasksShowOKFromTab")},
        {1, Qt::Key_Return, QStringLiteral("EditTask(1)")},
        {2, Qt::Key_Enter, QStringLiteral("EditTask(0)")},
        {1, Qt::Key_Delete, QStringLiteral("DeleteTask(1)")},
        {2, Qt::Key_Delete, QStringLiteral("DeleteTask(0)")},
    };
    for (const auto& c : rowKeys) {
        focusList(window, c.tab);
        window.listOfTab(c.tab)->selectRow(0);
        log.calls.clear();
        press(window, QKeySequence(c.key));
        EXPECT_EQ(log.last(), c.call) << c.tab << " " << c.key;
        window.listOfTab(c.tab)->selectRow(-1);
        log.calls.clear();
        press(window, QKeySequence(c.key));
        EXPECT_EQ(log.last(), QString()) << "no selected row: " << c.tab << " " << c.key;
    }

    launcher->openedUrls.clear();
    press(window, QKeySequence(Qt::Key_F1));
    ASSERT_EQ(launcher->openedUrls.size(), 1);
    EXPECT_EQ(launcher->openedUrls[0], QUrl::fromLocalFile(mainwindow::HelpPagePath()));

    window.TabControl1->setCurrentIndex(3);
    press(window, QKeySequence(Qt::CTRL | Qt::Key_Tab));
    EXPECT_EQ(window.TabControl1->currentIndex(), 0) << "after the last tab the first";
    press(window, QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    EXPECT_EQ(window.TabControl1->currentIndex(), 1);
    press(window, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab));
    EXPECT_EQ(window.TabControl1->currentIndex(), 0);
    press(window, QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    EXPECT_EQ(window.TabControl1->currentIndex(), 3);
    EXPECT_TRUE(reports->reports.isEmpty()) << qPrintable(reports->reports.join(QLatin1Char('\n')));
}

// While the file cannot be written the commands that write are grey, and their keys say why,
// once each, as the commands themselves would; nothing is carried out. A key with nothing to act
// on (no row chosen) stays silent.
TEST_F(Keys, WhileTheFileCannotBeWrittenEachKeyThatWouldWriteSaysWhyOnce) {
    Form1& window = shown();
    storage::availability().note(storage::Availability::NotWritable, clock.now(), QStringLiteral("read-only"));
    const QString why = lggDatabaseNotWritableNow.arg(gDatabasePath, QStringLiteral("read-only"));
    const struct {
        int tab;
        QKeySequence keys;
        bool rowChosen;
    } cases[] = {
        {1, QKeySequence(Qt::CTRL | Qt::Key_N), false},
        {0, QKeySequence(Qt::Key_Return), true},
        {1, QKeySequence(Qt::Key_Return), true},
        {2, QKeySequence(Qt::Key_Enter), true},
        {1, QKeySequence(Qt::Key_Delete), true},
        {3, QKeySequence(Qt::Key_Delete), true},
        {2, QKeySequence(Qt::Key_Delete), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.tab << " " << c.keys.toString().toStdString() << " row " << c.rowChosen);
        focusList(window, c.tab);
        window.listOfTab(c.tab)->selectRow(c.rowChosen ? 0 : -1);
        log.calls.clear();
        boxes->shown.clear();
        press(window, c.keys);
        EXPECT_TRUE(log.calls.isEmpty()) << qPrintable(log.last());
        if (!c.rowChosen && c.keys != QKeySequence(Qt::CTRL | Qt::Key_N)) {
            EXPECT_TRUE(boxes->shown.isEmpty()) << "nothing to act on";
            continue;
        }
        ASSERT_EQ(boxes->shown.size(), 1) << "one message";
        EXPECT_EQ(boxes->shown[0].prompt, why);
    }
    EXPECT_TRUE(reports->reports.isEmpty()) << qPrintable(reports->reports.join(QLatin1Char('\n')));
}

// A list that shows rows has a current row once the keyboard reaches it: Tab into the due
// reminders' lone row and Enter acknowledges it, no Space needed to choose it first. A click
// chooses its own row; rows rebuilt while the list has the focus keep one chosen.
TEST_F(Keys, TabIntoAListGivesItACurrentRowThatEnterActsOn) {
    Form1& window = shown();
    window.TabControl1->setCurrentIndex(0);
    controls::ReportList& due = *window.listOfTab(0);
    ASSERT_EQ(due.rowCount(), 1);
    due.selectRow(-1);
    window.TabControl1->setFocus();
    for (int press = 0; press < 10 && !due.view()->hasFocus(); ++press) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(due.view()->hasFocus());
    EXPECT_EQ(due.selectedRows(), QList<int>{0});
    EXPECT_EQ(due.focusedRow(), 0);
    EXPECT_TRUE(window.CommandBars1->isEnabled(mainwindow::cmd::kOK));
    log.calls.clear();
    press(window, QKeySequence(Qt::Key_Return));
    EXPECT_EQ(log.last(), QStringLiteral("TasksShowOKFromTab"));

    due.selectRow(-1);
    due.populate();
    EXPECT_EQ(due.selectedRows(), QList<int>{0}) << "rows rebuilt while it has the focus";
}

// Ctrl+Tab can leave the focus on the row of tabs (the list that had it went out of sight):
// Enter there acts on the shown list's current row, as it does in the list.
TEST_F(Keys, EnterOnTheRowOfTabsActsOnTheShownListsCurrentRow) {
    Form1& window = shown();
    const struct {
        int tab;
        Qt::Key key;
        QString call;
    } cases[] = {
        {0, Qt::Key_Return, QStringLiteral("TasksShowOKFromTab")},
        {1, Qt::Key_Enter, QStringLiteral("EditTask(1)")},
        {2, Qt::Key_Return, QStringLiteral("EditTask(0)")},
    };
    for (const auto& c : cases) {
        window.TabControl1->setCurrentIndex(c.tab);
        window.listOfTab(c.tab)->selectRow(0);
        window.TabControl1->setFocus();
        log.calls.clear();
        press(window, QKeySequence(c.key));
        EXPECT_EQ(log.last(), c.call) << c.tab << " " << c.key;
    }
    // As the user comes there: from the due reminders' list on to the one-time tasks.
    focusList(window, 0);
    window.listOfTab(1)->selectRow(0);
    press(window, QKeySequence(Qt::CTRL | Qt::Key_Tab));
    ASSERT_EQ(window.TabControl1->currentIndex(), 1);
    log.calls.clear();
    press(window, QKeySequence(Qt::Key_Return));
    EXPECT_EQ(log.last(), QStringLiteral("EditTask(1)")) << "the focus on "
                                                          << qPrintable(QApplication::focusWidget()->objectName());
}

TEST_F(Keys, CtrlFOpensTheSearchBarWhereEnterSearchesAndEscClosesIt) {
    Form1& window = shown();
    focusList(window, 1);
    window.listOfTab(1)->selectRow(0);
    press(window, QKeySequence(Qt::CTRL | Qt::Key_F));
    EXPECT_FALSE(window.SearchBar->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), window.fdSearch);
    QTest::keyClicks(window.fdSearch, QStringLiteral("once"));
    log.calls.clear();
    press(window, QKeySequence(Qt::Key_Return));
    press(window, QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(log.last(), QString()) << "the field's keys, not the list's";
    press(window, QKeySequence(Qt::Key_Escape));
    EXPECT_TRUE(window.SearchBar->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), window.listOfTab(1)->view()) << "back in the list";
}

TEST_F(Keys, F10PutsTheFocusOnTheToolbarWhereTabGoesOnAlongItsButtons) {
    Form1& window = shown();
    focusList(window, 1);
    const QToolBar* bar = window.Toolbar->toolBar();
    const auto onToolbar = [bar] {
        const QWidget* focused = QApplication::focusWidget();
        return focused != nullptr && focused->parentWidget() == bar ? qobject_cast<const QToolButton*>(focused) : nullptr;
    };
    press(window, QKeySequence(Qt::Key_F10));
    const QToolButton* first = onToolbar();
    ASSERT_NE(first, nullptr) << "F10 reaches the toolbar";
    EXPECT_EQ(first->defaultAction(), bar->actions().constFirst()) << "its first button";
    press(window, QKeySequence(Qt::Key_Tab));
    ASSERT_NE(onToolbar(), nullptr) << "Tab goes on along the buttons";
    EXPECT_NE(onToolbar(), first);
}

TEST_F(Keys, CtrlQEndsTheProgram) {
    Form1& window = shown();
    press(window, QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_TRUE(window.isUnloading());
}

}  // namespace
}  // namespace maintest
