#pragma once
// Whether the file at the task database's path is still the file the connection has open.
// File sync tools, and a restore from a backup by hand, replace the file by renaming another
// one over it; a connection stays on the file it opened, so the program checks the path (each
// minute) and takes the new file into use, or says that there is none.

#include <QString>

namespace storage {

enum class DatabaseFileState {
    Same,      ///< the path holds the file connected (or nothing is connected)
    Replaced,  ///< another file is at the path now
    Gone,      ///< nothing is at the path
};

/// Notes the file at gDatabasePath as the one the connection just opened.
void NoteDatabaseFile();

/// What the path holds now, compared with the file noted at the last connection.
DatabaseFileState CheckDatabaseFile();

enum class FileKind {
    TaskDatabase,
    Other,        ///< no database, or one without the tables of a task database
    Unreadable,   ///< cannot be opened now (busy, no permission): look again later
};

/// What the file at `path` is, as a connection that cannot write sees it (opened and closed
/// again; nothing is written).
FileKind KindOfFile(const QString& path);

}  // namespace storage
