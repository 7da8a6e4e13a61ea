#pragma once
// The program-wide connection state of the task database: the one workspace and database the
// whole program uses, their open flags, and the read-only and not-connected states.

#include "runtime/dao/Database.h"
#include "runtime/dao/Workspace.h"
#include "runtime/vb/AppFacts.h"

#include <QString>

/// Full path of the task database in use; empty when none was ever chosen.
extern QString gDatabasePath;
/// The engine workspace of the task database and the open database.
extern dao::Workspace gWorkspace;
extern dao::Database gDatabase;
/// gWorkspace and gDatabase are open. Whoever closes either tests its flag first, clears it
/// after closing, and releases the object in any case.
extern bool gWorkspaceOpen;
extern bool gDatabaseOpen;
/// The file could be opened only exclusive and read-only.
extern bool gDatabaseReadOnly;
/// The read-only access mode is in force (login choice, or the default mode without password).
extern bool gAccessReadOnly;
/// gDatabaseReadOnly Or gAccessReadOnly Or a file that cannot be written now (the availability
/// state), recomputed by the main window's switch whenever one of them changes.
extern bool gReadOnly;
/// No usable task database is connected, or the file in use is being replaced.
extern bool gNotConnected;
/// The last connection attempt or completeness test met an unrecognised database format.
extern bool gDatabaseDamaged;

namespace storage {

/// The program's title: the settings store's application name and the data folder's name.
inline const QString& kProgramTitle = vb::kProgramTitle;
/// The file name of the default task database in the data folder.
inline const QString kDefaultDatabaseName = QStringLiteral("reminders.qlby");

/// The default task database: the data folder's "reminders.qlby".
QString defaultDatabasePath();

/// Closes gDatabase and gWorkspace as their flags say, clears the flags, releases both.
void closeConnection();

}  // namespace storage
