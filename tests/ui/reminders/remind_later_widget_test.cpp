// The remind-later menu and postponing on the loaded main window: the menu's items, each
// delay unit at a month's end, acknowledging from the menu and the toolbar, and closing the
// reminder's popups and windows when a command was carried out.

#include "ReminderFixture.h"

#include "ui/main/CommandTable.h"
#include "ui/reminders/Form3.h"

#include "runtime/controls/CommandBar.h"
#include "tests/support/AccessKeys.h"

#include <QCoreApplication>
#include <QCursor>
#include <QPushButton>
#include <QTest>
#include <QEvent>
#include <QTabBar>

namespace remindertest {
namespace {

// Puts due reminders into a test database, loads the main window and checks what a choice from the
// remind-later menu does to the tables, the lists and the open popups and windows. A typical test
// adds its reminders, starts the window, selects a row and tells `menus` in advance which item
// will be chosen, because the menu is shown and answered inside the handler, command or button
// that is called next. The results are then read from the database and the lists, and from
// `reports`, which has to stay empty where no error is expected.
class RemindLater : public ReminderTest {
protected:
    // An ID that is not listed leaves the selection as it was, without any sign, so the reminder
    // must already be in the list.
    void selectDue(qint32 id) const {
        controls::ReportList& list = *gForm1->repTasksShow;
        for (int row = 0; row < list.rowCount(); ++row)
            if (maintest::idAt(list, row) == id) list.selectRow(row);
    }
    // The highest ID counts as the newest task, so a test can read what it has just postponed
    // while older tasks stay in the table. The field name is pasted into the SQL text and has to
    // be a plain column name. With no task at all the result is a default Variant.
    vb::Variant taskValue(const char* field) const {
        dao::Recordset rs = db.database().OpenRecordset(QStringLiteral("SELECT %1 FROM Tasks ORDER BY ID DESC").arg(QLatin1String(field)),
                                                        dao::dbOpenSnapshot);
        return rs.Eof() ? vb::Variant() : rs.Fields(0).Value();
    }
};

TEST_F(RemindLater, TheDueListsMenuHoldsOKAndTheChoicesInASubMenu) {
    const qint32 id = addDue(DueRow().note(QStringLiteral("a")));
    start();
    // 10001 twice gives two entries, abc gives none, and a 0 gives no entry but a group line
    // before the next one. With OK and the submenu in front, the four numbers make six entries;
    // the last 0 has nothing after it and leaves no trace.
    gLaterMenuItems = QStringLiteral("0|10001|10001|0|0|10017|abc|10071|0");
    selectDue(id);
    handler->PopupMenuLater0(true);
    ASSERT_EQ(menus->shown.size(), 1);
    const auto& entries = menus->shown[0].entries;
    ASSERT_EQ(entries.size(), 6);
    EXPECT_EQ(entries[0].id, 10000);
    EXPECT_EQ(entries[0].caption, lggLaterOk);
    EXPECT_TRUE(entries[0].enabled);
    EXPECT_EQ(entries[1].id, 10018);
    EXPECT_EQ(entries[1].type, controls::ControlType::Popup);
    EXPECT_TRUE(entries[1].beginGroup);
    const QList<int> ids = {entries[2].id, entries[3].id, entries[4].id, entries[5].id};
    EXPECT_EQ(ids, (QList<int>{10001, 10001, 10017, 10071}));
    EXPECT_EQ(entries[2].depth, 1);
    EXPECT_TRUE(entries[2].beginGroup) << "a leading 0";
    EXPECT_FALSE(entries[3].beginGroup);
    EXPECT_TRUE(entries[4].beginGroup) << "two 0s in a row give one line";
    EXPECT_EQ(entries[2].iconId, 10001);
    EXPECT_EQ(entries[4].iconId, 10017) << "no icon of its own";
    EXPECT_EQ(entries[5].iconId, 10102);
    EXPECT_TRUE(dueInDatabase(id)) << "dismissed";
}

TEST_F(RemindLater, ReadOnlyDisablesOKAndNoSelectionShowsNoMenu) {
    const qint32 id = addDue(DueRow());
    start();
    gForm1->repTasksShow->selectRow(-1);
    handler->PopupMenuLater0(true);
    EXPECT_TRUE(menus->shown.isEmpty());
    // Set only after loading, so the menu has to take the flag into account when it is opened.
    // Entry 2, checked below, is the first choice inside the submenu.
    gReadOnly = true;
    selectDue(id);
    handler->PopupMenuLater0(true);
    ASSERT_EQ(menus->shown.size(), 1);
    EXPECT_FALSE(menus->shown[0].entries[0].enabled);
    EXPECT_TRUE(menus->shown[0].entries[2].enabled) << "the choices stay enabled";
}

// From 31 January 2025, 10:15:30, the seconds are dropped: one minute gives 10:16:00, not
// 10:16:30. One month gives 28 February because that month has no 31st, while 10059 gives 31
// March, so the day comes from the start date and not from a shortened month. The other delays are
// an hour, a day, seven days and a year.
TEST_F(RemindLater, EachDelayUnitAtAMonthsEnd) {
    struct Case {
        int choice;
        vb::VbDate expected;
    };
    const Case cases[] = {
        {10001, vb::DateTimeSerial(2025, 1, 31, 10, 16, 0)},
        {10005, vb::DateTimeSerial(2025, 1, 31, 11, 15, 0)},
        {10013, vb::DateTimeSerial(2025, 2, 1, 10, 15, 0)},
        {10015, vb::DateTimeSerial(2025, 2, 7, 10, 15, 0)},
        {10016, vb::DateTimeSerial(2025, 2, 28, 10, 15, 0)},
        {10059, vb::DateTimeSerial(2025, 3, 31, 10, 15, 0)},
        {10069, vb::DateTimeSerial(2026, 1, 31, 10, 15, 0)},
    };
    start();
    gLaterMenuItems = QStringLiteral("10001|10005|10013|10015|10016|10059|10069|0|10017|10021");
    clock.set(vb::DateTimeSerial(2025, 1, 31, 10, 15, 30));
    for (const Case& c : cases) {
        const qint32 id = addDue(DueRow().note(QStringLiteral("x")));
        // Has to come before selectDue(), which can only find a reminder that the list already
        // holds.
        arrive();
        selectDue(id);
        menus->choose(c.choice);
        gForm1->executeCommand(mainwindow::cmd::kRemindLater);  // the toolbar's button
        EXPECT_FALSE(dueInDatabase(id)) << c.choice;
        EXPECT_EQ(taskValue("SpecifiedTime").toDate(), c.expected) << c.choice;
        EXPECT_EQ(taskValue("PlannedOptions").toInteger(), 2) << c.choice;
        EXPECT_FALSE(gCurrentReminderID.has_value()) << "the menu names its reminder only while the command runs";
    }
    // The two start-up choices.
    for (const auto& [choice, option] : {std::pair{10017, 3}, std::pair{10021, 4}}) {
        const qint32 id = addDue(DueRow());
        arrive();
        selectDue(id);
        menus->choose(choice);
        gForm1->executeCommand(mainwindow::cmd::kRemindLater);
        EXPECT_EQ(taskValue("PlannedOptions").toInteger(), option);
        // A start-up choice has no moment to store: 10017 saves option 3 and 10021 option 4, both
        // with a null time, where the timed choices above saved option 2.
        EXPECT_TRUE(taskValue("SpecifiedTime").isNull());
    }
    EXPECT_TRUE(reports->reports.isEmpty()) << qPrintable(reports->reports.join(QLatin1Char(10)));
}

TEST_F(RemindLater, APostponementShowsTheTaskInTheOneTimeListAndTakesTheReminderOut) {
    const qint32 id = addDue(DueRow().note(QStringLiteral("tea")).task(12));
    // Gives the history a known count of one, so the last check shows that postponing adds no
    // entry to it.
    addHistory(QStringLiteral("tea"), 12);
    start();
    ASSERT_TRUE(shown(0));
    // Called directly, without a menu. The 42 seconds are dropped, so 11:00:42 is stored as 11:00,
    // and the new task keeps the reminder's task number 12 in BasedID.
    handler->RemindLaterAt(maintest::dueRow(id), at(11, 0, 42), false);
    EXPECT_FALSE(dueInList(id));
    EXPECT_FALSE(dueInDatabase(id));
    EXPECT_TRUE(shown(0)) << "the operation itself closes no popup";
    ASSERT_EQ(onceTaskCount(), 1);
    const std::optional<mainwindow::ListRow> row = onceRow(taskValue("ID").toLong());
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->cells[mainwindow::taskitem::kKind].caption, QStringLiteral("Postponed"));
    EXPECT_EQ(row->previewText, QStringLiteral("tea"));
    EXPECT_EQ(row->cells[mainwindow::taskitem::kIcon].icon, 1);
    EXPECT_EQ(taskValue("BasedID").toLong(), 12);
    EXPECT_EQ(taskValue("SpecifiedTime").toDate(), at(11, 0));
    EXPECT_EQ(db.count(QStringLiteral("TasksLog")), 1);
}

TEST_F(RemindLater, AReminderAlreadyAcknowledgedElsewhereIsNoErrorAndItsWindowCloses) {
    const qint32 id = addDue(DueRow().note(QStringLiteral("twice")));
    start();
    click(0, mPopup::id::kWindow);
    ASSERT_TRUE(gForm3);
    // A QPointer turns null once the window is destroyed, so the check at the end never touches a
    // deleted object.
    QPointer<Form3> window = gForm3.data();
    handler->TaskShowOK(maintest::dueRow(id));  // acknowledged from the due list meanwhile
    menus->choose(10003);
    window->bnRemindLater_Click();
    // A deletion put off with deleteLater() happens only when its event is delivered. No event
    // loop runs here, so these events are sent by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window) << "the window closes";
    EXPECT_EQ(db.count(QStringLiteral("Tasks")), 0);
    EXPECT_TRUE(reports->reports.isEmpty()) << "no error window";
}

TEST_F(RemindLater, AChoiceFromTheDueListClosesThatRemindersPopupsAndWindowsOnly) {
    const qint32 mine = addDue(DueRow().note(QStringLiteral("mine")));
    const qint32 other = addDue(DueRow().note(QStringLiteral("other")));
    start();
    const auto openWindow = [](qint32 tag) {
        QPointer<Form3> window = new Form3(gForm1);
        // These windows are tied to a reminder only by this tag: two to one reminder, one to the
        // other.
        window->pTag = maintest::dueRow(tag);
        window->show();
        return window;
    };
    QPointer<Form3> mineWindows[] = {openWindow(mine), openWindow(mine)};
    QPointer<Form3> otherWindow = openWindow(other);

    selectDue(mine);
    menus->dismiss();
    handler->PopupMenuLater0(false);
    EXPECT_GE(placeOf(mine), 0) << "a dismissed menu closes nothing";
    EXPECT_TRUE(mineWindows[0]);

    // 10000 is the menu's OK entry, so the reminder is acknowledged and not postponed. Both
    // windows with its tag must go.
    menus->choose(10000);  // OK
    handler->PopupMenuLater0(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dueInDatabase(mine));
    EXPECT_EQ(placeOf(mine), -1);
    EXPECT_FALSE(mineWindows[0]);
    EXPECT_FALSE(mineWindows[1]);
    EXPECT_GE(placeOf(other), 0);
    EXPECT_TRUE(otherWindow);
    EXPECT_TRUE(dueInDatabase(other));
}

// The timers go on while the remind-later menu is open: lists filled anew (the file taken up
// writable, another language) take it away with the popups it was opened for, and nothing is
// carried out on the reminder.
TEST_F(RemindLater, TheListsFilledAnewTakeAnOpenMenuAwayWithItsPopup) {
    const qint32 id = addDue(DueRow().note(QStringLiteral("refilled")));
    start();
    // The menu stays open after the click returns, so the refill can happen while it waits for an
    // answer.
    menus->keepOpen();
    click(placeOf(id), mPopup::id::kRemindLater);
    ASSERT_TRUE(menus->isOpen());
    gForm1->FillAll2();
    EXPECT_FALSE(menus->isOpen()) << "the menu went with its popup";
    // The answer arrives after the menu is gone and must neither postpone nor acknowledge the
    // reminder.
    menus->answerOpen(10003);
    EXPECT_TRUE(dueInDatabase(id));
    EXPECT_GE(placeOf(id), 0) << "shown again by the refill";
    EXPECT_EQ(db.count(QStringLiteral("Tasks")), 0) << "nothing postponed";
    EXPECT_TRUE(reports->reports.isEmpty()) << qPrintable(reports->reports.join(QLatin1Char(10)));
}

// A menu that a button opens by a key opens below the button, where the keyboard user looks;
// opened by a click, at the pointer. The reminder window's "Remind Later" by its access key, by
// Space, by Enter and by a click; the toolbar's "Remind Later" by Space and by Enter.
TEST_F(RemindLater, AMenuOpenedByAKeyOpensBelowItsButtonAndOneOpenedByAClickAtThePointer) {
    const qint32 id = addDue(DueRow().note(QStringLiteral("by key")));
    Form1& main = start();
    main.show();
    auto* reminder = new Form3(gForm1);
    reminder->pTag = maintest::dueRow(id);
    reminder->show();
    reminder->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(reminder));
    QPushButton* later = reminder->bnRemindLater;
    const QChar letter = testsupport::accesskeys::letterOf(later->text());
    ASSERT_FALSE(letter.isNull()) << qPrintable(later->text());
    // At x 0 and y equal to the button's height, the first row of pixels below it.
    const QPoint belowLater = later->mapToGlobal(QPoint(0, later->height()));
    // The key cases park the pointer here, near the window's corner, so that a menu opened at the
    // pointer would fail the check.
    const QPoint away = reminder->mapToGlobal(QPoint(2, 2));
    const QPoint onLater = later->mapToGlobal(later->rect().center());
    const struct {
        const char* how;
        QPoint pointer;
        std::function<void()> press;
        QPoint expected;
    } cases[] = {
        {"its access key", away,
         [&] { QTest::keyClick(reminder, letter.toLatin1(), Qt::AltModifier); },
         belowLater},
        {"Space", away,
         [&] {
             later->setFocus();
             QTest::keyClick(later, Qt::Key_Space);
         },
         belowLater},
        {"Enter", away,
         [&] {
             later->setFocus();
             QTest::keyClick(later, Qt::Key_Return);
         },
         belowLater},
        {"a click", onLater, [&] { QTest::mouseClick(later, Qt::LeftButton); }, onLater},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // A simulated click does not move the pointer, so it is put on the button's centre by
        // hand.
        QCursor::setPos(c.pointer);
        menus->dismiss();
        const qsizetype shown = menus->shown.size();
        c.press();
        // A button's access key presses it as a click that shows a moment later.
        testsupport::turnUntil([&] { return menus->shown.size() > shown; }, 3000);
        ASSERT_EQ(menus->shown.size(), shown + 1);
        EXPECT_EQ(menus->shown.last().position, c.expected);
    }
    // Deleted first, so that the main window can become the active one and receive the keys that
    // follow.
    delete reminder;

    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    main.TabControl1->setCurrentIndex(0);
    selectDue(id);
    QWidget* button = main.Toolbar->shownButton(mainwindow::cmd::kRemindLater);
    ASSERT_NE(button, nullptr);
    // Parked near the lower left corner, so that only a position taken from the button can match.
    QCursor::setPos(main.mapToGlobal(QPoint(2, main.height() - 2)));
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        button->setFocus();
        menus->dismiss();
        const qsizetype shown = menus->shown.size();
        QTest::keyClick(button, key);
        ASSERT_EQ(menus->shown.size(), shown + 1);
        EXPECT_EQ(menus->shown.last().position, button->mapToGlobal(QPoint(0, button->height())));
    }
}

TEST_F(RemindLater, ToolbarOKAcknowledgesTheFirstSelectedReminderAndClosesItsPopup) {
    const qint32 a = addDue(DueRow().note(QStringLiteral("a")));
    const qint32 b = addDue(DueRow().note(QStringLiteral("b")));
    const qint32 c = addDue(DueRow().note(QStringLiteral("c")));
    start();
    controls::ReportList& list = *gForm1->repTasksShow;
    // All three rows are selected, yet OK may take only the first: a goes, b and c stay, and b
    // becomes the single selected row.
    list.selectRow(0);
    list.setRowSelected(1, true);
    list.setRowSelected(2, true);
    gForm1->TabControl1->setCurrentIndex(0);
    gForm1->executeCommand(mainwindow::cmd::kOK);
    EXPECT_FALSE(dueInDatabase(a));
    EXPECT_TRUE(dueInDatabase(b) && dueInDatabase(c));
    EXPECT_EQ(placeOf(a), -1);
    EXPECT_GE(placeOf(b), 0);
    EXPECT_GE(placeOf(c), 0);
    ASSERT_EQ(list.selectedRows().size(), 1);
    EXPECT_EQ(maintest::idAt(list, list.selectedRows().first()), b) << "the row that followed";
    EXPECT_EQ(list.focusedRow(), list.selectedRows().first());
    // The last row: the one before it is selected afterwards.
    list.selectRow(list.rowCount() - 1);
    handler->TasksShowOKFromTab();
    EXPECT_FALSE(dueInDatabase(c));
    ASSERT_EQ(list.selectedRows().size(), 1);
    EXPECT_EQ(maintest::idAt(list, list.selectedRows().first()), b);
    EXPECT_EQ(list.focusedRow(), list.selectedRows().first());
    handler->TaskShowOK(maintest::dueRow(12345));  // not due at all: nothing happens
    EXPECT_TRUE(reports->reports.isEmpty());
}

}  // namespace
}  // namespace remindertest
