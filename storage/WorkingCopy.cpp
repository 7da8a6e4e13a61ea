/*
 * Switches gDatabase between the file and a copy of it in memory. StartWorkingOnCopy puts the copy
 * in place, WriteBackCopy applies its noted changes to the file and switches back, and
 * DropWorkingCopy lets it go. They share the one Copy that copy() holds, which has to change
 * together with gDatabase and gDatabaseReadOnly.
 */
#include "storage/WorkingCopy.h"

#include "runtime/dao/Database.h"
#include "runtime/vb/VbError.h"
#include "storage/DatabaseAvailability.h"
#include "storage/DatabaseIdentity.h"
#include "storage/StorageState.h"
#include "storage/TaskPasswords.h"
#include "storage/WriteAccess.h"
#include "storage/mAccessUpgrade.h"

namespace storage {

namespace {

/// The copy in use, and the file it stands in for.
struct Copy {
    dao::Database database;
    QString path;
};

Copy& copy() {
    static Copy current;
    return current;
}

void closeQuietly(dao::Database& database) {
    try {
        database.Close();
    } catch (const vb::VbError&) {
    }
    database = {};
}

}  // namespace

bool WorkingOnCopy() {
    const Copy& current = copy();
    // The connection and the path must both match, so a copy left from an earlier database does
    // not count.
    return gDatabaseOpen && !current.database.isNothing() && current.database.isOpen() &&
           gDatabase.connection() == current.database.connection() && current.path == gDatabasePath;
}

void StartWorkingOnCopy() {
    if (WorkingOnCopy()) return;
    // Comes before any change of state: if it raises, the file's connection is still in use.
    dao::Database made = gWorkspace.OpenMemoryCopy(gDatabase);
    dao::Database file = gDatabase;
    gDatabase = made;
    closeQuietly(file);
    copy() = {made, gDatabasePath};
    gDatabaseReadOnly = true;
}

WriteBack WriteBackCopy() {
    if (!WorkingOnCopy() || !LooksWritable(gDatabasePath)) return WriteBack::NotYet;
    dao::Database file;
    qint64 leftOut = 0;
    try {
        file = gWorkspace.OpenDatabase(gDatabasePath, false, false);
        leftOut = file.ApplyChanges(copy().database.NotedChanges());
    } catch (const vb::VbError& error) {
        if (!file.isNothing()) closeQuietly(file);
        const bool writable = true;
        // Only errors that mean the file is unavailable lead to another try later; others go on to
        // the caller, with the copy still in place.
        if (!unavailabilityOf(error.number(), writable)) throw;
        return WriteBack::NotYet;
    }
    gDatabase = file;
    closeQuietly(copy().database);
    copy() = {};
    // Cleared before the steps below, because the scheduled password move is skipped on a
    // read-only database.
    gDatabaseReadOnly = false;
    // What a writable connection does at once: the layout, the identity, the passwords.
    mAccess::RunUpgradeSteps();
    NoteWritable();
    ScheduleTaskPasswordMove();
    return leftOut > 0 ? WriteBack::DoneWithChangesLeftOut : WriteBack::Done;
}

void DropWorkingCopy() {
    Copy& current = copy();
    if (current.database.isNothing()) return;
    // Another database that has become current meanwhile stays connected.
    if (gDatabase.connection() == current.database.connection()) gDatabase = {};
    closeQuietly(current.database);
    current = {};
}

}  // namespace storage
