/*
 * Empties the task tables on the user's command, then compacts the file and connects again.
 * ClearAndCompactDB leads the sequence: it asks first, takes the secrets' keys while the rows
 * still name them, and lets ClearDB delete the rows in one transaction through DeleteCD. Only
 * after that are the secrets forgotten and the windows emptied.
 */
#include "storage/mAccessClear.h"

#include "core/ErrTrap.h"
#include "runtime/dao/TransactionGuard.h"
#include "storage/ClearCommandHost.h"
#include "storage/StorageState.h"
#include "storage/TaskPasswords.h"
#include "storage/UserMessages.h"
#include "storage/mAccessCompact.h"
#include "storage/mLogin.h"
#include "texts/InterfaceTexts.h"

namespace mAccess {

void ClearAndCompactDB() {
    ErrTrap::passOn("mAccess.ClearAndCompactDB", {}, [] {
        storage::UserMessages& messages = storage::userMessages();
        storage::ClearCommandHost& host = storage::clearCommandHost();
        // In the read-only access mode, and on a file that opens only read-only, nothing writes
        // the database, whichever way the command was reached.
        if (gAccessReadOnly || gDatabaseReadOnly) return;
        // The silent implementation answers No, so nothing is cleared unless a real one is
        // installed.
        if (!messages.askYesNo(lggModClearMess1)) return;
        host.closeTaskEditors();
        host.NotConnected(true);
        // The cleared database's secrets go with its rows, once they are gone.
        const QStringList secrets = storage::ownPasswordKeys(gDatabase);
        if (!ClearDB()) return;
        storage::forgetPasswordKeys(secrets);
        host.emptyLists();
        host.closePopups();
        host.unloadReminderWindows();
        messages.showMessage(lggModClearMess2, storage::UserMessages::Icon::Information);
        // The program's own connection is let go before the file is compacted, and LoginCnn
        // connects again afterwards.
        storage::closeConnection();
        CompactDB(gDatabasePath, false, false);
        if (mLogin::LoginCnn(false)) {
            host.NotConnected(false);
            host.updateSelectedTab();
        } else {
            // Without a connection the main window is not kept open.
            host.unloadMainWindow();
        }
    });
}

bool ClearDB() {
    return ErrTrap::passOn("mAccess.ClearDB", {}, [] {
        dao::TransactionGuard transaction(gWorkspace);
        DeleteCD();
        // Reached only when all three deletes have run; an exception from one of them skips the
        // commit.
        transaction.commit();
        return true;
    });
}

void DeleteCD() {
    ErrTrap::passOn("mAccess.DeleteCD", {}, [] {
        // Restores the default pointer even when a delete raises.
        storage::BusyPointer hourglass;
        gDatabase.Execute(QStringLiteral("DELETE FROM Tasks"));
        gDatabase.Execute(QStringLiteral("DELETE FROM TasksLog"));
        gDatabase.Execute(QStringLiteral("DELETE FROM TasksShow"));
    });
}

}  // namespace mAccess
