#include "app/AccessConnection.h"

#include "core/ErrTrap.h"
#include "runtime/vb/VbError.h"
#include "storage/DatabaseIdentity.h"
#include "storage/StorageState.h"
#include "storage/TaskPasswords.h"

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
        try {
            reopen(false);
        } catch (const vb::VbError&) {
            // The file can no longer be written: go on as with any file that opens read-only.
            reopen(true);
            gDatabaseReadOnly = true;
            return;
        }
        // Full access after a read-only start: what a writable connection does at once.
        storage::NoteWritable();
        storage::ScheduleTaskPasswordMove();
    });
}

}  // namespace dbaccess
