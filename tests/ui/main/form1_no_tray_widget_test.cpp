// A desktop without a notification area: the main window offers Exit on its toolbar and the
// tray menu's commands in a menu of its own (the tray menu is out of reach), and balloons, the
// backup warning among them, go to the desktop's notification service; with a notification
// area all are as before. Where no service takes a message, the status bar shows an information
// and the notice window, which blocks nothing, a warning.

#include "ListsFixture.h"

#include "ui/editor/Form2.h"
#include "ui/main/CommandTable.h"
#include "ui/main/MainWindowState.h"
#include "ui/main/NoticeList.h"
#include "ui/main/NoticeWindow.h"
#include "ui/main/ProgramMessages.h"
#include "ui/main/TaskEditorOpener.h"
#include "ui/main/UpgradeProgressWindow.h"
#include "ui/main/mMainWindow.h"
#include "ui/reminders/ReminderHandler.h"
#include "ui/options/Form4.h"
#include "ui/reminders/mPopup.h"

#include "app/DatabaseSession.h"
#include "runtime/controls/DesktopPopup.h"
#include "runtime/controls/FocusShowingStyle.h"
#include "runtime/controls/Mnemonics.h"
#include "runtime/controls/StatusBar.h"
#include "tests/support/CutTexts.h"
#include "tests/support/ShippedGerman.h"
#include "texts/InterfaceTexts.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QStatusBar>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <optional>

namespace maintest {
namespace {

/// The notice of reminders owed to the database known as `identity`.
mainwindow::NoticeWindow::Notice owedNotice(const QString& identity) {
    return {lggDatabaseBusyTitle, QStringLiteral("owed to ") + identity, 2, storage::NoticeKey::owedFacts(identity)};
}

class NoTray : public MainWindowTest {
protected:
    static QAction* onToolbar(const QString& caption) {
        for (QAction* action : gForm1->Toolbar->toolBar()->actions())
            if (action->text() == caption) return action;
        return nullptr;
    }
    bool exitOnToolbar() const { return onToolbar(lggExit) != nullptr && onToolbar(lggExit)->isVisible(); }
    /// The toolbar's menu named as the tray icon, shown.
    static QMenu* programMenu() {
        QAction* button = onToolbar(lggTrayToolTip);
        if (button == nullptr || !button->isVisible() || button->menu<QMenu*>() == nullptr) return nullptr;
        emit button->menu<QMenu*>()->aboutToShow();
        return button->menu<QMenu*>();
    }
    /// The items of a menu and its sub-menus ("Help/Web"), separators left out.
    static QStringList itemsOf(const QMenu& menu, const QString& path = {}) {
        QStringList items;
        for (QAction* action : menu.actions()) {
            if (action->isSeparator()) continue;
            items << path + action->text();
            if (const QMenu* sub = action->menu<QMenu*>()) items << itemsOf(*sub, path + action->text() + QLatin1Char('/'));
        }
        return items;
    }
    static QAction* itemOf(const QMenu& menu, const QString& text) {
        for (QAction* action : menu.actions())
            if (action->text() == text) return action;
        return nullptr;
    }
};

TEST_F(NoTray, ExitAndTheTrayMenusCommandsAreInTheWindowWhileNoNotificationAreaOffersTheTrayMenu) {
    tray->available = false;
    Form1& window = load();
    EXPECT_TRUE(exitOnToolbar());
    QMenu* menu = programMenu();
    ASSERT_NE(menu, nullptr) << "the tray menu's commands are in the window";
    QMenu trayMenu;
    tray->openMenu(trayMenu);
    EXPECT_EQ(itemsOf(*menu), itemsOf(trayMenu));
    EXPECT_TRUE(itemsOf(*menu).contains(lggAbout)) << itemsOf(*menu).join(QLatin1Char(',')).toStdString();
    // Its commands are carried out, the sound switch among them.
    const bool sound = gEnableSound;
    QAction* soundSwitch = itemOf(*menu, lggEnableSound);
    ASSERT_NE(soundSwitch, nullptr);
    EXPECT_EQ(soundSwitch->isChecked(), sound);
    soundSwitch->trigger();
    EXPECT_EQ(gEnableSound, !sound);
    EXPECT_EQ(itemOf(*programMenu(), lggEnableSound)->isChecked(), !sound) << "the menu shows the switch as it is now";

    tray->available = true;
    window.Timer22_Timer();  // the watchdog finds a notification area and shows the icon
    EXPECT_TRUE(tray->shown);
    EXPECT_FALSE(exitOnToolbar()) << "the tray menu has it";
    EXPECT_EQ(programMenu(), nullptr) << "the tray menu has them";
    tray->available = false;
    tray->shown = false;
    window.Timer22_Timer();
    EXPECT_TRUE(exitOnToolbar());
    EXPECT_NE(programMenu(), nullptr);
    window.executeCommand(mainwindow::cmd::kExit);
    EXPECT_TRUE(window.isUnloading());
}

// The toolbar holds Exit and the tray menu's commands here: the switch that hides it is named
// in words, and the window's menu (a right click on the status bar or the tabs, where nothing
// else has a menu) shows it again.
TEST_F(NoTray, TheToolbarHiddenByItsMenuIsShownAgainFromTheWindowsMenu) {
    tray->available = false;
    Form1& window = load();
    window.show();
    QToolBar* bar = window.Toolbar->toolBar();
    ASSERT_TRUE(bar->isVisible());
    // The window's menu as a right click at `place` opens it; its switch of the toolbar.
    const auto toolbarSwitch = [](QWidget* place) -> std::pair<QMenu*, QAction*> {
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2), place->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(place, &click);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return {menu, menu != nullptr ? itemOf(*menu, lggToolbar) : nullptr};
    };
    auto [onBar, hide] = toolbarSwitch(bar);
    ASSERT_NE(onBar, nullptr) << "the toolbar has the bars' menu";
    EXPECT_EQ(itemsOf(*onBar), QStringList{lggToolbar}) << "named in words";
    ASSERT_NE(hide, nullptr);
    hide->trigger();
    onBar->close();
    ASSERT_FALSE(bar->isVisible());
    for (QWidget* place : {static_cast<QWidget*>(window.statusBar()), static_cast<QWidget*>(window.TabControl1)}) {
        SCOPED_TRACE(place->metaObject()->className());
        auto [menu, show] = toolbarSwitch(place);
        ASSERT_NE(menu, nullptr) << "a right click here opens no menu";
        ASSERT_NE(show, nullptr);
        EXPECT_FALSE(show->isChecked());
        menu->close();
    }
    auto [menu, show] = toolbarSwitch(window.statusBar());
    ASSERT_NE(show, nullptr);
    show->trigger();
    menu->close();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(exitOnToolbar());
}

// At start the window is shown on a first start, and on every start where there is no
// notification area: a window kept minimized could pass unseen there.
TEST_F(NoTray, ALaterStartWithoutANotificationAreaShowsTheWindowNotMinimized) {
    const struct {
        bool trayAvailable;
        bool firstRun;
        bool shown;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, true}, {false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "tray " << c.trayAvailable << ", first run " << c.firstRun);
        tray->available = c.trayAvailable;
        tray->shown = false;
        gForm1 = new Form1;  // not loaded yet, as at start
        mMain::MainFormAtStart(c.firstRun);
        EXPECT_EQ(gForm1->isVisible(), c.shown);
        EXPECT_FALSE(gForm1->isMinimized());
        EXPECT_EQ(gMainFormVisible, c.shown);
        delete gForm1;
        gForm1 = nullptr;
    }
}

TEST_F(NoTray, BalloonsGoToTheNotificationServiceWhereNoIconShowsThem) {
    load();
    mainwindow::ProgramMessages messages;
    messages.showBalloon(QStringLiteral("Quillaby"), QStringLiteral("with the icon"), 1);
    ASSERT_EQ(tray->balloons.size(), 1);
    EXPECT_TRUE(notifications->messages.isEmpty());

    tray->available = false;
    tray->shown = false;
    messages.showBalloon(QStringLiteral("Quillaby"), QStringLiteral("The backup failed"), 2);
    EXPECT_EQ(tray->balloons.size(), 1);
    ASSERT_EQ(notifications->messages.size(), 1);
    EXPECT_EQ(notifications->messages[0].text, QStringLiteral("The backup failed"));
    EXPECT_EQ(notifications->messages[0].iconKind, 2);

    notifications->available = false;  // no service either: nothing to show it, and no error
    mMain::DisplayBalloon(QStringLiteral("Quillaby"), QStringLiteral("lost"), 1);
    EXPECT_TRUE(reports->reports.isEmpty());
}

// Where no desktop service takes a message, an information shows in the status bar (cut with
// "…" where the pane ends, whole in its tooltip) and a warning or an error in the notice window,
// which lists them all. None is a modal box: nothing waits for the user.
TEST_F(NoTray, AMessageNoDesktopServiceTakesGoesToTheStatusBarOrTheNoticeWindowNeverToAModalBox) {
    const QString longText = QStringLiteral("The backup of the reminder database /home/someone/Documents/Quillaby/"
                                            "reminders.qlby was made, and the older copies were removed.");
    const struct {
        int icon;
        QString text;
    } cases[] = {{0, QStringLiteral("message 0")}, {1, longText}, {2, QStringLiteral("message 2")}, {3, QStringLiteral("message 3")}};
    Form1& window = load();
    withoutDesktopServices();
    const controls::StatusBarPane& pane = *window.StatusBar->findPane(0);
    QList<mainwindow::NoticeWindow::Notice> listed;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.icon);
        mMain::DisplayBalloon(QStringLiteral("Quillaby"), c.text, c.icon);
        QCoreApplication::processEvents();
        if (c.icon < 2) {
            const QString shown = pane.text();
            EXPECT_TRUE(pane.isVisible());
            EXPECT_TRUE(shown == c.text || (shown.endsWith(QChar(0x2026)) && c.text.startsWith(shown.chopped(1))))
                << "as much as fits: " << shown.toStdString();
            EXPECT_LE(pane.label()->sizeHint().width(), pane.label()->width()) << "nothing cut at the pane's edge";
            EXPECT_TRUE(pane.label()->toolTip().contains(c.text.toHtmlEscaped())) << "the whole text";
            continue;
        }
        listed.prepend({QStringLiteral("Quillaby"), c.text, c.icon, {}});
        const mainwindow::NoticeWindow* notices = mainwindow::NoticeWindow::shown();
        ASSERT_NE(notices, nullptr);
        EXPECT_TRUE(notices->isVisible());
        EXPECT_EQ(notices->notices(), listed) << "every notice not yet read, the newest first";
    }
    EXPECT_TRUE(boxes->shown.isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(reports->reports.isEmpty());
}

// A notice told while the start connects the database, before the main window exists, waits for
// it: shown first, it would be placed under the main window that maps after it. It then stands in
// front of the main window, as its dialogs do; told while the main window is minimized it is a
// window of its own, not hidden with it, and the main window's dialog again once that is restored.
TEST_F(NoTray, ANoticeToldBeforeTheMainWindowExistsShowsInFrontOfIt) {
    withoutDesktopServices();
    const struct {
        const char* mainWindow;
        bool minimized;
    } cases[] = {{"shown", false}, {"minimized", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mainWindow);
        mMain::DisplayBalloon(lggDatabaseNotWritableTitle, QStringLiteral("told at start"), 2);
        QCoreApplication::processEvents();
        const QPointer<mainwindow::NoticeWindow> notices = mainwindow::NoticeWindow::shown();
        ASSERT_FALSE(notices.isNull());
        EXPECT_FALSE(notices->isVisible()) << "not before the main window";
        gForm1 = new Form1;
        mMain::MainFormAtStart(false);
        if (c.minimized) gForm1->showMinimized();
        EXPECT_TRUE(QTest::qWaitFor([&] { return notices->isVisible(); })) << "once the main window is there";
        EXPECT_EQ(notices->parentWidget(), c.minimized ? nullptr : gForm1);
        gForm1->showNormal();
        EXPECT_TRUE(QTest::qWaitFor([&] { return notices->parentWidget() == gForm1 && notices->isVisible(); }))
            << "in front of the main window again";
        // Minimized with the main window, as its dialog; a notice told meanwhile is seen.
        gForm1->showMinimized();
        mMain::DisplayBalloon(lggDatabaseNotWritableTitle, QStringLiteral("told while minimized"), 2);
        EXPECT_TRUE(QTest::qWaitFor([&] { return notices->parentWidget() == nullptr && notices->isVisible(); }));
        delete notices;
        delete gForm1;
        gForm1 = nullptr;
    }
}

// The notice window blocks nothing: a reminder that comes due while it is open is acknowledged
// by a click on its popup's OK; the notice stays, a notice that comes meanwhile joins it, and
// the same notice again is not listed twice.
TEST_F(NoTray, WhileANoticeIsOpenAPopupsOKWorksAndNoNoticeIsLost) {
    registry::Scoped<mainwindow::ReminderHandling> handling{std::make_shared<reminders::ReminderHandler>()};
    gPopupPosition = 1;
    gPopupAnimation = 0;
    gEnablePrivateProtection = false;
    withoutDesktopServices();
    Form1& window = load();
    window.show();
    const mainwindow::NoticeWindow::Notice first{lggDatabaseNotWritableTitle, QStringLiteral("first"), 2, {}};
    mMain::DisplayBalloon(first.title, first.text, first.iconKind);
    QCoreApplication::processEvents();
    const QPointer<mainwindow::NoticeWindow> notices = mainwindow::NoticeWindow::shown();
    ASSERT_FALSE(notices.isNull());
    // Shown once the main window, shown just now, is on screen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return notices->isVisible(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(notices));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(notices->windowTitle(), first.title) << "titled by its notice, never taken for the main window";

    const qint32 due = db.addTo(QStringLiteral("TasksShow"), occurrence(5, 1, at(10, 0), at(10, 0), at(10, 0)).note(QStringLiteral("due")));
    window.UpdateTasksShowAndLogList(false);
    mainwindow::reminderHandling().UpdatePopups();
    controls::DesktopPopup& popup = window.PopupControl1.place(0);
    ASSERT_NE(popup.state(), controls::PopupState::Closed);
    const controls::PopupItem* ok = nullptr;
    for (int i = 0; i < popup.itemCount(); ++i)
        if (popup.item(i).id() == mPopup::id::kOK) ok = &popup.item(i);
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(popup.window(), Qt::LeftButton, {}, ok->rect().center());
    EXPECT_EQ(popup.state(), controls::PopupState::Closed) << "the popup's OK is not held back";
    EXPECT_EQ(db.count(QStringLiteral("TasksShow")), 0) << "the reminder " << due << " is acknowledged";

    const mainwindow::NoticeWindow::Notice second{lggQuillaby, QStringLiteral("second"), 3, {}};
    mMain::DisplayBalloon(second.title, second.text, second.iconKind);
    mMain::DisplayBalloon(first.title, first.text, first.iconKind);
    ASSERT_FALSE(notices.isNull()) << "the notice stays open";
    EXPECT_TRUE(notices->isVisible());
    EXPECT_EQ(notices->notices(), (QList<mainwindow::NoticeWindow::Notice>{second, first}));
    EXPECT_EQ(notices->windowTitle(), second.title) << "titled by the newest";
    EXPECT_TRUE(boxes->shown.isEmpty());

    notices->bnClose->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return notices.isNull(); })) << "closing it is reading them";
    mMain::DisplayBalloon(first.title, first.text, first.iconKind);
    ASSERT_NE(mainwindow::NoticeWindow::shown(), nullptr);
    EXPECT_EQ(mainwindow::NoticeWindow::shown()->notices(), QList<mainwindow::NoticeWindow::Notice>{first})
        << "a notice after the reading opens the window anew";
    EXPECT_TRUE(reports->reports.isEmpty()) << reports->reports.join(QLatin1Char('\n')).toStdString();
}

// The newest notice is what the window shows first, whole, and the window fits it: a second,
// longer notice grows the window, and a list longer than a part of the screen scrolls with the
// newest at its top.
TEST_F(NoTray, TheNewestNoticeShowsFirstAndWholeInAWindowThatFitsIt) {
    withoutDesktopServices();
    Form1& window = load();
    window.show();
    mMain::DisplayBalloon(lggQuillaby, QStringLiteral("The backup failed."), 2);
    QCoreApplication::processEvents();
    const QPointer<mainwindow::NoticeWindow> notices = mainwindow::NoticeWindow::shown();
    ASSERT_FALSE(notices.isNull());
    ASSERT_TRUE(QTest::qWaitFor([&] { return notices->isVisible(); }));
    const auto* list = notices->findChild<mainwindow::NoticeList*>();
    ASSERT_NE(list, nullptr);
    const int heightOfOne = notices->height();
    const QString path = QStringLiteral("/home/someone/Documents/Quillaby/reminders.qlby");
    const QString longer = lggDatabaseNotWritable.arg(path, QStringLiteral("The file system is read-only"));
    const int workHeight = os::services().screens().primary().workArea.height();
    const struct {
        const char* told;
        QStringList texts;
        QString newest;
        bool scrolls;
    } cases[] = {
        {"a longer second notice", {longer}, longer, false},
        {"forty more", [] {
             QStringList many;
             for (int i = 0; i < 40; ++i) many << QStringLiteral("Notice %1 of many.").arg(i);
             return many;
         }(), QStringLiteral("Notice 39 of many."), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        for (const QString& text : c.texts) mMain::DisplayBalloon(lggDatabaseNotWritableTitle, text, 2);
        QCoreApplication::processEvents();
        ASSERT_FALSE(notices.isNull());
        EXPECT_EQ(notices->notices().first().text, c.newest) << "the newest first";
        EXPECT_EQ(notices->windowTitle(), lggDatabaseNotWritableTitle);
        EXPECT_EQ(list->verticalScrollBar()->value(), 0) << "the list shows its top";
        EXPECT_TRUE(QTest::qWaitFor([&] { return list->viewport()->height() >= list->rows().height(0); }))
            << "the newest whole: " << list->viewport()->height() << " for " << list->rows().height(0);
        EXPECT_GT(notices->height(), heightOfOne) << "grown";
        EXPECT_LE(notices->height(), workHeight);
        EXPECT_EQ(list->verticalScrollBar()->maximum() > 0, c.scrolls);
    }
}

// The notice window never covers the upgrade's progress window, whichever of them shows first.
// The main window stands where the progress window comes in the middle of the screen, where the
// notice window would open.
TEST_F(NoTray, TheNoticeWindowStandsClearOfTheUpgradesProgressWindow) {
    withoutDesktopServices();
    Form1& window = load();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect work = os::services().screens().primary().workArea;
    const QRect main = window.frameGeometry();
    window.move(work.center() - QPoint(main.width() / 2, main.height() / 2 + main.height() / 4));
    for (const bool progressFirst : {true, false}) {
        SCOPED_TRACE(progressFirst ? "the progress first" : "the notice first");
        mainwindow::UpgradeProgressWindow progress;
        const auto showProgress = [&] {
            progress.showUpgradeProgress(db.path(), 1, 10);
            ASSERT_TRUE(QTest::qWaitFor([&] { return progress.window()->isVisible(); }));
        };
        if (progressFirst) showProgress();
        mMain::DisplayBalloon(lggDatabaseBusyTitle, lggDatabaseUpgrading.arg(db.path()), 2);
        const QPointer<mainwindow::NoticeWindow> notices = mainwindow::NoticeWindow::shown();
        ASSERT_FALSE(notices.isNull());
        ASSERT_TRUE(QTest::qWaitFor([&] { return notices->isVisible(); }));
        if (!progressFirst) showProgress();
        QCoreApplication::processEvents();
        EXPECT_FALSE(notices->frameGeometry().intersects(progress.window()->frameGeometry()))
            << "the notice at " << notices->frameGeometry().y() << " + " << notices->frameGeometry().height()
            << ", the progress at " << progress.window()->frameGeometry().y();
        EXPECT_TRUE(work.contains(notices->frameGeometry()));
        delete notices;
    }
}


// The desktop popups stand above every window: the notice window steps aside from their column
// where the screen has room, whichever of them shows first, so that no notice is read in part.
TEST_F(NoTray, TheNoticeWindowStandsClearOfTheDesktopPopups) {
    withoutDesktopServices();
    Form1& window = load();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect work = os::services().screens().primary().workArea;
    const auto popupColumn = [&] {
        QRect column;
        for (int i = 0; i < window.PopupControl1.count(); ++i)
            if (window.PopupControl1.place(i).state() != controls::PopupState::Closed)
                column |= window.PopupControl1.place(i).popupGeometry();
        return column;
    };
    for (const bool popupsFirst : {true, false}) {
        SCOPED_TRACE(popupsFirst ? "the popups first" : "the notice first");
        if (popupsFirst) mPopup::ShowTestPopups(0, 0);
        mMain::DisplayBalloon(lggDatabaseBusyTitle, lggDatabaseUpgrading.arg(db.path()), 2);
        const QPointer<mainwindow::NoticeWindow> notices = mainwindow::NoticeWindow::shown();
        ASSERT_FALSE(notices.isNull());
        ASSERT_TRUE(QTest::qWaitFor([&] { return notices->isVisible(); }));
        if (!popupsFirst) mPopup::ShowTestPopups(0, 0);
        QCoreApplication::processEvents();
        const QRect column = popupColumn();
        ASSERT_FALSE(column.isEmpty());
        EXPECT_FALSE(notices->frameGeometry().intersects(column))
            << "the notice at x " << notices->frameGeometry().x() << " + " << notices->frameGeometry().width()
            << ", the popups from x " << column.x();
        EXPECT_TRUE(work.contains(notices->frameGeometry()));
        mPopup::CloseTestPopups();
        delete notices;
    }
}

// A notice of reminders owed to a database that never comes back offers to let them go. The
// box that asks is answered in a slot, the click that opened it has returned by then; declined,
// nothing changes; confirmed, what is owed to that database goes and its notice is taken back,
// while the other notices and what is owed to another database stay.
TEST_F(NoTray, ANoticeOfRemindersOwedToAGoneDatabaseLetsThemGoOnceTheUserConfirms) {
    using Notice = mainwindow::NoticeWindow::Notice;
    withoutDesktopServices();
    load();
    storage::OwedFacts& facts = storage::owedFacts();
    const std::pair<const char*, qint32> owed[] = {{"gone", 1}, {"gone", 2}, {"kept", 1}};
    for (const auto& [key, taskId] : owed) {
        storage::OwedFact fact;
        fact.identity = QString::fromLatin1(key);
        fact.taskId = taskId;
        fact.eventTime = fact.executedTime = at(9, 30);
        facts.add(fact);
    }
    const Notice moment{lggQuillaby, QStringLiteral("a moment"), 2, {}};
    const Notice kept = owedNotice(QStringLiteral("kept"));
    const Notice gone = owedNotice(QStringLiteral("gone"));
    for (const Notice& notice : {moment, kept, gone}) mMain::DisplayBalloon(notice.title, notice.text, 2, notice.key);
    QCoreApplication::processEvents();
    const QPointer<mainwindow::NoticeWindow> notices = mainwindow::NoticeWindow::shown();
    ASSERT_FALSE(notices.isNull());
    const mainwindow::NoticeList* list = notices->findChild<mainwindow::NoticeList*>();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->letGoLink(2).isEmpty()) << "a notice of a moment has nothing to let go";
    EXPECT_EQ(list->letGoButton(2), nullptr);

    const struct {
        QMessageBox::StandardButton answer;
        qsizetype goneLeft;
        QList<Notice> listed;
    } cases[] = {
        {QMessageBox::No, 2, {gone, kept, moment}},
        {QMessageBox::Yes, 0, {kept, moment}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer == QMessageBox::Yes ? "confirmed" : "declined");
        ASSERT_NE(list->letGoButton(0), nullptr);
        QTest::mouseClick(list->letGoButton(0), Qt::LeftButton);
        QPointer<QMessageBox> box = notices->findChild<QMessageBox*>();
        ASSERT_FALSE(box.isNull());
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->text(), mainwindow::LetGoQuestion(facts, QStringLiteral("gone"))) << "names how many go";
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No)) << "a stray Enter keeps them";
        box->button(c.answer)->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(box.isNull());
        EXPECT_EQ(facts.countOf(QStringLiteral("gone")), c.goneLeft);
        EXPECT_EQ(facts.countOf(QStringLiteral("kept")), 1);
        ASSERT_FALSE(notices.isNull());
        EXPECT_EQ(notices->notices(), c.listed);
    }
    EXPECT_TRUE(boxes->shown.isEmpty());
    EXPECT_TRUE(reports->reports.isEmpty()) << reports->reports.join(QLatin1Char('\n')).toStdString();
}

// The let-go command is a button of its own: Tab reaches it, the newest notice's first, then
// Close; it shows where the focus is; Space or Enter asks the question, and Enter there never
// closes the window. Its caption is whole, in English and in German.
TEST_F(NoTray, TheLetGoCommandIsReachedAndPressedByKeysAndItsCaptionIsWhole) {
    using Notice = mainwindow::NoticeWindow::Notice;
    withoutDesktopServices();
    Form1& window = load();
    window.show();
    const Notice older = owedNotice(QStringLiteral("older"));
    const Notice newer = owedNotice(QStringLiteral("newer"));
    for (const Notice& notice : {older, newer}) mMain::DisplayBalloon(notice.title, notice.text, 2, notice.key);
    QCoreApplication::processEvents();
    const QPointer<mainwindow::NoticeWindow> notices = mainwindow::NoticeWindow::shown();
    ASSERT_FALSE(notices.isNull());
    ASSERT_TRUE(QTest::qWaitFor([&] { return notices->isVisible(); }));
    const auto* list = notices->findChild<mainwindow::NoticeList*>();
    ASSERT_NE(list, nullptr);
    QPushButton* newest = list->letGoButton(0);
    QPushButton* next = list->letGoButton(1);
    ASSERT_TRUE(newest != nullptr && next != nullptr);
    notices->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(notices));

    notices->bnClose->setFocus();
    const QWidget* reached[] = {newest, next, notices->bnClose, newest};
    for (const QWidget* expected : reached) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected) << "Tab from Close reaches the commands, the newest first";
    }
    const QImage focused = newest->grab().toImage();
    notices->bnClose->setFocus();
    EXPECT_TRUE(controls::focusMarkShows(focused, newest->grab().toImage())) << "the focus shows on the command";

    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        newest->setFocus();
        QTest::keyClick(newest, key);
        QPointer<QMessageBox> box = notices->findChild<QMessageBox*>();
        ASSERT_FALSE(box.isNull()) << "the key asks the question";
        box->button(QMessageBox::No)->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(notices.isNull()) << "and never closes the window";
        EXPECT_EQ(notices->notices(), (QList<Notice>{newer, older}));
    }

    for (const bool german : {false, true}) {
        SCOPED_TRACE(german ? "German" : "English");
        std::optional<testsupport::ShippedGerman> translation;
        if (german) translation.emplace();
        notices->Relabel();
        QCoreApplication::processEvents();
        EXPECT_EQ(controls::withoutMnemonic(newest->text()), lggLetOwedGo);
        EXPECT_EQ(testsupport::cutTexts(*notices).join(QLatin1Char('\n')), QString());
        EXPECT_TRUE(list->viewport()->rect().contains(newest->geometry())) << "the command stands inside the list";
    }
    notices->Relabel();
    EXPECT_TRUE(boxes->shown.isEmpty());
    EXPECT_TRUE(reports->reports.isEmpty()) << reports->reports.join(QLatin1Char('\n')).toStdString();
}

// Closing the notice window is reading its notices, but a state that lasts is still news: the
// status bar's notice opens the window again, by a click or by Space or Enter once Tab brought
// the focus there, with the notices that stand, and the keys go to its command. A notice of a
// moment was read and stays closed; once no state lasts the status bar's notice opens nothing.
TEST_F(NoTray, TheStatusBarsNoticeOpensTheNoticesThatStandAgain) {
    using Notice = mainwindow::NoticeWindow::Notice;
    withoutDesktopServices();
    Form1& window = load();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const Notice owed = owedNotice(QStringLiteral("gone"));
    session::Notice told;
    told.key = owed.key;
    told.status = lggStatusOwedNotRecorded;
    told.text = owed.text;
    told.title = owed.title;
    emit session::databaseSession().noticeChanged(told);
    mMain::DisplayBalloon(lggQuillaby, QStringLiteral("a moment"), 2);
    QLabel& pane = *window.StatusBar->findPane(0)->label();
    ASSERT_TRUE(pane.isVisible());
    EXPECT_TRUE(pane.focusPolicy() & Qt::TabFocus) << "Tab reaches it while a notice stands";

    const struct {
        const char* how;
        std::function<void()> open;
    } ways[] = {
        {"click", [&] { QTest::mouseClick(&pane, Qt::LeftButton); }},
        {"Space", [&] { pane.setFocus(Qt::TabFocusReason); QTest::keyClick(&pane, Qt::Key_Space); }},
        {"Enter", [&] { pane.setFocus(Qt::TabFocusReason); QTest::keyClick(&pane, Qt::Key_Return); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        QPointer<mainwindow::NoticeWindow> notices = mainwindow::NoticeWindow::shown();
        ASSERT_FALSE(notices.isNull());
        notices->bnClose->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return notices.isNull(); }));
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        way.open();
        notices = mainwindow::NoticeWindow::shown();
        ASSERT_FALSE(notices.isNull()) << "opened again";
        EXPECT_TRUE(QTest::qWaitFor([&] { return notices->isVisible(); }));
        EXPECT_EQ(notices->notices(), QList<Notice>{owed}) << "what stands, not what was read";
        const auto* list = notices->findChild<mainwindow::NoticeList*>();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(notices->focusWidget(), list->letGoButton(0)) << "the keys go to its command";
    }

    emit session::databaseSession().noticeChanged(session::Notice{owed.key, {}, {}, {}});
    EXPECT_EQ(mainwindow::NoticeWindow::shown(), nullptr) << "taken back";
    EXPECT_EQ(pane.focusPolicy(), Qt::NoFocus);
    QTest::mouseClick(&pane, Qt::LeftButton);
    EXPECT_EQ(mainwindow::NoticeWindow::shown(), nullptr) << "nothing stands to be opened";
    EXPECT_TRUE(reports->reports.isEmpty()) << reports->reports.join(QLatin1Char('\n')).toStdString();
}

// The notice window steps aside from the options window and the task editor, whichever of them
// shows first, so that their buttons (the options' OK at their foot, the editor's Save) stay
// in view; on a screen too small to stand clear of them it covers as little as it can.
TEST_F(NoTray, TheNoticeWindowStandsClearOfTheOptionsWindowAndTheEditor) {
    withoutDesktopServices();
    Form1& window = load();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    registry::Scoped<mainwindow::TaskEditorWindows> realEditors{std::make_shared<mainwindow::TaskEditorOpener>()};
    const QRect work = os::services().screens().primary().workArea;
    const struct {
        const char* window;
        std::function<QWidget*()> open;
    } windows[] = {
        {"options", [] {
             auto* options = new Form4(gForm1);
             options->Show();
             return static_cast<QWidget*>(options);
         }},
        {"editor", [] {
             mainwindow::taskEditorWindows().openTaskEditor(0, false, false);
             return Form2::openEditors().isEmpty() ? nullptr : static_cast<QWidget*>(Form2::openEditors().first());
         }},
    };
    for (const auto& w : windows) {
        for (const bool theirsFirst : {true, false}) {
            SCOPED_TRACE(std::string(w.window) + (theirsFirst ? ", shown first" : ", shown after the notice"));
            QPointer<QWidget> theirs;
            if (theirsFirst) theirs = w.open();
            mMain::DisplayBalloon(lggDatabaseBusyTitle, lggDatabaseUpgrading.arg(db.path()), 2);
            const QPointer<mainwindow::NoticeWindow> notices = mainwindow::NoticeWindow::shown();
            ASSERT_FALSE(notices.isNull());
            ASSERT_TRUE(QTest::qWaitFor([&] { return notices->isVisible(); }));
            if (!theirsFirst) theirs = w.open();
            ASSERT_FALSE(theirs.isNull()) << reports->reports.join(QLatin1Char('\n')).toStdString();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(theirs));
            // The screen has no room beside these windows: the notice covers as little of them as
            // it can, and none of their buttons.
            const auto coveredButtons = [&] {
                QStringList covered;
                for (const QAbstractButton* button : theirs->findChildren<QAbstractButton*>())
                    if (button->isVisible() && button->window() == theirs &&
                        QRect(button->mapToGlobal(QPoint(0, 0)), button->size()).intersects(notices->frameGeometry()))
                        covered << button->objectName();
                return covered;
            };
            EXPECT_TRUE(QTest::qWaitFor([&] { return coveredButtons().isEmpty(); })) << coveredButtons().join(QLatin1Char(' ')).toStdString();
            const QRect both = notices->frameGeometry().intersected(theirs->frameGeometry());
            EXPECT_LT(both.width() * both.height(), notices->width() * notices->height() / 4)
                << "the notice at " << notices->frameGeometry().x() << "," << notices->frameGeometry().y() << ", the "
                << w.window << " at " << theirs->frameGeometry().x() << "," << theirs->frameGeometry().y() << " "
                << theirs->frameGeometry().width() << "x" << theirs->frameGeometry().height();
            EXPECT_TRUE(work.contains(notices->frameGeometry()));
            delete notices;
            delete theirs;
        }
    }
    EXPECT_TRUE(reports->reports.isEmpty()) << reports->reports.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace maintest
