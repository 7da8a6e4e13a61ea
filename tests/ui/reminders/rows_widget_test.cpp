// The operations on the rows of the one-time, repeating and history lists: the editor for the
// selected row, deletions with their questions, clearing the history, and the secrets of
// deleted tasks.

#include "ReminderFixture.h"

#include "ui/main/CommandTable.h"

#include "storage/DatabaseIdentity.h"
#include "storage/TaskPasswords.h"

#include "runtime/controls/CommandBar.h"

#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <QTreeView>

#include <functional>

namespace remindertest {
namespace {

using namespace os::msgbox;

// Fills a test database with tasks and history rows, loads the main window, and then opens, copies
// or deletes the selected rows through the handler, the toolbar or the keyboard. Answers are
// queued in `questions` before a call, because the question is asked and answered inside it; `log`
// records the editors that were opened. Row numbers shift when a row goes, so the tests remember
// IDs and find the rows again by them. The helpers serve this: `select` turns IDs into selected
// rows, and `selectedTag` turns the first selected row back into its ID.
class Rows : public ReminderTest {
protected:
    /// A one-time task at 12:minute, last checked before the program started (as saved).
    qint32 addOnce(const QString& note, int minute) {
        return addTask(TaskRow::once(at(12, minute)), note, at(9, 0));
    }
    /// Selects the rows of the tasks, the first one first.
    void select(controls::ReportList& list, std::initializer_list<qint32> tags) const {
        // setRowSelected adds to what is selected, so the old selection is cleared first. An ID
        // that is not listed is passed over without a sign.
        list.selectRow(-1);
        for (const qint32 tag : tags)
            for (int row = 0; row < list.rowCount(); ++row)
                if (maintest::idAt(list, row) == tag) list.setRowSelected(row, true);
    }
    // Zero stands for an empty selection; with several rows selected, the first one in
    // selectedRows() counts.
    qint32 selectedTag(const controls::ReportList& list) const {
        const QList<int> rows = list.selectedRows();
        return rows.isEmpty() ? 0 : maintest::idAt(list, rows.first());
    }
};

TEST_F(Rows, WithoutASelectionNothingIsOpenedOrAsked) {
    addOnce(QStringLiteral("a"), 1);
    addHistory(QStringLiteral("h"));
    Form1& window = start();
    // Loading may leave a row selected, so the three lists are cleared before the calls.
    for (controls::ReportList* list : {window.repTasksOnce, window.repTasksRegular, window.repTasksLog}) list->selectRow(-1);
    // Loading may also have logged calls, so the count is compared with this one and not with
    // zero.
    const int before = log.calls.size();
    handler->EditTask(true);
    handler->MakeCopy(true);
    handler->MakeCopy(false);
    handler->TasksLogReactivate();
    handler->DeleteTask(true);
    handler->TasksLogDelete();
    handler->TasksLogDeleteAll();
    EXPECT_EQ(log.calls.size(), before) << "no editor";
    EXPECT_TRUE(questions->shown.isEmpty());
    EXPECT_EQ(db.count(QStringLiteral("Tasks")), 1);
    EXPECT_EQ(db.count(QStringLiteral("TasksLog")), 1);
    EXPECT_TRUE(reports->reports.isEmpty()) << qPrintable(reports->reports.join(QLatin1Char(10)));
}

TEST_F(Rows, TheEditorOpensOnTheFirstSelectedRow) {
    const qint32 a = addOnce(QStringLiteral("a"), 1);
    const qint32 b = addOnce(QStringLiteral("b"), 2);
    const qint32 history = addHistory(QStringLiteral("h"));
    Form1& window = start();
    // Two rows are selected, b before a. The expected ID is read back from the list further down,
    // so the check holds in whichever order the list reports them.
    select(*window.repTasksOnce, {b, a});
    handler->EditTask(true);
    handler->MakeCopy(true);
    select(*window.repTasksLog, {history});
    handler->TasksLogReactivate();
    const QString first = QString::number(selectedTag(*window.repTasksOnce));
    // The last three calls belong to this test. The second number is 1 for the history row and the
    // third is 1 for the copy; the plain edit has 0 for both.
    EXPECT_EQ(log.calls.mid(log.calls.size() - 3),
              (QStringList{QStringLiteral("openTaskEditor(%1,0,0)").arg(first), QStringLiteral("openTaskEditor(%1,0,1)").arg(first),
                           QStringLiteral("openTaskEditor(%1,1,0)").arg(history)}));
}

TEST_F(Rows, DeletingAsksFirstAndSelectsTheRowThatFollowed) {
    for (int minute = 1; minute <= 3; ++minute) addOnce(QStringLiteral("task %1").arg(minute), minute);
    Form1& window = start();
    controls::ReportList& list = *window.repTasksOnce;
    ASSERT_EQ(list.rowCount(), 3);
    select(list, {maintest::idAt(list, 0)});
    // Both IDs are taken before anything is deleted, because row 1 becomes row 0 afterwards.
    const qint32 firstRow = maintest::idAt(list, 0);
    const qint32 secondRow = maintest::idAt(list, 1);

    questions->answers.push_back(vbNo);
    handler->DeleteTask(true);
    ASSERT_EQ(questions->shown.size(), 1);
    EXPECT_EQ(questions->shown[0].prompt, lggF1Mess1);
    // The second button, No, is the default, so a hasty Enter deletes nothing.
    EXPECT_EQ(questions->shown[0].style, vbYesNo | vbExclamation | vbDefaultButton2);
    EXPECT_EQ(db.count(QStringLiteral("Tasks")), 3) << "No changes nothing";

    questions->answers.push_back(vbYes);
    handler->DeleteTask(true);
    EXPECT_FALSE(db.taskExists(firstRow));
    EXPECT_EQ(selectedTag(list), secondRow);
    EXPECT_EQ(list.focusedRow(), list.selectedRows().first());

    gDeleteReminderWarning = false;  // single deletions no longer ask
    // Two rows are left and the second one goes, so row 0 ends up selected. The number of
    // questions stays at the two asked before.
    select(list, {maintest::idAt(list, list.rowCount() - 1)});
    handler->DeleteTask(true);
    EXPECT_EQ(questions->shown.size(), 2);
    EXPECT_EQ(db.count(QStringLiteral("Tasks")), 1);
    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.selectedRows(), QList<int>{0}) << "the last row: the one before it";
    EXPECT_EQ(list.focusedRow(), 0);
}

TEST_F(Rows, ATaskDeletedWhileItsQuestionIsOpenIsTheConfirmedOneAndOnlyIt) {
    const qint32 confirmed = addOnce(QStringLiteral("confirmed"), 1);
    const qint32 other = addOnce(QStringLiteral("other"), 2);
    Form1& window = start();
    controls::ReportList& list = *window.repTasksOnce;
    select(list, {confirmed});
    // While the question waits the selection moves to the other task (a tick, a click).
    questions->whileAsking = [&] { select(list, {other}); };
    questions->answers.push_back(vbYes);
    handler->DeleteTask(true);
    EXPECT_FALSE(db.taskExists(confirmed));
    EXPECT_TRUE(db.taskExists(other));
    EXPECT_TRUE(window.taskEntries(scheduler::TaskList::Once).findTask(other).has_value());

    // The confirmed task went elsewhere while the question waited: nothing else is deleted.
    select(list, {other});
    // Now the hook removes the confirmed task from the table and from the list, and then has the
    // list populated again before the answer is given.
    questions->whileAsking = [&] {
        db.database().Execute(QStringLiteral("DELETE FROM Tasks WHERE ID = ?"), {vb::Variant(other)});
        gForm1->removeTaskRows(scheduler::TaskList::Once, other);
        gForm1->Populate(scheduler::TaskList::Once);
    };
    // A row that could be hit by mistake: the Yes still arrives, but the task it confirmed is
    // gone, so this one must stay and no error may be reported.
    const qint32 newer = addOnce(QStringLiteral("newer"), 5);
    questions->answers.push_back(vbYes);
    handler->DeleteTask(true);
    EXPECT_TRUE(db.taskExists(newer));
    EXPECT_TRUE(reports->reports.isEmpty()) << qPrintable(reports->reports.join(QLatin1Char(10)));
}

TEST_F(Rows, TheRepeatingListAndTheHistoryDeleteTheirOwnRows) {
    const qint32 daily = addTask(TaskRow::daily(QStringLiteral("540"), 0, at(0, 0)), QStringLiteral("daily"));
    const qint32 first = addHistory(QStringLiteral("one"));
    const qint32 second = addHistory(QStringLiteral("two"));
    Form1& window = start();
    select(*window.repTasksRegular, {daily});
    // The delete command works on the list of the current tab, and tab 2 holds the repeating
    // tasks.
    gForm1->TabControl1->setCurrentIndex(2);
    questions->answers.push_back(vbYes);
    gForm1->executeCommand(mainwindow::cmd::kDelete);
    EXPECT_FALSE(db.taskExists(daily));

    select(*window.repTasksLog, {first});
    questions->answers.push_back(vbYes);
    handler->TasksLogDelete();
    EXPECT_EQ(questions->shown.last().prompt, lggF1Mess11);
    EXPECT_EQ(db.count(QStringLiteral("TasksLog")), 1);
    EXPECT_EQ(selectedTag(*window.repTasksLog), second);
}

TEST_F(Rows, ClearingTheHistoryNeedsASelectedRowAndAlwaysAsks) {
    addHistory(QStringLiteral("one"));
    const qint32 two = addHistory(QStringLiteral("two"));
    Form1& window = start();
    // Switching the warning off silences single deletions but not the question about the whole
    // history, which still comes up for both calls below.
    gDeleteReminderWarning = false;
    select(*window.repTasksLog, {two});
    questions->answers.push_back(vbNo);
    handler->TasksLogDeleteAll();
    EXPECT_EQ(db.count(QStringLiteral("TasksLog")), 2);
    questions->answers.push_back(vbYes);
    handler->TasksLogDeleteAll();
    EXPECT_EQ(db.count(QStringLiteral("TasksLog")), 0);
    EXPECT_EQ(window.repTasksLog->entries().count(), 0);
    // Three boxes in all: the question answered No, the question answered Yes, and the message
    // that follows the clearing.
    ASSERT_EQ(questions->shown.size(), 3);
    EXPECT_EQ(questions->shown[0].prompt, lggClearHistoryConfirmation);
    EXPECT_EQ(questions->shown[2].prompt, lggClearHistoryOk);
    EXPECT_EQ(questions->shown[2].style, vbInformation);
}

TEST_F(Rows, TheSecretOfAPasswordGoesWithTheLastRowThatNamesIt) {
    gDeleteReminderWarning = false;
    const qint32 task = addOnce(QStringLiteral("mail"), 1);
    const QString key = storage::taskPasswordKey(storage::ClaimDatabaseIdentity(db.database(), db.path()), task);
    // The task row holds only this reference; the password itself lies in the store under the key.
    const QString reference = QStringLiteral("secret-store:") + key;
    db.update(task, QStringLiteral("EmailPassword"), reference);
    secrets->secrets.insert(key, QStringLiteral("s3cret"));
    // The due reminder carries the same reference, so two rows name the secret. Deleting the task
    // leaves one and the secret stays; acknowledging the reminder leaves none and it goes.
    const qint32 due = addDue(DueRow()
                                  .task(task)
                                  .action(3)
                                  .set(QStringLiteral("EmailAskBeforeAction"), true)
                                  .set(QStringLiteral("EmailPassword"), reference));
    Form1& window = start();
    select(*window.repTasksOnce, {task});
    handler->DeleteTask(true);
    EXPECT_FALSE(db.taskExists(task));
    EXPECT_TRUE(secrets->secrets.contains(key)) << "its due reminder still needs it";
    handler->TaskShowOK(maintest::dueRow(due));
    EXPECT_FALSE(secrets->secrets.contains(key)) << "no row names it any more";
}

// Focus follows the work: a command from the toolbar (its button reached by the keyboard) or
// from the list's own menu (Shift+F10) that takes the selected row out of its list leaves the
// row that took its place current and selected (the one before it where the last row went),
// its commands at hand, and the keyboard in the list where the next Enter acts on that row:
// not on a button or field the command handed the focus on to while its row was going.
TEST_F(Rows, AfterARowWentTheNextRowIsCurrentAndTheListKeepsTheFocus) {
    // Each round takes one row away and needs at least two. Three cases of three rounds work on
    // the due list, so the ninth round still finds 10 - 8 = 2 rows; the one-time list and the
    // history have one case each, whose third round finds 4 - 2 = 2.
    for (int n = 1; n <= 10; ++n) addDue(DueRow().note(QStringLiteral("due %1").arg(n)));
    for (int n = 1; n <= 4; ++n) {
        addOnce(QStringLiteral("once %1").arg(n), n);
        addHistory(QStringLiteral("history %1").arg(n));
    }
    Form1& window = start();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    namespace cmd = mainwindow::cmd;
    // The button is looked up at the moment of the press, after the tab has been changed. A failed
    // ASSERT leaves only the inner function, not the test.
    const auto toolbar = [&window](int command) {
        return [&window, command](controls::ReportList&) {
            QWidget* button = window.Toolbar->shownButton(command);
            ASSERT_NE(button, nullptr);
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Return);
        };
    };
    // Shift+F10 opens the context menu of the widget that has the focus, so the list's view gets
    // it first.
    const auto listMenu = [](controls::ReportList& list) {
        list.view()->setFocus();
        QTest::keyClick(list.view(), Qt::Key_F10, Qt::ShiftModifier);
    };
    const struct {
        const char* name;
        int tab;
        std::function<void(controls::ReportList&)> press;
        std::function<void()> answer;
        int rowCommand;  ///< a command of the selected row that stays enabled
    } cases[] = {
        {"Delete on the one-time list", 1, toolbar(cmd::kDelete), [this] { questions->answers.push_back(vbYes); }, cmd::kEdit},
        {"Delete on the history", 3, toolbar(cmd::kDelete), [this] { questions->answers.push_back(vbYes); }, cmd::kDelete},
        {"OK", 0, toolbar(cmd::kOK), [] {}, cmd::kOK},
        {"Remind Later", 0, toolbar(cmd::kRemindLater), [this] { menus->choose(10001); }, cmd::kRemindLater},
        {"Remind Later in the list's menu", 0, listMenu, [this] { menus->choose(10005); }, cmd::kRemindLater},
    };
    for (const auto& c : cases) {
        window.TabControl1->setCurrentIndex(c.tab);
        controls::ReportList& list = *window.listOfTab(c.tab);
        for (const char* place : {"first", "middle", "last"}) {
            SCOPED_TRACE(std::string(c.name) + ", the " + place + " row");
            ASSERT_GE(list.rowCount(), 2);
            // With four rows, the first round takes row 0 and expects the former row 1. Of the
            // remaining three, the middle is 3 / 2 = 1 and row 2 is expected. Of the last two, row
            // 1 goes and row 0 is expected.
            const int row = place[0] == 'f' ? 0 : place[0] == 'm' ? list.rowCount() / 2 : list.rowCount() - 1;
            const qint32 next = maintest::idAt(list, row == list.rowCount() - 1 ? row - 1 : row + 1);
            list.selectRow(row);
            // The focused row is kept apart from the selection, so both are put on the row that is
            // about to go.
            list.setFocusedRow(row);
            c.answer();
            c.press(list);
            ASSERT_EQ(list.selectedRows().size(), 1);
            EXPECT_EQ(maintest::idAt(list, list.selectedRows().first()), next);
            EXPECT_EQ(list.focusedRow(), list.selectedRows().first());
            EXPECT_TRUE(window.CommandBars1->isEnabled(c.rowCommand));
            // Null when no widget has the focus, so the failure message tests it before asking for
            // a class name.
            const QWidget* focused = QApplication::focusWidget();
            EXPECT_EQ(focused, list.view()) << (focused != nullptr ? focused->metaObject()->className() : "nothing");
        }
    }
    EXPECT_TRUE(reports->reports.isEmpty()) << qPrintable(reports->reports.join(QLatin1Char(10)));
}

}  // namespace
}  // namespace remindertest
