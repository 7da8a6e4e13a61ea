#include "app/AccessConnection.h"

#include "core/ErrTrap.h"
#include "runtime/vb/VbError.h"
#include "storage/DatabaseIdentity.h"
#include "storage/StorageState.h"
#include "storage/TaskPasswords.h"
#include "storage/mLogin.h"

namespace dbaccess {

namespace {

constexpr qint32 kObjectInvalid = 3420;

void reopen(bool readOnly) {
    gDatabaseOpen = false;
    gDatabase.Close();
    gDatabase = {};
    gDatabase = gWorkspace.OpenDatabase(gDatabasePath, false, readOnly);
    gDatabaseOpen = true;
}

/// Opens the read-only connection read-write and brings the file's layout up to date; a file
/// that cannot be written is opened read-only again and marked as one that opens only read-only.
void reopenWritable() {
    try {
        reopen(false);
    } catch (const vb::VbError&) {
        // The file can no longer be written: go on as with any file that opens read-only.
        reopen(true);
        gDatabaseReadOnly = true;
        return;
    }
    gDatabaseReadOnly = false;
    // Nothing is written into a file of an older layout before it has the current one, as at a
    // start. Until that succeeds the file stays one that opens only read-only, so that the next
    // try runs the upgrade again.
    try {
        mLogin::UpgradeWritableConnection();
    } catch (const vb::VbError&) {
        reopen(true);
        gDatabaseReadOnly = true;
        throw;
    }
    if (gDatabaseReadOnly) return;
    // Full access after a read-only start: what a writable connection does at once.
    storage::NoteWritable();
    storage::ScheduleTaskPasswordMove();
}

}  // namespace

void ConnectForAccess(bool readOnly) {
    ErrTrap::passOn("access.ConnectForAccess(readOnly)", ErrTrap::args(readOnly), [&] {
        if (!gDatabaseOpen || gDatabase.isNothing()) vb::Raise(kObjectInvalid);
        const bool writable = gDatabase.Updatable();
        if (readOnly) {
            if (writable) reopen(true);
            return;
        }
        if (writable || gDatabaseReadOnly) return;
        reopenWritable();
    });
}

bool ConnectWritableAgain() {
    return ErrTrap::passOn("access.ConnectWritableAgain", {}, [&] {
        if (!gDatabaseOpen || gDatabase.isNothing()) vb::Raise(kObjectInvalid);
        if (gAccessReadOnly) return false;
        if (!gDatabase.Updatable()) reopenWritable();
        return !gDatabaseReadOnly;
    });
}

}  // namespace dbaccess
