// The database session's connection: the file at the task database's path, looked at each
// minute, and the connections the ticks make on their own. A connection stays on the file it
// opened: when another file is renamed over it (file sync tools do so, and so does a restore by
// hand) or it is deleted, whatever the program records goes to a file nobody reaches. The
// connection is let go, and the file now at the path is taken into use when it is a task
// database. Nothing here asks the user anything: a tick never waits on a question (an editor
// with unsaved edits stays open, a login that needs its window waits for the user's next look
// at the main window).

#include "app/DatabaseSession.h"

#include "app/DatabaseAtPath.h"
#include "app/KnownDatabase.h"
#include "app/mMainStart.h"
#include "core/ErrTrap.h"
#include "runtime/vb/Clock.h"
#include "storage/DatabaseFileWatch.h"
#include "storage/DatabaseIdentity.h"
#include "storage/StorageState.h"
#include "texts/InterfaceTexts.h"

#include <QScopeGuard>

namespace session {

bool DatabaseSession::watchDatabaseFile() {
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

void DatabaseSession::letGoOfDatabaseFile() {
    databaseFileLost_ = true;
    lostDatabaseIdentity_ = storage::connectedDatabase().identity;
    // What showed the file goes first (an editor may still read its rows), then the connection.
    emit connectionLost(true);
    storage::closeConnection();
    gNotConnected = true;
}

void DatabaseSession::takeReplacedFileIntoUse() {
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
    } else if (!connectionWaits_) {
        tellOfDatabaseAtPath(before);
    }
}

void DatabaseSession::tellOfDatabaseAtPath(const QString& before) {
    const DatabaseAtPath atPath = CompareDatabaseAtPath(storage::connectedDatabase(), before, ownDatabaseIdentity_);
    if (atPath == DatabaseAtPath::Same) return;
    if (atPath == DatabaseAtPath::OwnBack) {
        // What was said of the file at the path is no longer true.
        ownDatabaseIdentity_.clear();
        tellOf(storage::NoticeKey::databaseFile(), {}, {});
        return;
    }
    if (ownDatabaseIdentity_.isEmpty()) ownDatabaseIdentity_ = before;
    const bool copy = atPath == DatabaseAtPath::Copy;
    tellOf(storage::NoticeKey::databaseFile(), copy ? lggStatusDatabaseReplaced : lggStatusDatabaseDifferent,
           (copy ? lggDatabaseReplaced : lggDatabaseDifferent).arg(gDatabasePath));
}

void DatabaseSession::forgetDatabaseBefore() {
    databaseFileLost_ = false;
    lostDatabaseIdentity_.clear();
    ownDatabaseIdentity_.clear();
    minutesOfWait_ = false;
}

void DatabaseSession::waitForDatabase() {
    keepWaitingForDatabase();
    // Nothing at all is recorded until it is connected: the user is told at once.
    storage::availability().tellNow();
}

void DatabaseSession::keepWaitingForDatabase() {
    connectionWaits_ = true;
    gNotConnected = true;
    // Its minutes begin now, owed to it until it is connected (unless a wait began them).
    if (minutesOfWait_) return;
    minutesOfWait_ = true;
    beginMinutes();
}

bool DatabaseSession::connectFromTick() {
    // Connected as at a start: nothing is made and nothing is asked.
    if (!mMain::ConnectDatabase(true)) {
        gNotConnected = true;
        const bool busy = storage::availability().state() == storage::Availability::Busy;
        if (busy) keepWaitingForDatabase();
        emit connectionLost(false);
        if (!busy) return false;
        // Nothing at all is recorded until it is connected: the user is told at once.
        storage::availability().tellNow();
        return true;
    }
    connectionWaits_ = false;
    storage::availability().noteAvailable();
    emit loginWanted();
    return true;
}

void DatabaseSession::connectWaitingDatabase(vb::VbDate now) {
    // Another database chosen in the options meanwhile ends the wait.
    if (gDatabaseOpen && !gNotConnected) {
        connectionWaits_ = false;
        return;
    }
    if (!retryConnectionNow_ && !storage::availability().mayTryAt(now)) return;
    retryConnectionNow_ = false;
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
        emit databaseWanted(gDatabaseDamaged);
    });
}

}  // namespace session
