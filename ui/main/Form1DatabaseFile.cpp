// The file at the task database's path, looked at each minute, and the connections the
// scheduler tick makes on its own. A connection stays on the file it opened: when another file
// is renamed over it (file sync tools do so, and so does a restore by hand) or it is deleted,
// whatever the program records goes to a file nobody reaches. The connection is let go, and the
// file now at the path is taken into use when it is a task database. Nothing here asks the
// user anything: a tick never waits on a question (an editor with unsaved edits stays open, a
// login that needs its window waits for the user's next look at the main window).

#include "ui/main/Form1.h"

#include "ui/main/OccurrenceRows.h"
#include "ui/main/WindowOpeners.h"
#include "ui/main/mCommonWindows.h"
#include "ui/main/mMainWindow.h"

#include "app/KnownDatabase.h"
#include "app/mMainAccess.h"
#include "app/mMainStart.h"
#include "core/ErrTrap.h"
#include "runtime/vb/Clock.h"
#include "storage/DatabaseAvailability.h"
#include "storage/DatabaseFileWatch.h"
#include "storage/DatabaseIdentity.h"
#include "storage/StorageState.h"
#include "storage/mMainPreferencesReminder.h"
#include "texts/InterfaceTexts.h"

#include <QApplication>
#include <QEvent>
#include <QScopeGuard>
#include <QTabBar>

bool Form1::watchDatabaseFile() {
    // The work below connects another file: a tick nested in it starts no second look.
    if (watchingDatabaseFile_) return true;
    watchingDatabaseFile_ = true;
    const auto done = qScopeGuard([this] { watchingDatabaseFile_ = false; });
    bool changed = false;
    ErrTrap::topLevel("Form1.watchDatabaseFile", {}, [&] {
        if (!databaseFileLost_) {
            if (gNotConnected || storage::CheckDatabaseFile() == storage::DatabaseFileState::Same) return;
            changed = true;
            letGoOfDatabaseFile();
        }
        switch (storage::KindOfFile(gDatabasePath)) {
        case storage::FileKind::TaskDatabase:
            changed = true;
            takeReplacedFileIntoUse();
            return;
        case storage::FileKind::Other:
            storage::availability().note(storage::Availability::Missing, vb::Now());
            return;
        case storage::FileKind::Unreadable:
            return;  // busy or not readable at this moment: the next minute looks again
        }
    });
    return changed;
}

void Form1::letGoOfDatabaseFile() {
    databaseFileLost_ = true;
    lostDatabaseIdentity_ = storage::connectedDatabase().identity;
    mCommon::Disconnect(true);
    mCommon::NotConnected(true);
}

void Form1::takeReplacedFileIntoUse() {
    // A file that was let go knows its database already; a damaged one is still connected.
    const QString before = databaseFileLost_ ? lostDatabaseIdentity_ : storage::connectedDatabase().identity;
    databaseFileLost_ = false;
    gDatabaseDamaged = false;
    // Not usable after all (damaged, or gone again): looked at again next minute. The state of
    // the file before stays until the connection succeeds (a damaged file is told once, not
    // again at every try).
    if (!connectFromTick()) {
        databaseFileLost_ = true;
        lostDatabaseIdentity_ = before;
        if (gDatabaseDamaged) storage::availability().note(storage::Availability::Damaged, vb::Now());
    } else if (!connectionWaits_ && storage::connectedDatabase().identity != before) {
        showNotice(storage::NoticeKey::databaseFile(), lggStatusDatabaseReplaced, lggDatabaseReplaced.arg(gDatabasePath));
    }
    UpdateTabs(TabControl1->currentIndex());
}

void Form1::forgetDatabaseBefore() {
    if (loginWaits_) {
        loginWaits_ = false;
        qApp->removeEventFilter(this);
    }
    databaseFileLost_ = false;
    lostDatabaseIdentity_.clear();
    mainwindow::ForgetLeftOutRows();  // its row IDs name other rows in another file
    takeBackNotice(storage::NoticeKey::databaseFile());
    takeBackNotice(storage::NoticeKey::login());
}

void Form1::waitForDatabase() {
    keepWaitingForDatabase();
    // Nothing at all is recorded until it is connected: the user is told at once.
    storage::availability().tellNow();
}

void Form1::keepWaitingForDatabase() {
    connectionWaits_ = true;
    mCommon::NotConnected(true);
    // The tick tries the connection, whether or not a fill ever started it.
    tmrCheck.start();
}

bool Form1::connectFromTick() {
    // Connected as at a start: nothing is made and nothing is asked.
    if (!mMain::ConnectDatabase(true)) {
        mCommon::NotConnected(true);
        if (storage::availability().state() != storage::Availability::Busy) return false;
        waitForDatabase();
        return true;
    }
    connectionWaits_ = false;
    storage::availability().noteAvailable();
    loginFromTick();
    return true;
}

void Form1::connectWaitingDatabase(vb::VbDate now) {
    // Another database chosen in the options meanwhile ends the wait.
    if (gDatabaseOpen && !gNotConnected) {
        connectionWaits_ = false;
        return;
    }
    if (!storage::availability().mayTryAt(now)) return;
    ErrTrap::topLevel("Form1.connectWaitingDatabase", {}, [&] {
        gDatabaseDamaged = false;  // found again by this try
        if (connectFromTick()) return;  // connected, or still held: tried again in a few seconds
        // The database of the last run, still not there or not readable: looked at again.
        if (const std::optional<storage::Availability> wait = mMain::KnownDatabaseWait()) {
            storage::availability().note(*wait, now);
            return;
        }
        // Anything but a busy file is told as at a start: the options' database page.
        connectionWaits_ = false;
        mainwindow::databaseChoice().askForDatabase(gDatabaseDamaged);
    });
}

void Form1::loginFromTick() {
    if (mMain::LoginNeedsPassword()) {
        // The user's next key or click in the main window opens the login window.
        loginWaits_ = true;
        qApp->installEventFilter(this);
        showNotice(storage::NoticeKey::login(), lggStatusLoginWaits, lggDatabaseLoginWaits.arg(gDatabasePath));
        return;
    }
    loginAndShow();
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
