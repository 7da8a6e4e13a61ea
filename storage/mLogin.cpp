#include "storage/mLogin.h"

#include "core/ErrTrap.h"
#include "runtime/dao/DBEngine.h"
#include "runtime/dao/DaoErrors.h"
#include "runtime/os/UserInput.h"
#include "runtime/vb/Clock.h"
#include "storage/BackgroundUpgrade.h"
#include "storage/DatabaseAvailability.h"
#include "storage/DatabaseFileWatch.h"
#include "storage/DatabaseIdentity.h"
#include "storage/ErrorClass.h"
#include "storage/StorageFiles.h"
#include "storage/StorageMessages.h"
#include "storage/StorageState.h"
#include "storage/TaskPasswords.h"
#include "storage/TaskSchema.h"
#include "storage/UserMessages.h"
#include "storage/mAccessCreate.h"
#include "storage/mAccessUpgrade.h"
#include "texts/InterfaceTexts.h"

#include <optional>

namespace mLogin {

namespace {

constexpr qint16 kNotCreated = -1;
constexpr qint16 kCreated = 1;
constexpr qint32 kLocksPerFile = 200000;
constexpr qint32 kBufferKilobytes = 15360;

/// The creation procedure left the new file open in gWorkspace: open it again, shared.
void reopenCreatedFile() {
    if (gDatabaseOpen) {
        gDatabaseOpen = false;
        gDatabase.Close();
    }
    gDatabase = {};
    gDatabase = gWorkspace.OpenDatabase(gDatabasePath, false, false);
    gDatabaseOpen = true;
}

enum class Layout { TaskDatabase, Foreign, Unknown };

/// The file's layout as a connection that cannot write sees it: nothing touches a file before
/// it is known to be a task database. Unknown when that connection cannot open the file (a
/// journal left by a crash, which only a writable connection can roll back).
Layout layoutSeenReadOnly() {
    try {
        dao::Database probe = gWorkspace.OpenDatabase(gDatabasePath, false, true);
        const bool known = storage::schema::hasTaskDatabaseLayout(probe);
        probe.Close();
        return known ? Layout::TaskDatabase : Layout::Foreign;
    } catch (const vb::VbError& error) {
        if (error.number() == dao::err::kUnrecognizedFormat) throw;
        return Layout::Unknown;
    }
}

[[noreturn]] void refuseForeignFile() {
    dao::raise(dao::err::kUnrecognizedFormat,
               QStringLiteral("the file has not the tables of a task database: %1").arg(gDatabasePath));
}

/// True when the error says that another program holds the file: a wait, never a reason to
/// open the file read-only instead.
bool isBusy(const vb::VbError& error) {
    return storage::unavailabilityOf(error.number(), true) == storage::Availability::Busy;
}

/// Shared and writable when possible; a file that cannot be written is opened read-only (what
/// comes due is then owed to it, storage/OwedFacts.h), and shared as well: a read-only
/// connection that held the file exclusively would keep every other program (another copy
/// that can write it) from writing for as long as it runs. A file that another program holds
/// raises its busy error.
void openExistingFile() {
    gWorkspace = dao::DBEngine::CreateWorkspace(QString(), QStringLiteral("admin"), QString(),
                                                dao::dbUseJet);
    gWorkspaceOpen = true;
    const Layout layout = layoutSeenReadOnly();
    if (layout == Layout::Foreign) refuseForeignFile();
    bool writable = false;
    try {
        gDatabase = gWorkspace.OpenDatabase(gDatabasePath, false, false);
        writable = true;
    } catch (const vb::VbError& error) {
        if (isBusy(error)) throw;
        // Any other failure of the writable open means: the file cannot be written now.
    }
    gDatabaseReadOnly = false;
    if (!writable) {
        gDatabase = gWorkspace.OpenDatabase(gDatabasePath, false, true);
        gDatabaseReadOnly = true;
    }
    gDatabaseOpen = true;
    if (layout == Layout::Unknown && !storage::schema::hasTaskDatabaseLayout(gDatabase)) refuseForeignFile();
}

/// True while the upgrade of the connected file runs on a connection of its own, started here
/// when it takes long; the failure of one that ended is raised as the connection's own.
bool upgradesInTheBackground() {
    storage::BackgroundUpgrade& upgrade = storage::backgroundUpgrade();
    if (upgrade.runsFor(gDatabasePath)) return true;
    if (const std::optional<storage::BackgroundUpgrade::Outcome> ended = upgrade.takeOutcome(gDatabasePath)) {
        mAccess::ReportUpgradeSkips(ended->creationTimeMissing);
        if (ended->failure) throw *ended->failure;
        return false;
    }
    if (!mAccess::UpgradeTakesLong()) return false;
    // Started now, or waiting for the upgrade of another file to end: waited for either way.
    upgrade.start(gDatabasePath);
    return true;
}

}  // namespace

/// Brings a writable file's layout up to date. A file that turns out not to be writable after
/// all (a full disk: the open itself needs no room) is opened read-only (and shared) instead,
/// as one that cannot be written (what comes due is then owed to it).
void UpgradeWritableConnection(bool inBackground) {
    try {
        // Waited for as a file that another program holds, until it has ended.
        if (inBackground && upgradesInTheBackground())
            dao::raise(dao::err::kLocked, QStringLiteral("%1 is being brought up to date").arg(gDatabasePath));
        mAccess::RunUpgradeSteps();
    } catch (const vb::VbError& error) {
        if (storage::unavailabilityOf(error.number(), true) != storage::Availability::NotWritable) throw;
        gDatabaseOpen = false;
        gDatabase.Close();
        gDatabase = gWorkspace.OpenDatabase(gDatabasePath, false, true);
        gDatabaseOpen = true;
        gDatabaseReadOnly = true;
    }
}

bool LoginCnn(bool FromStart) {
    return ErrTrap::passOn("mLogin.LoginCnn(FromStart)", ErrTrap::args(FromStart), [&] {
        // A folder is neither a database to open nor a place to create one. At start the
        // options window names it; later the caller's user is told here.
        if (storage::files::folderExists(gDatabasePath)) {
            if (!FromStart)
                storage::userMessages().showMessage(storage::UnusableDatabaseMessage(gDatabasePath, false),
                                                    storage::UserMessages::Icon::Exclamation);
            return false;
        }
        // The file is being brought up to date on a connection of its own, or waits for its
        // turn: nothing here opens it meanwhile (a descriptor of it closed in this process lets
        // go of that connection's locks), and the caller waits for it as for a busy file.
        if (storage::backgroundUpgrade().runsFor(gDatabasePath) || storage::backgroundUpgrade().waitsFor(gDatabasePath)) {
            storage::availability().note(storage::Availability::Busy, vb::Now());
            return false;
        }
        const qint16 created = mAccess::CreateDB(gDatabasePath, FromStart);
        if (created == kNotCreated) return false;
        try {
            // Set before the file opens: the buffer size applies to connections opened after
            // it, and this connection reads and sorts the whole history for the lists.
            dao::DBEngine::SetOption(dao::dbMaxLocksPerFile, kLocksPerFile);
            dao::DBEngine::SetOption(dao::dbMaxBufferSize, kBufferKilobytes);
            if (created == kCreated) {
                reopenCreatedFile();
            } else {
                openExistingFile();
            }
            if (!gDatabaseReadOnly) UpgradeWritableConnection(true);
            storage::NoteConnected();
            storage::NoteDatabaseFile();
            // The secret store may keep the user waiting (a keyring to unlock): the passwords
            // move when that cannot hold back the first reminders.
            if (!gDatabaseReadOnly) storage::ScheduleTaskPasswordMove();
            storage::availability().noteAvailable();
        } catch (const vb::VbError& error) {
            // Another program holds the file: nothing stays open, and the program waits for it.
            if (isBusy(error)) {
                storage::closeConnection();
                storage::availability().note(storage::Availability::Busy, vb::Now());
                return false;
            }
            const qint32 number = error.number();
            switch (storage::classifyError(number)) {
            case storage::ErrorClass::UnrecognisedFormat:
            case storage::ErrorClass::Damaged:
                // Found by the upgrade of a file that opened: nothing of it stays open.
                storage::closeConnection();
                gDatabaseDamaged = true;
                return false;
            case storage::ErrorClass::Busy:
            case storage::ErrorClass::NotWritable:
            case storage::ErrorClass::FileAccessDenied:
                // At start the options window that follows names the file and what to do.
                if (!FromStart) storage::showClassifiedMessage(number, lggModMainMess1);
                return false;
            case storage::ErrorClass::DiskSpace:
                // The user's own command is told at once; a connection from a tick or the start
                // leaves it to the availability notice, where no box waits for the user.
                if (os::handlingUserInput()) storage::showClassifiedMessage(number, lggModMainMess1);
                else storage::availability().note(storage::Availability::NotWritable, vb::Now());
                return false;
            case storage::ErrorClass::Other:
                break;
            }
            throw;
        }
        return true;
    });
}

}  // namespace mLogin
