// Command bars: one state per ID across bars and menus, popups that open without waiting and run
// the chosen command once they closed (while it is still meant), sub-menus and disabled items
// that never run, images by key, the toolbar, menus that live on, and the status bar.

#include "runtime/controls/CommandBars.h"
#include "runtime/controls/ImageList.h"
#include "tests/support/ScriptedPopupPresenter.h"
#include "tests/support/ToolTipProbe.h"

#include "tests/runtime/controls/QtPrinting.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPixmap>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <iterator>
#include <gtest/gtest.h>

namespace {

using controls::CommandBar;
using controls::CommandBarControl;
using controls::CommandBars;
using controls::ControlType;

class CommandBarsTest : public ::testing::Test {
protected:
    void SetUp() override {
        bars.setPopupPresenter(menus);
        QObject::connect(&bars, &CommandBars::execute, [this](CommandBarControl* control) {
            log << QStringLiteral("run %1 %2").arg(control->id()).arg(control->caption());
        });
    }
    /// The tray menu's shape: items, check items, and a sub-menu sharing its first item's ID.
    std::unique_ptr<CommandBar> trayMenu() {
        // IDs in display order, sub-menu entries straight after their parent: 10101, 10110, 10111,
        // 10103, 10103, 10105, 10109. Tests rely on this order and on the captions, so a change
        // here changes their expected lists. The bar belongs to the caller, who passes it on to
        // showPopup() or attachMenu().
        auto bar = bars.addPopupBar(QStringLiteral("Popup"));
        bar->controls().add(ControlType::Button, 10101, QStringLiteral("Hide/Restore"));
        bar->controls().add(ControlType::Button, 10110, QStringLiteral("Add New Reminder"));
        bar->controls().add(ControlType::CheckBox, 10111, QStringLiteral("Enable Sound")).setBeginGroup(true);
        // The sub-menu and its first item both carry 10103. A choice of 10103 is therefore
        // ambiguous by ID alone, and the log's caption tells which of the two ran.
        CommandBarControl& help = bar->controls().add(ControlType::Popup, 10103, QStringLiteral("Help"));
        help.setBeginGroup(true);
        help.subBar()->controls().add(ControlType::Button, 10103, QStringLiteral("Help Contents"));
        help.subBar()->controls().add(ControlType::Button, 10105, QStringLiteral("Website")).setBeginGroup(true);
        bar->controls().add(ControlType::Button, 10109, QStringLiteral("Exit")).setBeginGroup(true);
        return bar;
    }

    QMainWindow window;
    // Built on the window, so it is declared after it: members are destroyed in reverse order, and
    // the bars go while their window still exists.
    CommandBars bars{window};
    // Shared with the bars by SetUp(), while the test keeps this handle to script the next answer
    // and to read what was shown.
    std::shared_ptr<testsupport::ScriptedPopupPresenter> menus = std::make_shared<testsupport::ScriptedPopupPresenter>();
    QStringList log;
};

/// Answers with a control that the test picks from the menu shown, as a menu that let the user
/// pick anything would.
class FixedPresenter : public controls::PopupPresenter {
public:
    // Must be set before a menu is shown: present() calls it unchecked, and an empty std::function
    // throws when called.
    std::function<const CommandBarControl*(const CommandBar&)> pick;
    // Answers inside the call, so a chosen command has had its chance to run by the time
    // showPopup() returns. Whatever pointer the test picked goes through as it is, even one that a
    // real menu could not deliver.
    void present(const CommandBar& bar, QPoint, int, Answer answer) override { answer(pick(bar)); }
    // Nothing to take away: the menu was already answered when present() returned.
    void withdraw(const CommandBar&) override {}
};

// State set by ID has to reach controls that exist and also wait for those made later. The test
// therefore sets it before, between and after the making of controls, and reads it back from the
// QAction as well as from the control.
TEST_F(CommandBarsTest, OneIdSharesItsStateAcrossBarsMenusAndControlsMadeLater) {
    CommandBar& toolBar = bars.addToolBar(QStringLiteral("lggToolbarCategories"));
    CommandBarControl& button = toolBar.controls().add(ControlType::Button, 1002, QStringLiteral("Add New"));
    auto menu = bars.addPopupBar(QStringLiteral("Popup"));
    CommandBarControl& first = menu->controls().add(ControlType::Button, 1002, QStringLiteral("Add New"));
    CommandBarControl& twice = menu->controls().add(ControlType::Button, 1002, QStringLiteral("Add New"));
    // Two controls with one ID in the same menu still have an action each. The equal state checked
    // below thus comes from the ID and not from a shared QAction.
    ASSERT_NE(first.action(), twice.action());

    bars.setEnabled(1002, false);
    for (const CommandBarControl* control : {&button, &first, &twice}) {
        EXPECT_FALSE(control->action()->isEnabled());
        EXPECT_FALSE(control->isEnabled());
    }
    // Made after 1002 was disabled, so its control can only know of that from the state kept for
    // the ID.
    auto later = bars.addPopupBar(QStringLiteral("Popup"));
    EXPECT_FALSE(later->controls().add(ControlType::Button, 1002, QStringLiteral("Add New")).action()->isEnabled());

    // No control carries 10111 yet. The one added next starts out checked, and the later switch to
    // false reaches it live.
    bars.setChecked(10111, true);
    CommandBarControl& sound = later->controls().add(ControlType::CheckBox, 10111, QStringLiteral("Enable Sound"));
    EXPECT_TRUE(sound.action()->isChecked());
    bars.setChecked(10111, false);
    EXPECT_FALSE(sound.action()->isChecked());

    // Captions are the controls' own; a relabel by ID reaches every live one.
    bars.setCaption(1002, QStringLiteral("Neu"));
    EXPECT_EQ(button.action()->text(), QStringLiteral("Neu"));
    EXPECT_EQ(twice.caption(), QStringLiteral("Neu"));

    // A command registered up front follows a bulk switch into a menu built afterwards.
    bars.addAction(10110);
    // Turns off every registered ID except 10101. 10110 has no control at this point, only its
    // registration, yet it must show as disabled in the tray menu built two lines further on.
    for (int id : bars.actionIds()) bars.setEnabled(id, id == 10101);
    menus->dismiss();
    bars.showPopup(trayMenu());
    // The presenter lists the entries flat, with a sub-menu's items following it one level deeper:
    // index 3 is the Help sub-menu and index 4 its item Help Contents at depth 1, both with ID
    // 10103.
    const auto& entries = menus->shown.last().entries;
    EXPECT_EQ(menus->shown.last().ids(), (QList<int>{10101, 10110, 10111, 10103, 10103, 10105, 10109}));
    EXPECT_TRUE(entries[0].enabled);
    EXPECT_FALSE(entries[1].enabled);
    EXPECT_EQ(entries[4].depth, 1);
    EXPECT_EQ(entries[3].caption, QStringLiteral("Help"));
    EXPECT_EQ(entries[4].caption, QStringLiteral("Help Contents"));
}

// Each showing adds one entry to `closed`, whether or not a command ran, while `log` grows only
// when one did. Comparing the two shows that the requester is told exactly once per menu.
TEST_F(CommandBarsTest, APopupRunsTheChosenCommandWhileItIsStillMeantAndTellsWhatRan) {
    bars.addAction(10110);
    QStringList closed;
    bool meant = true;
    const auto request = [&](int flags = 0) {
        controls::PopupRequest r;
        r.flags = flags;
        // Reads `meant` by reference at the moment it is asked, so the test can change the answer
        // between requests without building a new predicate.
        r.stillMeant = [&meant](const CommandBarControl&) { return meant; };
        // A null control means that the menu ended without running anything. It covers a dismissed
        // menu, a choice no longer meant and a menu taken away.
        r.closed = [&closed](const CommandBarControl* ran) { closed << (ran ? QString::number(ran->id()) : QStringLiteral("none")); };
        return r;
    };
    menus->choose(10101);
    bars.showPopup(trayMenu(), request(controls::popupflags::kAlignRight));
    EXPECT_EQ(log, QStringList{"run 10101 Hide/Restore"});
    EXPECT_EQ(menus->shown.last().flags, controls::popupflags::kAlignRight);

    menus->dismiss();
    bars.showPopup(trayMenu(), request());
    EXPECT_EQ(log.size(), 1);

    // Choosing "Help Contents" runs 10103 once, though the sub-menu carries the same ID.
    menus->choose(10103);
    bars.showPopup(trayMenu(), request());
    EXPECT_EQ(log.last(), QStringLiteral("run 10103 Help Contents"));
    EXPECT_EQ(log.size(), 2);

    // What the menu was opened for went while it was open: the choice runs nothing.
    meant = false;
    menus->choose(10101);
    bars.showPopup(trayMenu(), request());
    EXPECT_EQ(log.size(), 2);
    EXPECT_EQ(closed, (QStringList{"10101", "none", "10103", "none"}));

    // Taken away while open: nothing runs, and the requester hears so once.
    meant = true;
    // Leaves the next menu unanswered, so showPopup() returns with it still open and the ticket
    // has something to close.
    menus->keepOpen();
    const controls::PopupTicket ticket = bars.showPopup(trayMenu(), request());
    ASSERT_TRUE(menus->isOpen());
    bars.closePopup(ticket);
    EXPECT_FALSE(menus->isOpen());
    EXPECT_EQ(menus->withdrawn, 1);
    // An answer that arrives after the menu was withdrawn, and a second close with the same
    // ticket, must both do nothing. The log stays at its two runs (10101 and 10103), and `closed`
    // gets only its fifth entry.
    menus->answerOpen(10101);
    bars.closePopup(ticket);
    EXPECT_EQ(log.size(), 2);
    EXPECT_EQ(closed.size(), 5);
    EXPECT_EQ(closed.last(), QStringLiteral("none"));
}

// The inner popup is answered within the outer command's handler, so execute is emitted again
// before the first emission is over. The expected log shows the nesting: 1006 starts, 10001 runs,
// 1006 finishes.
TEST_F(CommandBarsTest, ACommandMayOpenAnotherPopupInsideItsOwnRun) {
    CommandBar& toolBar = bars.addToolBar(QStringLiteral("lggToolbarCategories"));
    CommandBarControl& later = toolBar.controls().add(ControlType::Button, 1006, QStringLiteral("Remind Later..."));
    // Called after the fixture's logging handler, since Qt calls slots in the order they were
    // connected; that puts "run 1006" ahead of the nested run.
    QObject::connect(&bars, &CommandBars::execute, [&](CommandBarControl* control) {
        // Also needed to end the recursion: the nested 10001 comes through this same handler,
        // which would otherwise open the popup again and again.
        if (control->id() != 1006) return;
        auto nested = bars.addPopupBar(QStringLiteral("Popup"));
        nested->controls().add(ControlType::Button, 10001, QStringLiteral("In 1 minute"));
        menus->choose(10001);
        bars.showPopup(std::move(nested));
        log << QStringLiteral("1006 done");
    });
    later.action()->trigger();
    EXPECT_EQ(log, (QStringList{"run 1006 Remind Later...", "run 10001 In 1 minute", "1006 done"}));
}

// Hands back controls that must be refused: the sub-menu itself, a control of another bar and a
// disabled item. The last showing repeats the disabled item's pick after enabling it, which proves
// that the pick is valid and that only the state held it back.
TEST_F(CommandBarsTest, SubMenusDisabledItemsAndForeignControlsNeverRun) {
    auto fixed = std::make_shared<FixedPresenter>();
    bars.setPopupPresenter(fixed);
    auto other = bars.addPopupBar(QStringLiteral("Popup"));
    const CommandBarControl& foreign = other->controls().add(ControlType::Button, 10002, QStringLiteral("In 5 minutes"));
    // Builds a new menu for each showing, because the previous one was given away. The fresh items
    // take up the enabled state last set for their IDs.
    const auto showChoosing = [&](const std::function<const CommandBarControl*(const CommandBar&)>& pick) {
        auto menu = bars.addPopupBar(QStringLiteral("Popup"));
        menu->controls().add(ControlType::Button, 10000, QStringLiteral("OK"));
        CommandBarControl& later = menu->controls().add(ControlType::Popup, 10018, QStringLiteral("Remind Later..."));
        later.subBar()->controls().add(ControlType::Button, 10001, QStringLiteral("In 1 minute"));
        fixed->pick = pick;
        bars.showPopup(std::move(menu));
    };
    const auto subMenu = [](const CommandBar& bar) { return &bar.controls().at(1); };
    const auto minute = [](const CommandBar& bar) { return &bar.controls().at(1).subBar()->controls().at(0); };

    showChoosing(subMenu);
    showChoosing([&foreign](const CommandBar&) { return &foreign; });
    bars.setEnabled(10001, false);
    showChoosing(minute);
    EXPECT_TRUE(log.isEmpty());
    bars.setEnabled(10001, true);
    showChoosing(minute);
    EXPECT_EQ(log, QStringList{"run 10001 In 1 minute"});
}

// Both lists hold an image for 1002, in different colours, so a control that looked in the wrong
// list would be caught. Icons are compared by cacheKey(), which copies of one QIcon share.
TEST_F(CommandBarsTest, ImagesComeByKeyFromTheListOfTheBarsKind) {
    auto pixmapIcon = [](Qt::GlobalColor color, int size) {
        QPixmap pixmap(size, size);
        pixmap.fill(color);
        return QIcon(pixmap);
    };
    controls::ImageList small;
    controls::ImageList large;
    small.add(QStringLiteral("10001"), pixmapIcon(Qt::red, 16));
    small.add(QStringLiteral("1002"), pixmapIcon(Qt::green, 16));
    large.add(QStringLiteral("1002"), pixmapIcon(Qt::blue, 32));

    CommandBar& toolBar = bars.addToolBar(QStringLiteral("lggToolbarCategories"));
    CommandBarControl& addNew = toolBar.controls().add(ControlType::Button, 1002, QStringLiteral("Add New"));
    auto menu = bars.addPopupBar(QStringLiteral("Popup"));
    CommandBarControl& delay = menu->controls().add(ControlType::Button, 10022, QStringLiteral("In 2 minutes"));
    // The image key can differ from the command: this control runs 10022 but shows the small
    // list's image for 10001.
    delay.setIconId(10001);
    CommandBarControl& own = menu->controls().add(ControlType::Button, 1002, QStringLiteral("Add New"));
    CommandBarControl& none = menu->controls().add(ControlType::CheckBox, 10111, QStringLiteral("Enable Sound"));
    CommandBarControl& unset = menu->controls().add(ControlType::Button, 10002, QStringLiteral("In 5 minutes"));
    // Zero means no icon ID of its own, so the control falls back to its command ID, 10002. The
    // small list has no such key, which leaves the icon null.
    unset.setIconId(0);
    bars.setImageLists(&small, &large);  // set after the controls, as the window does

    EXPECT_EQ(addNew.action()->icon().cacheKey(), large.icon(QStringLiteral("1002")).cacheKey());
    EXPECT_EQ(own.action()->icon().cacheKey(), small.icon(QStringLiteral("1002")).cacheKey());
    EXPECT_EQ(delay.iconId(), 10001);
    EXPECT_EQ(delay.action()->icon().cacheKey(), small.icon(QStringLiteral("10001")).cacheKey());
    EXPECT_TRUE(none.action()->icon().isNull());
    EXPECT_EQ(unset.iconId(), 10002);
    EXPECT_TRUE(unset.action()->icon().isNull());
}

TEST_F(CommandBarsTest, TheToolbarRunsItsButtonsAndOnlyTheProgramChecksThem) {
    CommandBar& toolBar = bars.addToolBar(QStringLiteral("lggToolbarCategories"));
    // A group begun by the very first control draws no separator, as there is nothing before it to
    // divide. The expected list below starts with "Add New" and not with "|".
    toolBar.controls().add(ControlType::Button, 1002, QStringLiteral("Add New")).setBeginGroup(true);
    toolBar.controls().add(ControlType::Button, 1003, QStringLiteral("Edit"));
    CommandBarControl& search = toolBar.controls().add(ControlType::Button, 1010, QStringLiteral("Search"));
    search.setBeginGroup(true);
    QStringList shown;
    for (QAction* action : toolBar.toolBar()->actions()) shown << (action->isSeparator() ? QStringLiteral("|") : action->text());
    EXPECT_EQ(shown, (QStringList{"Add New", "Edit", "|", "Search"}));
    EXPECT_EQ(toolBar.toolBar()->windowTitle(), QStringLiteral("lggToolbarCategories"));

    bars.setChecked(1010, true);
    // Triggering a checkable QAction toggles it in Qt. The bar has to undo that, so that the check
    // mark still shows what the program set.
    search.action()->trigger();
    EXPECT_EQ(log, QStringList{"run 1010 Search"});
    EXPECT_TRUE(search.action()->isChecked());
    bars.setChecked(1010, false);
    EXPECT_FALSE(search.action()->isCheckable());  // an unchecked button looks like a plain one

    bars.setEnabled(1003, false);
    // QAction ignores a trigger while it is disabled, so the log keeps its single entry.
    toolBar.controls().at(1).action()->trigger();
    EXPECT_EQ(log.size(), 1);
}

// The bar was made anew at every control added (and again for its group): the window's ten
// buttons cost 132, and those made before the program's event loop ran were never freed.
TEST_F(CommandBarsTest, AToolbarMakesEachButtonOnceAndKeepsItWhileLaterControlsCome) {
    CommandBar& toolBar = bars.addToolBar(QStringLiteral("lggToolbarCategories"));
    const auto buttons = [&] { return toolBar.toolBar()->findChildren<QToolButton*>().size(); };
    // A QToolBar can have tool buttons of its own, so the test counts the difference: 1002 to 1009
    // make 8.
    const qsizetype before = buttons();
    CommandBarControl& first = toolBar.controls().add(ControlType::Button, 1002, QStringLiteral("1002"));
    QWidget* firstButton = toolBar.toolBar()->widgetForAction(first.action());
    for (int id = 1003; id <= 1009; ++id)  // 1005 and 1008 begin a group
        toolBar.controls().add(ControlType::Button, id, QString::number(id)).setBeginGroup(id % 3 == 0);
    EXPECT_EQ(buttons() - before, 8);
    EXPECT_EQ(toolBar.toolBar()->widgetForAction(first.action()), firstButton);

    // A control hidden takes its separator with it; shown again, both come back in their place.
    const auto shown = [&] {
        QStringList texts;
        // Skips hidden actions, because an action may stay in the toolbar's list while it is not
        // shown.
        for (QAction* action : toolBar.toolBar()->actions())
            if (action->isVisible()) texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
        return texts;
    };
    const QStringList whole{"1002", "1003", "1004", "|", "1005", "1006", "1007", "|", "1008", "1009"};
    EXPECT_EQ(shown(), whole);
    // Index 3 is 1005 (1002 is index 0), the first control with a separator before it. While it is
    // hidden, 1006 follows 1004 directly.
    CommandBarControl& grouped = toolBar.controls().at(3);
    grouped.setVisible(false);
    EXPECT_EQ(shown(), (QStringList{"1002", "1003", "1004", "1006", "1007", "|", "1008", "1009"}));
    grouped.setVisible(true);
    EXPECT_EQ(shown(), whole);
    EXPECT_EQ(toolBar.toolBar()->widgetForAction(first.action()), firstButton);
}

// The QMenu stays the caller's and only its contents are replaced. The actions are read again
// after the second attachMenu(), since those of the first filling are no longer in the menu.
TEST_F(CommandBarsTest, AMenuThatLivesOnRunsItsItemsAndIsRefilledEachTime) {
    QMenu trayMenuWidget;
    bars.attachMenu(trayMenuWidget, trayMenu());
    QList<QAction*> items = trayMenuWidget.actions();
    ASSERT_FALSE(items.isEmpty());
    items.first()->trigger();
    EXPECT_EQ(log, QStringList{"run 10101 Hide/Restore"});

    auto smaller = bars.addPopupBar(QStringLiteral("Popup"));
    smaller->controls().add(ControlType::Button, 10109, QStringLiteral("Exit"));
    bars.attachMenu(trayMenuWidget, std::move(smaller));
    ASSERT_EQ(trayMenuWidget.actions().size(), 1);
    trayMenuWidget.actions().first()->trigger();
    EXPECT_EQ(log.last(), QStringLiteral("run 10109 Exit"));
}

// The real menu opens with popup(): showPopup() returns while it is open (no event loop of its
// own runs inside the caller), and the item chosen runs once the menu has closed.
TEST_F(CommandBarsTest, TheRealMenuOpensWithoutWaitingAndRunsTheItemChosenAfterItClosed) {
    bars.setPopupPresenter(nullptr);  // the QMenu again
    QStringList closed;
    // Sets no stillMeant, and the choice below runs all the same: without a predicate, a choice
    // counts as meant.
    controls::PopupRequest request;
    request.closed = [&closed](const CommandBarControl* ran) { closed << (ran ? QString::number(ran->id()) : QStringLiteral("none")); };
    bars.showPopup(trayMenu(), request);
    log << QStringLiteral("returned");
    auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(shown, nullptr) << "the menu is open when showPopup returns";
    EXPECT_TRUE(shown->isVisible());
    QTest::keyClick(shown, Qt::Key_Down);    // Hide/Restore
    QTest::keyClick(shown, Qt::Key_Down);    // Add New Reminder
    // The separator before this item takes no key press, so three presses reach the third command.
    QTest::keyClick(shown, Qt::Key_Down);    // Enable Sound
    QTest::keyClick(shown, Qt::Key_Return);
    EXPECT_EQ(log, QStringList{"returned"}) << "the command waits until the menu's closing is over";
    // Runs the event loop until the requester has been told, or gives up after the default
    // timeout. The command is started from there, which is why the log still held only "returned"
    // one line earlier.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !closed.isEmpty(); }));
    EXPECT_EQ(log, (QStringList{"returned", "run 10111 Enable Sound"}));
    EXPECT_EQ(closed, QStringList{"10111"});
    EXPECT_FALSE(bars.isChecked(10111));  // the program decides, not the menu
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // Taken away while open: it closes, and nothing runs.
    const controls::PopupTicket ticket = bars.showPopup(trayMenu(), request);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    bars.closePopup(ticket);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(closed, (QStringList{"10111", "none"}));
    // Delivers whatever the closing may have posted, so that a command run late would show up in
    // the counts below.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(log.size(), 2);
    EXPECT_EQ(closed.size(), 2);
}

// A toolbar's button with a menu opens it below itself by a click, Space, Enter or Down, and
// returns at once: the menu is open while the event that opened it is over.
TEST_F(CommandBarsTest, AToolbarsMenuButtonOpensItsMenuByClickAndKeyWithoutWaiting) {
    CommandBar& toolBar = bars.addToolBar(QStringLiteral("lggToolbarCategories"));
    CommandBarControl& program = toolBar.controls().add(ControlType::Popup, 10100, QStringLiteral("Program"));
    program.subBar()->controls().add(ControlType::Button, 10101, QStringLiteral("Hide/Restore"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* button = qobject_cast<QToolButton*>(toolBar.toolBar()->widgetForAction(program.action()));
    ASSERT_NE(button, nullptr);
    const std::function<void()> opens[] = {
        [button] { QTest::mouseClick(button, Qt::LeftButton); },
        [button] { QTest::keyClick(button, Qt::Key_Space); },
        [button] { QTest::keyClick(button, Qt::Key_Return); },
        [button] { QTest::keyClick(button, Qt::Key_Down); },
    };
    // Looks for the menu right after the input, without running the event loop in between, so a
    // menu that opened only later would fail here.
    for (std::size_t way = 0; way < std::size(opens); ++way) {
        button->setFocus();
        opens[way]();
        auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(shown, nullptr) << "way " << way << ": no menu open";
        EXPECT_EQ(shown, program.menu()) << "way " << way;
        // Each way has to start with no popup open. Otherwise the next round would find this menu
        // still active and pass without having opened anything.
        shown->close();
    }
}

TEST_F(CommandBarsTest, TheTipsOfTheToolbarsButtonsFollowTheShowTipsChoice) {
    CommandBar& toolBar = bars.addToolBar(QStringLiteral("lggToolbarCategories"));
    toolBar.controls().add(ControlType::Button, 1002, QStringLiteral("Add New"));
    toolBar.controls().add(ControlType::Button, 1010, QStringLiteral("Search")).setBeginGroup(true);
    window.show();
    QWidget* button = toolBar.toolBar()->widgetForAction(toolBar.controls().at(0).action());
    ASSERT_NE(button, nullptr);
    // Captures `button` by reference, so after the pointer is set to the Help button below, the
    // same probe tests that one.
    const auto tipShown = [&] { return testsupport::showsToolTip(*button); };
    EXPECT_TRUE(tipShown()) << "tips are shown by default";
    bars.setShowToolTips(false);
    EXPECT_FALSE(tipShown());
    // A button the bar makes later (the bar is filled anew) keeps the choice.
    toolBar.controls().add(ControlType::Button, 1008, QStringLiteral("Help"));
    // Found through its control and not by position in the toolbar: the separator before Search is
    // an action too, so positions among controls and among actions differ.
    button = toolBar.toolBar()->widgetForAction(toolBar.controls().at(2).action());
    EXPECT_FALSE(tipShown());
    bars.setShowToolTips(true);
    EXPECT_TRUE(tipShown());
}

TEST_F(CommandBarsTest, StatusBarPanesKeepTheirLookAndPlainText) {
    controls::StatusBar& status = bars.statusBar();
    EXPECT_EQ(window.statusBar(), &status.widget());
    status.addPane(0).setVisible(false);
    controls::StatusBarPane& today = status.addPane(1);
    today.setStretch(true);
    today.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    today.setBorders(false);
    controls::StatusBarPane& clock = status.addPane(2);
    clock.setWidth(170);
    clock.setBold(true);
    clock.setBorders(false);
    // The tags are there to be shown as typed. With Qt's automatic text format the label would
    // take them for rich text and show a bold "Mon".
    clock.setText(QStringLiteral("<b>Mon</b>"));

    EXPECT_FALSE(status.pane(0).isVisible());
    EXPECT_EQ(status.findPane(2), &clock);
    EXPECT_EQ(clock.label()->textFormat(), Qt::PlainText);
    EXPECT_EQ(clock.label()->width(), 170);
    EXPECT_TRUE(clock.isBold());
    EXPECT_FALSE(today.hasBorders());
    status.setVisible(false);
    EXPECT_FALSE(status.isVisible());
}

// The set width acts as a lower limit, and the pane then keeps the largest width a text has
// needed. The texts go short, long, short to pass through both rules.
TEST_F(CommandBarsTest, APaneThatFitsItsTextWidensToALongerTextAndNeverNarrows) {
    controls::StatusBarPane& clock = bars.statusBar().addPane(2);
    clock.setWidth(60);
    clock.setFitsText(true);
    clock.setBold(true);
    // Measures with the label's own font at the time of the call. Bold is already set by then, and
    // bold text usually needs more room than plain text.
    const auto textWidth = [&](const QString& text) { return clock.label()->fontMetrics().horizontalAdvance(text); };
    clock.setText(QStringLiteral("9:05"));
    EXPECT_EQ(clock.label()->width(), 60) << "its width while the text is shorter";
    const QString longer = QStringLiteral("Wednesday, 24 September 2025, 23:58:58");
    clock.setText(longer);
    EXPECT_GE(clock.label()->width(), textWidth(longer));
    const int widened = clock.label()->width();
    clock.setText(QStringLiteral("9:05"));
    EXPECT_EQ(clock.label()->width(), widened) << "the clock keeps its place";
}

}  // namespace
