#include "storage/StorageState.h"

#include "runtime/os/Services.h"
#include "runtime/os/SpecialFolders.h"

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

QString dataFolder() { return os::services().specialFolders().documents() + QLatin1Char('/') + kProgramTitle; }

QString defaultDatabasePath() { return dataFolder() + QLatin1Char('/') + kDefaultDatabaseName; }

void closeConnection() {
    if (gDatabaseOpen) {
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
