// The window's side of the database session (app/DatabaseSession.h): what the session tells is
// shown here (the lists' changes, the notices, a database let go or asked for), and the login of
// a database the session connected on its own is given here: at once, or, when it asks for a
// password, at the user's next look at the main window (a tick never waits on a question).

#include "ui/main/Form1.h"

#include "ui/main/OccurrenceRows.h"
#include "ui/main/WindowOpeners.h"
#include "ui/main/mCommonWindows.h"
#include "ui/main/mMainWindow.h"

#include "app/DatabaseSession.h"
#include "app/mMainAccess.h"
#include "core/ErrTrap.h"
#include "runtime/controls/ReportList.h"
#include "storage/DatabaseAvailability.h"
#include "storage/StorageState.h"
#include "storage/mMainPreferencesReminder.h"
#include "texts/InterfaceTexts.h"

#include <QApplication>
#include <QEvent>
#include <QTabBar>

void Form1::connectSession() {
    session::DatabaseSession* s = &session_;
    connect(s, &session::DatabaseSession::listsChanged, this, &Form1::applyListChanges);
    connect(s, &session::DatabaseSession::rowsToShow, this, &Form1::showDueRowsAgain);
    connect(s, &session::DatabaseSession::listsToRebuild, this, &Form1::rebuildLists);
    connect(s, &session::DatabaseSession::noticeChanged, this, &Form1::showSessionNotice);
    connect(s, &session::DatabaseSession::commandRefused, this, &Form1::refuseCommand);
    connect(s, &session::DatabaseSession::writableChanged, this, &Form1::writableChanged);
    connect(s, &session::DatabaseSession::loginWanted, this, &Form1::loginFromTick);
    connect(s, &session::DatabaseSession::connectionLost, this, &Form1::databaseConnectionLost);
    connect(s, &session::DatabaseSession::databaseWanted, this,
            [](bool damaged) { mainwindow::databaseChoice().askForDatabase(damaged); });
}

bool Form1::watchDatabaseFile() { return session_.watchDatabaseFile(); }

void Form1::applyListChanges(const scheduler::ListChanges& changes) {
    ErrTrap::topLevel("Form1.tmrCheck_Timer", {}, [&] {
        for (const scheduler::ListChanges::Change& change : changes.changes()) {
            switch (change.kind) {
            case scheduler::ListChanges::Change::AddRow: RunShowAndLog(change.row, change.log); break;
            case scheduler::ListChanges::Change::SetNext:
                setNextOccurrence(change.taskId, change.text, change.date);
                break;
            case scheduler::ListChanges::Change::RemoveRows: removeTaskRows(change.list, change.taskId); break;
            }
        }
        for (const scheduler::TaskList which :
             {scheduler::TaskList::Show, scheduler::TaskList::Once, scheduler::TaskList::Regular, scheduler::TaskList::Log})
            if (changes.populates(which)) Populate(which);
    });
}

void Form1::showDueRowsAgain(const QList<scheduler::OccurrenceRow>& rows) {
    if (fillBlocked()) return;
    ErrTrap::topLevel("Form1.tmrCheck_Timer", {}, [&] {
        for (const scheduler::OccurrenceRow& row : rows) RunShowAndLog(row, false);
        Populate(scheduler::TaskList::Show);
    });
}

void Form1::rebuildLists(bool remindersAnew) {
    if (remindersAnew) {
        FillAll2();
        return;
    }
    // What a catch-up recorded: the lists read again, the reminders as they are, as reads that
    // waited: once one meets the file held, the others wait without a try of their own.
    ErrTrap::topLevel("Form1.tmrCheck_Timer", {}, [&] {
        readsWaiting_.dueList = readsWaiting_.taskLists = readsWaiting_.history = true;
        readWhatWaited();
    });
}

void Form1::showSessionNotice(const session::Notice& notice) {
    if (notice.status.isEmpty()) {
        takeBackNotice(notice.key);
        return;
    }
    if (!notice.desktopMessage) {
        // The refusal of the user's command says it at once: the status bar keeps the state, and
        // the notice window lets go of what it said of the state before.
        mMain::TakeBackNotice(notice.key);
        if (StatusBar->findPane(0) == nullptr) return;
        fillNoticePane(notice.status, notice.text, 0);
        noticeInStatusBar_ = notice.key;
        return;
    }
    showNotice(notice.key, notice.status, notice.text, notice.title);
}

void Form1::databaseConnectionLost(bool letGo) {
    ErrTrap::topLevel("Form1.watchDatabaseFile", {}, [&] {
        if (letGo) mCommon::Disconnect(true);
        mCommon::NotConnected(true);
        // A connection that the ticks wait for is tried by them, whether or not a fill ever
        // started them.
        if (session_.waitsForConnection()) tmrCheck.start();
        UpdateTabs(TabControl1->currentIndex());
    });
}

void Form1::forgetDatabaseBefore() {
    if (loginWaits_) {
        loginWaits_ = false;
        qApp->removeEventFilter(this);
    }
    session_.forgetDatabaseBefore();
    mainwindow::ForgetLeftOutRows();  // its row IDs name other rows in another file
    takeBackNotice(storage::NoticeKey::databaseFile());
    takeBackNotice(storage::NoticeKey::login());
}

void Form1::waitForDatabase() {
    keepWaitingForDatabase();
    // Nothing at all is recorded until it is connected: the user is told at once.
    session_.waitForDatabase();
}

void Form1::keepWaitingForDatabase() {
    session_.keepWaitingForDatabase();
    mCommon::NotConnected(true);
    // The tick tries the connection, whether or not a fill ever started it.
    tmrCheck.start();
}

void Form1::loginFromTick() {
    ErrTrap::topLevel("Form1.connectWaitingDatabase", {}, [&] {
        if (mMain::LoginNeedsPassword()) {
            // The user's next key or click in the main window opens the login window.
            loginWaits_ = true;
            qApp->installEventFilter(this);
            showNotice(storage::NoticeKey::login(), lggStatusLoginWaits, lggDatabaseLoginWaits.arg(gDatabasePath));
            return;
        }
        loginAndShow();
    });
    UpdateTabs(TabControl1->currentIndex());
}

void Form1::loginAndShow() {
    loginWaits_ = false;
    qApp->removeEventFilter(this);
    bool loggedIn = false;
    // Another program that took the file since the tick opened it (its write lock) is waited
    // for again, as before the connection.
    if (storage::takenSinceOpened([&] {
            loggedIn = mainwindow::accessWindows().login();
            if (loggedIn) mMain::IniPreferencesReminder();
        })) {
        keepWaitingForDatabase();
        return;
    }
    if (loggedIn) {
        showConnectedLists();
    } else {
        mCommon::Disconnect();
        mCommon::NotConnected(true);
    }
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (!loginWaits_ || (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::KeyPress))
        return QMainWindow::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != this) return QMainWindow::eventFilter(watched, event);
    takeWaitingLogin();
    return true;  // the key or click opened the login: it does nothing else
}

void Form1::takeWaitingLogin() {
    if (!loginWaits_) return;
    ErrTrap::topLevel("Form1.takeWaitingLogin", {}, [&] {
        takeBackNotice(storage::NoticeKey::login());
        loginAndShow();
        UpdateTabs(TabControl1->currentIndex());
    });
}
