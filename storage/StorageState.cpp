/*
 * Holds the connection's shared globals, which start closed and empty, and the routine that tears
 * them down, database before workspace.
 */
#include "storage/StorageState.h"

#include "core/DataFolder.h"

QString gDatabasePath;
dao::Workspace gWorkspace;
dao::Database gDatabase;
bool gWorkspaceOpen = false;
bool gDatabaseOpen = false;
bool gDatabaseReadOnly = false;
bool gAccessReadOnly = false;
bool gReadOnly = false;
bool gNotConnected = false;
bool gDatabaseDamaged = false;

namespace storage {

QString defaultDatabasePath() { return core::dataFolder() + QLatin1Char('/') + kDefaultDatabaseName; }

void closeConnection() {
    if (gDatabaseOpen) {
        // Cleared before Close: should Close raise, a later call skips it and goes on to the
        // workspace.
        gDatabaseOpen = false;
        gDatabase.Close();
    }
    gDatabase = {};
    if (gWorkspaceOpen) {
        gWorkspaceOpen = false;
        gWorkspace.Close();
    }
    gWorkspace = {};
}

}  // namespace storage
