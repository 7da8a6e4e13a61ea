// The command dispatcher of the loaded main window, the disabled commands (the row commands
// without a selected row too), and the not-connected and read-only states of the commands and
// of the other windows' buttons.

#include "ListsFixture.h"

#include "tests/support/ToolTipProbe.h"

#include "ui/main/CommandTable.h"
#include "ui/main/HelpPages.h"
#include "ui/main/MainWindowState.h"
#include "ui/main/mCommonWindows.h"

#include "core/PreferenceState.h"
#include "runtime/controls/ReportList.h"
#include "runtime/vb/Settings.h"
#include "texts/InterfaceTexts.h"

#include <QMenu>
#include <QStackedWidget>
#include <QPushButton>
#include <QTabBar>
#include <QToolBar>

namespace maintest {
namespace {

class Commands : public ListsTest {
protected:
    // Looks the button up by its caption, because the actions of the tool bar are compared by text
    // here; gives null when no caption matches.
    QAction* toolbarAction(int id) {
        for (QAction* action : gForm1->Toolbar->toolBar()->actions())
            if (action->text() == captionOf(id)) return action;
        return nullptr;
    }
    // Knows two commands only: an id other than kAddNew gets the caption of Delete, so another
    // button needs its own case before toolbarAction can find it.
    static QString captionOf(int id) { return id == mainwindow::cmd::kAddNew ? lggAddNew : lggDelete; }
    /// The tray menu as the desktop shows it.
    std::unique_ptr<QMenu> trayMenu() {
        // openMenu fills the menu with the states of this moment, so a test calls this after the
        // change it wants to see. The caller has to keep the menu alive while it uses actions
        // found in it.
        auto menu = std::make_unique<QMenu>();
        tray->openMenu(*menu);
        return menu;
    }
    // Searches depth first, going into a submenu before the entries after it, and returns the
    // first action whose text is exactly equal, or null when there is none.
    static QAction* actionNamed(const QMenu& menu, const QString& text) {
        for (QAction* action : menu.actions()) {
            if (action->text() == text) return action;
            if (action->menu() != nullptr)
                if (QAction* inner = actionNamed(*action->menu(), text)) return inner;
        }
        return nullptr;
    }
};

TEST_F(Commands, EachIdReachesItsOperation) {
    Form1& window = load();
    gCurrentReminderID = dueRow(42);
    struct Case {
        int id;
        int tab;
        QString call;  ///< empty: nothing is called
    };
    // Command 10003 passes on a worked-out time, here 10:10:20. Commands 10017 and 10021 pass the
    // zero date 1899-12-30 instead and differ only in the last argument, 0 or 1.
    const QString later10 = QStringLiteral("RemindLaterAt(42,%1,0)").arg(at(10, 10, 20).toStorageText());
    // 1003 and 1004 depend on the tab in front: tab 1 gives the argument 1, tab 2 gives 0, tab 0
    // gives nothing, and on tab 3 only the deletion has a target, the history. The ids from 10202
    // to 10305 name their list themselves, so tab 0 in front does not matter to them.
    const Case cases[] = {
        {1002, 0, QStringLiteral("openTaskEditor(0,0,0)")},
        {1003, 0, {}},
        {1003, 1, QStringLiteral("EditTask(1)")},
        {1003, 2, QStringLiteral("EditTask(0)")},
        {1003, 3, {}},
        {1004, 0, {}},
        {1004, 1, QStringLiteral("DeleteTask(1)")},
        {1004, 2, QStringLiteral("DeleteTask(0)")},
        {1004, 3, QStringLiteral("TasksLogDelete")},
        {1005, 0, QStringLiteral("TasksShowOKFromTab")},
        {1006, 0, QStringLiteral("PopupMenuLater0(0)")},
        {1007, 0, QStringLiteral("openOptionsWindow(0)")},
        {10102, 0, QStringLiteral("openOptionsWindow(0)")},
        {10071, 0, QStringLiteral("openOptionsWindow(1)")},
        {10108, 0, QStringLiteral("openAbout")},
        {10110, 0, QStringLiteral("openTaskEditor(0,0,0)")},
        {10201, 0, QStringLiteral("openTaskEditor(0,0,0)")},
        {10202, 0, QStringLiteral("EditTask(1)")},
        {10302, 0, QStringLiteral("EditTask(0)")},
        {10203, 0, QStringLiteral("DeleteTask(1)")},
        {10303, 0, QStringLiteral("DeleteTask(0)")},
        {10205, 0, QStringLiteral("MakeCopy(1)")},
        {10305, 0, QStringLiteral("MakeCopy(0)")},
        {10401, 0, QStringLiteral("TasksLogDelete")},
        {10402, 0, QStringLiteral("TasksLogDeleteAll")},
        {10403, 0, QStringLiteral("TasksLogReactivate")},
        {10018, 0, {}},
    };
    for (const Case& c : cases) {
        window.TabControl1->setCurrentIndex(c.tab);
        // Cleared after the tab switch, so that only calls made by the command itself are
        // compared. An empty expected call then means that the log stayed empty.
        log.calls.clear();
        window.executeCommand(c.id);
        EXPECT_EQ(log.last(), c.call) << c.id << " on tab " << c.tab;
    }
    // The remind-later menu's commands act on the reminder the menu names while its command
    // runs (a due row, or one owed to the database); the dispatcher writes no sign of its own
    // into it (the menu says what came of it).
    const scheduler::OccurrenceKey owed = scheduler::OccurrenceKey::owed(1);
    const struct {
        int id;
        scheduler::OccurrenceKey reminder;
        QString call;
    } laterCases[] = {
        {10000, dueRow(42), QStringLiteral("TaskShowOK(42)")},
        {10003, dueRow(42), later10},
        {10017, dueRow(42), QStringLiteral("RemindLaterAt(42,1899-12-30 00:00:00,0)")},
        {10021, dueRow(42), QStringLiteral("RemindLaterAt(42,1899-12-30 00:00:00,1)")},
        {10071, dueRow(42), QStringLiteral("openOptionsWindow(1)")},
        {10018, dueRow(42), QString()},
        {10000, owed, QStringLiteral("TaskShowOK(owed 1)")},
        {10017, owed, QStringLiteral("RemindLaterAt(owed 1,1899-12-30 00:00:00,0)")},
    };
    for (const auto& c : laterCases) {
        gCurrentReminderID = c.reminder;
        log.calls.clear();
        window.executeCommand(c.id);
        EXPECT_EQ(log.last(), c.call) << c.id;
        // The key has to survive its command, since the menu still needs it afterwards to say what
        // came of that reminder.
        EXPECT_EQ(gCurrentReminderID, c.reminder) << c.id;
    }
    EXPECT_TRUE(reports->reports.isEmpty());
}

TEST_F(Commands, HelpWebAndSupportOpenTheirAddressesThroughTheLauncher) {
    Form1& window = load();
    window.executeCommand(1008);
    window.executeCommand(10105);
    window.executeCommand(1009);
    window.executeCommand(10107);
    window.executeCommand(10106);
    ASSERT_EQ(launcher->openedUrls.size(), 5);
    // The addresses stand in the order of the five calls above. 1009 and 10107 are two ways to the
    // same feedback page, so entries 2 and 3 are equal.
    EXPECT_EQ(launcher->openedUrls[0], QUrl::fromLocalFile(mainwindow::HelpPagePath()));
    EXPECT_EQ(launcher->openedUrls[1], QUrl(mainwindow::kWebSite));
    EXPECT_EQ(launcher->openedUrls[2], QUrl(mainwindow::kFeedbackPage));
    EXPECT_EQ(launcher->openedUrls[3], QUrl(mainwindow::kFeedbackPage));
    // Compared fully encoded, so the space in the subject reads %20 whatever form QUrl shows by
    // default, and only up to the "v", so a new version number does not break the test.
    EXPECT_TRUE(launcher->openedUrls[4].toString(QUrl::FullyEncoded).startsWith(QStringLiteral("mailto:support@quillaby.example?Subject=Quillaby%20v")))
        << qPrintable(launcher->openedUrls[4].toString());
    EXPECT_TRUE(reports->reports.isEmpty());
}

// Where no program opens web pages, the user reads a plain message that names the page's
// address; it is no program error, so no report is written.
TEST_F(Commands, WithoutABrowserHelpWebAndFeedbackNameTheirAddressInAPlainMessage) {
    Form1& window = load();
    // Set after load() and kept for the loop, so each of the four commands meets a desktop that
    // has no program for the address.
    launcher->answer = {os::LaunchStatus::NoAssociation, {}};
    const struct {
        int command;
        QUrl page;
    } cases[] = {
        {1008, QUrl::fromLocalFile(mainwindow::HelpPagePath())},
        {10105, QUrl(mainwindow::kWebSite)},
        {1009, QUrl(mainwindow::kFeedbackPage)},
        {10107, QUrl(mainwindow::kFeedbackPage)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        boxes->shown.clear();
        window.executeCommand(c.command);
        ASSERT_EQ(boxes->shown.size(), 1);
        EXPECT_TRUE(boxes->shown[0].prompt.startsWith(lggNoWebBrowser));
        // The prompt is checked at both ends only: it opens with the explanation and closes with
        // the address on a line of its own, in the form a reader can copy.
        EXPECT_TRUE(boxes->shown[0].prompt.endsWith(QStringLiteral("\r\n") + c.page.toDisplayString()));
        EXPECT_EQ(boxes->shown[0].style, os::msgbox::vbInformation) << "a note with the address, no warning";
    }
    EXPECT_TRUE(reports->reports.isEmpty());
}

TEST_F(Commands, TheTrayTogglesAndTheHistoryFilterSaveTheirPreferences) {
    Form1& window = load();
    // The starting value is read instead of assumed; the test then asks for its opposite both in
    // memory and in the stored setting.
    const bool sound = gEnableSound;
    window.executeCommand(10111);
    EXPECT_EQ(gEnableSound, !sound);
    EXPECT_EQ(vb::GetSetting(mRegSettings::kProgramTitle, mRegSettings::kPreferencesSection, QStringLiteral("EnableSound")),
              mRegSettings::storedBoolean(!sound));
    window.executeCommand(10112);
    EXPECT_TRUE(gEnablePrivateProtection);
    // The tray image follows the private mode at once: the first toggle shows "Privacy" and the
    // second brings "OK" back.
    EXPECT_EQ(tray->imageKey, QStringLiteral("Privacy"));
    window.executeCommand(10112);
    EXPECT_EQ(tray->imageKey, QStringLiteral("OK"));
    window.executeCommand(10405);
    EXPECT_EQ(gHistoryShowMode, 2);
    EXPECT_EQ(vb::GetSetting(mRegSettings::kProgramTitle, mRegSettings::kPreferencesSection, QStringLiteral("HistoryShowMode")),
              QStringLiteral("2"));
    // The tray menu shows the states of the moment it opens.
    const auto menu = trayMenu();
    QAction* soundItem = actionNamed(*menu, lggEnableSound);
    ASSERT_NE(soundItem, nullptr);
    EXPECT_EQ(soundItem->isChecked(), gEnableSound);
}

TEST_F(Commands, TheShowToolbarTipsPreferenceDecidesWhetherTheButtonsShowTheirTips) {
    Form1& window = load();
    window.show();
    QWidget* addNew = window.Toolbar->toolBar()->widgetForAction(toolbarAction(mainwindow::cmd::kAddNew));
    ASSERT_NE(addNew, nullptr);
    // Goes off, on and off again, so both directions of the change are tested and a state left
    // over from the start cannot pass for the right answer.
    for (const bool shown : {false, true, false}) {
        gShowToolTip = shown;
        // Changing the global alone does nothing to buttons that already exist; applying the
        // preferences carries the value to them.
        mRegSettings::ApplyPreferences(false, -1, -1);
        EXPECT_EQ(testsupport::showsToolTip(*addNew), shown);
    }
}

TEST_F(Commands, DisabledCommandsNeverRun) {
    load();
    mCommon::NotConnected(true);
    QAction* addNew = toolbarAction(mainwindow::cmd::kAddNew);
    ASSERT_NE(addNew, nullptr);
    EXPECT_FALSE(addNew->isEnabled());
    // trigger() on a disabled QAction does nothing in Qt, so the enabled state is the only guard
    // these commands need, and the log must stay empty.
    addNew->trigger();
    const auto menu = trayMenu();
    QAction* newReminder = actionNamed(*menu, lggAddNewReminder);
    ASSERT_NE(newReminder, nullptr);
    EXPECT_FALSE(newReminder->isEnabled());
    newReminder->trigger();
    EXPECT_TRUE(log.calls.isEmpty());
    QAction* about = actionNamed(*menu, lggAbout);
    ASSERT_NE(about, nullptr);
    // About needs no database. That it runs from the same menu shows that the menu is wired up, so
    // the empty log above comes from the disabled state.
    about->trigger();
    EXPECT_EQ(log.calls, QStringList{QStringLiteral("openAbout")});
}

TEST_F(Commands, NotConnectedSwitchesEveryCommandButThoseThatNeedNoDatabase) {
    Form1& window = load();
    mCommon::NotConnected(true);
    // Goes through the registered ids instead of a fixed list, so a new command is checked against
    // NeedsNoDatabase without a change here.
    for (const int id : window.CommandBars1->actionIds())
        EXPECT_EQ(window.CommandBars1->isEnabled(id), mainwindow::NeedsNoDatabase(id)) << id;
    // A menu built afterwards offers nothing that needs a database.
    const auto menu = trayMenu();
    EXPECT_FALSE(actionNamed(*menu, lggAddNewReminder)->isEnabled());
    EXPECT_TRUE(actionNamed(*menu, lggHideRestore)->isEnabled());
    // Read-only restrictions change nothing while not connected.
    gReadOnly = true;
    mCommon::RORestrictions(&window);
    EXPECT_FALSE(window.CommandBars1->isEnabled(1002));
    // Connecting enables every command, even though gReadOnly is still set. RORestrictions
    // therefore has to run after NotConnected(false); in the other order the commands that write
    // would be left enabled.
    mCommon::NotConnected(false);
    for (const int id : window.CommandBars1->actionIds()) EXPECT_TRUE(window.CommandBars1->isEnabled(id)) << id;
    mCommon::RORestrictions(&window);
    // Read-only takes away 1002 to 1006, the commands for adding, editing, deleting and answering,
    // while 1007, which opens the options, stays usable.
    for (int id = 1002; id <= 1006; ++id) EXPECT_FALSE(window.CommandBars1->isEnabled(id)) << id;
    EXPECT_TRUE(window.CommandBars1->isEnabled(1007));
    EXPECT_TRUE(window.CommandBars1->isEnabled(10110));
}

TEST_F(Commands, ReadOnlyDisablesTheButtonsThatChangeTheDatabaseInEveryWindow) {
    // The restriction goes by the object names of the window and its buttons together: bnOK is
    // disabled in Form3 and Form25 but stays enabled in Form2, where only bnSave writes.
    const struct {
        const char* window;
        QStringList restricted;
    } windowsAndButtons[] = {
        {"Form2", {QStringLiteral("bnSave")}},
        {"Form25", {QStringLiteral("bnOK")}},
        {"Form3", {QStringLiteral("bnOK"), QStringLiteral("bnRemindLater")}},
        {"Form4", {QStringLiteral("bnClearDatabase")}},
        {"Form10", {}},
    };
    const QStringList allButtons = {QStringLiteral("bnSave"), QStringLiteral("bnOK"), QStringLiteral("bnRemindLater"),
                                    QStringLiteral("bnClearDatabase"), QStringLiteral("bnCancel")};
    for (const bool readOnly : {false, true}) {
        gReadOnly = readOnly;
        for (const auto& entry : windowsAndButtons) {
            QWidget window;
            window.setObjectName(QString::fromLatin1(entry.window));
            for (const QString& name : allButtons) (new QPushButton(&window))->setObjectName(name);
            mCommon::RORestrictions(&window);
            for (const QString& name : allButtons) {
                const bool disabled = readOnly && entry.restricted.contains(name);
                EXPECT_EQ(window.findChild<QPushButton*>(name)->isEnabled(), !disabled)
                    << entry.window << " " << qPrintable(name) << " read-only " << readOnly;
            }
        }
    }
}

TEST_F(Commands, TheTabShowsItsListAndTheRowCommandsNeedASelectedRowOfIt) {
    const vb::VbDate nine = at(9, 0);
    // The four lists need at least one row, or there would be nothing to select: this call fills
    // the due list and the history, and the two tasks below fill tabs 1 and 2.
    addDueAndHistory(occurrence(5, 1, nine, nine, nine).note(QStringLiteral("due")));
    addTask(TaskRow::once(at(16, 0)), QStringLiteral("once"), at(10, 0));
    addTask(TaskRow::daily(QStringLiteral("8"), 0, at(0, 0)), QStringLiteral("daily"), at(10, 0));
    Form1& window = load();
    window.TasksShowLog(0);
    // Switches the commands on first, so a command found disabled in the loop was disabled by the
    // tab or the missing selection.
    mCommon::NotConnected(false);
    const struct {
        int tab;
        bool selected;
        bool edit, del, ok, later;
    } cases[] = {
        {1, false, false, false, false, false}, {1, true, true, true, false, false},
        {2, false, false, false, false, false}, {2, true, true, true, false, false},
        {3, false, false, false, false, false}, {3, true, false, true, false, false},
        {0, false, false, false, false, false}, {0, true, false, false, true, true},
    };
    for (const auto& c : cases) {
        window.TabControl1->setCurrentIndex(c.tab);
        controls::ReportList& list = *window.listOfTab(c.tab);
        ASSERT_GT(list.rowCount(), 0) << c.tab;
        // Row -1 takes the selection away, which has to disable all four row commands on whatever
        // tab is in front.
        list.selectRow(c.selected ? 0 : -1);
        EXPECT_EQ(window.CommandBars1->isEnabled(1003), c.edit) << c.tab << (c.selected ? " selected" : "");
        EXPECT_EQ(window.CommandBars1->isEnabled(1004), c.del) << c.tab << (c.selected ? " selected" : "");
        EXPECT_EQ(window.CommandBars1->isEnabled(1005), c.ok) << c.tab << (c.selected ? " selected" : "");
        EXPECT_EQ(window.CommandBars1->isEnabled(1006), c.later) << c.tab << (c.selected ? " selected" : "");
    }
    // The selection goes with its rows: an emptied list leaves nothing to act on.
    window.listOfTab(0)->selectRow(0);
    ASSERT_TRUE(window.CommandBars1->isEnabled(1005));
    window.emptyLists();
    EXPECT_FALSE(window.CommandBars1->isEnabled(1005));
    EXPECT_FALSE(window.CommandBars1->isEnabled(1006));

    gReadOnly = true;
    // OK is switched on by hand and the history brought to the front, where the table above has it
    // off. That it stays on shows that a tab change leaves the command states alone while
    // gReadOnly is set.
    window.CommandBars1->setEnabled(1005, true);
    window.TabControl1->setCurrentIndex(3);
    EXPECT_EQ(window.Picture1->currentWidget(), window.listOfTab(3)) << "the tab still switches the list";
    EXPECT_TRUE(window.CommandBars1->isEnabled(1005)) << "read-only leaves the command states to the restrictions";
}

}  // namespace
}  // namespace maintest
