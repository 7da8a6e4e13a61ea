// The lists' events and what the editor asks of them: rewriting a task's row after a save (also
// a row the search filter hides, also a task that moved to the other list), the Active check
// box of a task deleted meanwhile, and the context menus of the four lists, on a row and on the
// empty area, with their items' states.

#include "ListsFixture.h"

#include "ui/main/CommandTable.h"
#include "ui/main/ListDateTexts.h"
#include "ui/main/MainWindowState.h"
#include "ui/main/OddRows.h"
#include "ui/main/TaskRows.h"

#include "runtime/dao/Recordset.h"
#include "runtime/os/UserInput.h"
#include "scheduler/TaskRecordReader.h"
#include "texts/InterfaceTexts.h"
#include "tests/support/OtherConnection.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTreeView>

#include <functional>

namespace maintest {
namespace {

namespace taskitem = mainwindow::taskitem;

class ListEvents : public ListsTest {
protected:
    /// The entry the editor hands over after it saved the task.
    editor::TaskListEntry storedEntry(qint32 taskId) const {
        dao::Recordset rows = db.database().OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID = ?"), {taskId});
        const scheduler::TaskRecord task = scheduler::TaskRecordReader(rows).read();
        rows.Close();
        mainwindow::ListDateTexts dates;
        mainwindow::OddRows odd;
        return mainwindow::TaskListEntryOf(task, dates, odd);
    }
    /// Does what the editor does after a save: rewrite the row, repopulate both lists.
    void saved(Form1& window, qint32 taskId) {
        const editor::TaskListEntry entry = storedEntry(taskId);
        window.EditRecord(entry);
        window.Populate(scheduler::TaskList::Once);
        window.Populate(scheduler::TaskList::Regular);
    }
    void filterRegular(Form1& window, const QString& text) {
        window.TabControl1->setCurrentIndex(2);
        window.executeCommand(mainwindow::cmd::kSearch);
        window.fdSearch->setText(text);
        window.bnFilter->click();
    }
    /// The last menu shown: its IDs, and those disabled and checked.
    QList<int> menuIds() const { return menus->shown.isEmpty() ? QList<int>{} : menus->shown.last().ids(); }
    QList<int> menuIdsWhere(bool (*pick)(const testsupport::ScriptedPopupPresenter::Entry&)) const {
        QList<int> ids;
        for (const auto& entry : menus->shown.last().entries)
            if (pick(entry)) ids.append(entry.id);
        return ids;
    }
    QList<int> disabledIds() const { return menuIdsWhere([](const auto& e) { return !e.enabled; }); }
    QList<int> checkedIds() const { return menuIdsWhere([](const auto& e) { return e.checked; }); }
};

TEST_F(ListEvents, EditRecordRewritesARowTheFilterHidesAndKeepsItHiddenUntilItMatches) {
    useRegion(false);
    const qint32 rent = addTask(TaskRow::daily(QStringLiteral("8"), 0, at(0, 0)), QStringLiteral("Pay rent"), at(10, 0));
    const qint32 mum = addTask(TaskRow::daily(QStringLiteral("8"), 0, at(0, 0)), QStringLiteral("Call mum"), at(10, 0));
    Form1& window = load();
    filterRegular(window, QStringLiteral("pay"));
    ASSERT_EQ(shownTags(*window.repTasksRegular), QList<qint32>{rent});

    db.update(mum, QStringLiteral("Note"), QStringLiteral("Call dad"));
    db.update(mum, QStringLiteral("Minutes"), qint16(45));
    saved(window, mum);
    ASSERT_EQ(taskCount(*window.repTasksRegular), 2) << "rewritten, not added";
    const std::optional<mainwindow::ListRow> hidden = taskRowOf(*window.repTasksRegular, mum);
    ASSERT_TRUE(hidden.has_value());
    EXPECT_EQ(hidden->previewText, QStringLiteral("Call dad"));
    EXPECT_EQ(hidden->cells[taskitem::kEvent].caption, QStringLiteral("Every day at 8:45 AM"));
    EXPECT_EQ(shownTags(*window.repTasksRegular), QList<qint32>{rent});

    db.update(mum, QStringLiteral("Note"), QStringLiteral("Pay dad back"));
    saved(window, mum);
    EXPECT_EQ(shownTags(*window.repTasksRegular), (QList<qint32>{rent, mum})) << "it matches the filter now";
    EXPECT_TRUE(reports->reports.isEmpty()) << qPrintable(reports->reports.join(QStringLiteral("\n")));
}

TEST_F(ListEvents, EditRecordMovesATaskWhoseKindChangedToTheOtherList) {
    const qint32 task = addTask(TaskRow::daily(QStringLiteral("8"), 0, at(0, 0)), QStringLiteral("Dentist"), at(10, 0));
    const qint32 other = addTask(TaskRow::once(at(16, 0)), QStringLiteral("Shop"));
    Form1& window = load();
    ASSERT_EQ(shownTags(*window.repTasksRegular), QList<qint32>{task});

    db.update(task, QStringLiteral("Type"), qint16(5));
    db.update(task, QStringLiteral("Time"), at(14, 0));
    saved(window, task);
    EXPECT_EQ(taskCount(*window.repTasksRegular), 0);
    EXPECT_EQ(shownTags(*window.repTasksOnce), (QList<qint32>{other, task}));
    const std::optional<mainwindow::ListRow> moved = taskRowOf(*window.repTasksOnce, task);
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->cells.size(), size_t(taskitem::kOnceCount));
    EXPECT_EQ(moved->cells[taskitem::kKind].caption, QStringLiteral("Once"));

    db.update(task, QStringLiteral("Type"), qint16(1));
    saved(window, task);
    EXPECT_EQ(shownTags(*window.repTasksOnce), QList<qint32>{other});
    EXPECT_EQ(shownTags(*window.repTasksRegular), QList<qint32>{task});
    const std::optional<mainwindow::ListRow> back = taskRowOf(*window.repTasksRegular, task);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->cells.size(), size_t(taskitem::kRegularCount));
}

TEST_F(ListEvents, TheActiveBoxOfATaskDeletedMeanwhileGoesBackAndSaysSo) {
    const qint32 kept = addTask(TaskRow::daily(QStringLiteral("8"), 0, at(0, 0)), QStringLiteral("kept"), at(10, 0));
    const qint32 gone = addTask(TaskRow::daily(QStringLiteral("9"), 0, at(0, 0)), QStringLiteral("gone"), at(10, 0));
    Form1& window = load();
    controls::ReportList& list = *window.repTasksRegular;

    list.userToggleCheck(taskRowIndex(list, kept), taskitem::kActive);
    EXPECT_FALSE(taskRowOf(list, kept).value().cells[taskitem::kActive].checked);
    EXPECT_EQ(db.taskValue(kept, QStringLiteral("Active")).toBool(), false);
    EXPECT_TRUE(boxes->shown.isEmpty());

    dao::Recordset rows = db.database().OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID = ?"),
                                                      dao::dbOpenDynaset, {gone});
    rows.Delete();
    rows.Close();
    list.userToggleCheck(taskRowIndex(list, gone), taskitem::kActive);
    const std::optional<mainwindow::ListRow> putBack = taskRowOf(list, gone);
    ASSERT_TRUE(putBack.has_value());
    EXPECT_TRUE(putBack->cells[taskitem::kActive].checked) << "the box is put back";
    ASSERT_EQ(boxes->shown.size(), 1);
    EXPECT_EQ(boxes->shown[0].prompt, lggCannotFindRecord);

    // The Active command with no selected row does nothing.
    list.selectRow(-1);
    window.ToggleActive(false);
    EXPECT_FALSE(taskRowOf(list, kept).value().cells[taskitem::kActive].checked);
    EXPECT_EQ(boxes->shown.size(), 1);
    EXPECT_TRUE(reports->reports.isEmpty()) << qPrintable(reports->reports.join(QStringLiteral("\n")));
}

TEST_F(ListEvents, TheTaskMenusOfferTheTaskCommandsOnARowOnly) {
    const qint32 active = addTask(TaskRow::once(at(16, 0)), QStringLiteral("on"));
    const qint32 inactive = addTask(TaskRow::once(at(17, 0)).set(QStringLiteral("Active"), false), QStringLiteral("off"));
    addTask(TaskRow::daily(QStringLiteral("8"), 0, at(0, 0)), QStringLiteral("daily"), at(10, 0));
    Form1& window = load();
    controls::ReportList& once = *window.repTasksOnce;

    once.userContextMenu(taskRowIndex(once, active), 1, {});
    EXPECT_EQ(menuIds(), (QList<int>{10201, 10202, 10203, 10205, 10204}));
    EXPECT_EQ(checkedIds(), QList<int>{10204});
    EXPECT_TRUE(disabledIds().isEmpty());
    once.userContextMenu(taskRowIndex(once, inactive), 1, {});
    EXPECT_TRUE(checkedIds().isEmpty());

    window.repTasksRegular->userContextMenu(0, 1, {});
    EXPECT_EQ(menuIds(), (QList<int>{10301, 10302, 10303, 10305, 10304}));

    const qsizetype shown = menus->shown.size();
    once.userContextMenu(-1, -1, {});
    EXPECT_EQ(menus->shown.size(), shown) << "no menu on the empty area";

    // The chosen command runs through the dispatcher; a double click edits too.
    menus->choose(10202);
    once.userContextMenu(0, 1, {});
    EXPECT_EQ(log.last(), QStringLiteral("EditTask(1)"));
    window.repTasksRegular->userDoubleClick(0, 1);
    EXPECT_EQ(log.last(), QStringLiteral("EditTask(0)"));

    // Read-only: every task command is disabled.
    gReadOnly = gAccessReadOnly = true;
    once.userContextMenu(0, 1, {});
    EXPECT_EQ(disabledIds(), (QList<int>{10201, 10202, 10203, 10205, 10204}));
}

TEST_F(ListEvents, TheHistoryMenuHasRowCommandsOnARowAndTheFiltersEverywhere) {
    addRow("TasksLog", occurrence(5, 1, at(9, 0), at(9, 0), at(9, 0)).note(QStringLiteral("logged")));
    addRow("TasksShow", occurrence(5, 1, at(9, 0), at(9, 0), at(9, 0)).note(QStringLiteral("due")));
    Form1& window = load();
    const QList<int> filters{10404, 10405, 10406, 10407, 10408, 10409, 10410};

    window.repTasksLog->userContextMenu(0, 1, {});
    EXPECT_EQ(menuIds(), QList<int>({10403, 10401, 10402}) + filters);
    EXPECT_EQ(checkedIds(), QList<int>{10404}) << "today, the default filter";
    EXPECT_TRUE(disabledIds().isEmpty());

    menus->choose(10406);
    window.repTasksLog->userContextMenu(-1, -1, {});
    EXPECT_EQ(menuIds(), filters);
    EXPECT_EQ(gHistoryShowMode, 3) << "the chosen filter applies";
    window.repTasksLog->userContextMenu(-1, -1, {});
    EXPECT_EQ(checkedIds(), QList<int>{10406});

    gReadOnly = gAccessReadOnly = true;
    window.repTasksLog->userContextMenu(0, 1, {});
    EXPECT_EQ(disabledIds(), (QList<int>{10403, 10401, 10402})) << "the filters stay usable";

    // The due list: the remind-later menu on a row, nothing on the empty area.
    log.calls.clear();
    window.repTasksShow->userContextMenu(-1, -1, {});
    EXPECT_TRUE(log.calls.isEmpty());
    window.repTasksShow->userContextMenu(0, 1, {});
    EXPECT_EQ(log.last(), QStringLiteral("PopupMenuLater0(1)"));
}

// The lists may be filled anew while a row's menu is open (the minute's catch-up, the file taken
// up writable), which loses the selection or moves it to another row: a command chosen for the
// row runs on the row the menu was opened for, selected again, and on nothing where that row has
// gone; one that needs no row (Add New) runs all the same.
TEST_F(ListEvents, ARowsMenuActsOnItsOwnRowAfterARefillAndOnNothingGone) {
    const qint32 other = addTask(TaskRow::once(at(16, 0)), QStringLiteral("other"), at(9, 0));
    const qint32 kept = addTask(TaskRow::once(at(17, 0)), QStringLiteral("kept"), at(9, 0));
    const qint32 gone = addTask(TaskRow::once(at(18, 0)), QStringLiteral("gone"), at(9, 0));
    const qint32 goneToo = addTask(TaskRow::once(at(19, 0)), QStringLiteral("gone too"), at(9, 0));
    Form1& window = load();
    controls::ReportList& once = *window.repTasksOnce;
    const struct {
        const char* name;
        qint32 meant;  ///< the row the menu is opened on
        bool goneMeanwhile;
        int choice;
        QString call;  ///< empty: nothing runs
    } cases[] = {
        {"Edit, the row still there", kept, false, 10202, QStringLiteral("EditTask(1)")},
        {"Edit, the row gone", gone, true, 10202, QString()},
        {"Add New, the row gone", goneToo, true, 10201, QStringLiteral("openTaskEditor(0,0,0)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        menus->keepOpen();
        const int meantRow = taskRowIndex(once, c.meant);
        ASSERT_GE(meantRow, 0);
        once.userContextMenu(meantRow, 1, {});
        ASSERT_TRUE(menus->isOpen());
        if (c.goneMeanwhile) db.database().Execute(QStringLiteral("DELETE FROM Tasks WHERE ID = ?"), {c.meant});
        window.FillAll2();
        once.selectRow(taskRowIndex(once, other));
        log.calls.clear();
        menus->answerOpen(c.choice);
        EXPECT_EQ(log.last(), c.call);
        const QList<int> selected = once.selectedRows();
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(idAt(once, selected.first()), c.goneMeanwhile ? other : c.meant) << "the row the command acts on";
    }
    EXPECT_TRUE(reports->reports.isEmpty()) << qPrintable(reports->reports.join(QStringLiteral("\n")));
}

// Shift+F10 and the Menu key open the menu of the list's current row at that row, wherever the
// pointer is: a user at the keyboard does not look for the pointer. (The platform hands the Menu
// key on as a context menu asked for by the keyboard, with the pointer's place.)
TEST_F(ListEvents, ShiftF10AndTheMenuKeyOpenTheCurrentRowsMenuAtTheRow) {
    for (int minute = 0; minute < 3; ++minute) addTask(TaskRow::once(at(16, minute)), QStringLiteral("once %1").arg(minute));
    addRow("TasksLog", occurrence(5, 1, at(9, 0), at(9, 0), at(9, 0)).note(QStringLiteral("logged")));
    addRow("TasksLog", occurrence(5, 1, at(9, 1), at(9, 1), at(9, 1)).note(QStringLiteral("logged too")));
    Form1& window = load();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const struct {
        int tab;
        int row;
        int firstId;  ///< the row menu's first item
    } lists[] = {{1, 1, 10201}, {3, 1, 10403}};
    for (const auto& l : lists) {
        window.TabControl1->setCurrentIndex(l.tab);
        controls::ReportList& list = *window.listOfTab(l.tab);
        QTreeView* view = list.view();
        view->setFocus();
        list.selectRow(l.row);
        list.setFocusedRow(l.row);
        const QRect row(view->viewport()->mapToGlobal(view->visualRect(view->model()->index(l.row, 0)).topLeft()),
                        QSize(view->viewport()->width(), view->visualRect(view->model()->index(l.row, 0)).height()));
        QCursor::setPos(window.mapToGlobal(QPoint(window.width() - 2, 2)));  // far from the row
        const std::pair<const char*, std::function<void()>> keys[] = {
            {"Shift+F10", [view] { QTest::keyClick(view, Qt::Key_F10, Qt::ShiftModifier); }},
            {"the Menu key", [view] {
                 QContextMenuEvent key(QContextMenuEvent::Keyboard, view->mapFromGlobal(QCursor::pos()), QCursor::pos());
                 QApplication::sendEvent(view, &key);
             }},
        };
        for (const auto& [name, press] : keys) {
            SCOPED_TRACE(std::string(name) + " on tab " + std::to_string(l.tab));
            const qsizetype shown = menus->shown.size();
            press();
            ASSERT_EQ(menus->shown.size(), shown + 1) << "no menu opened";
            EXPECT_EQ(menuIds().value(0), l.firstId) << "the row's menu";
            const QPoint at = menus->shown.last().position;
            EXPECT_TRUE(row.adjusted(0, 0, 0, 2).contains(at))
                << "at " << at.x() << "," << at.y() << ", the row at " << row.x() << "," << row.y() << " " << row.width()
                << "x" << row.height();
            EXPECT_EQ(list.selectedRows(), QList<int>{l.row}) << "the row stays chosen";
        }
    }
}

// Another program holds the file when the user ticks a task's Active box off: the write is
// refused and the user told so, and the box shows again what the database holds.
TEST_F(ListEvents, TheActiveBoxOfATaskWhoseWriteTheFileRefusedShowsWhatIsStored) {
    const qint32 task = addTask(TaskRow::daily(QStringLiteral("8"), 0, at(0, 0)), QStringLiteral("water"), at(10, 0));
    Form1& window = load();
    controls::ReportList& list = *window.repTasksRegular;
    {
        testsupport::OtherConnection other(db.path());
        ASSERT_TRUE(other.run("BEGIN IMMEDIATE"));
        const QMouseEvent click(QEvent::MouseButtonRelease, QPointF(), QPointF(), Qt::LeftButton, Qt::LeftButton, {});
        const os::EventDelivery delivery(nullptr, &click);
        list.userToggleCheck(taskRowIndex(list, task), taskitem::kActive);
    }
    EXPECT_TRUE(db.taskValue(task, QStringLiteral("Active")).toBool()) << "the write was refused";
    EXPECT_EQ(boxes->shown.size(), 1) << "the user is told plainly";
    EXPECT_TRUE(reports->reports.isEmpty()) << qPrintable(reports->reports.join(QStringLiteral("\n")));
    const std::optional<mainwindow::ListRow> stored = taskRowOf(list, task);
    ASSERT_TRUE(stored.has_value());
    EXPECT_TRUE(stored->cells[taskitem::kActive].checked) << "the box shows what is stored";
}

}  // namespace
}  // namespace maintest
