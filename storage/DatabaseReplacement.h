#pragma once
// Making a new, empty task database at a path the user chose, also where a file exists
// already: the file there is replaced only by a complete new database, never deleted first.

#include <QString>

namespace storage {

/// The extension of the task database files.
inline const QString kDatabaseExtension = QStringLiteral(".qlby");

/// `path` with ".qlby" appended when its file name does not end with it (letter case counts,
/// so "tasks.QLBY" becomes "tasks.QLBY.qlby"); the folders of the path are never changed.
QString WithDatabaseExtension(const QString& path);

/// The hidden name under which the new database for `target` is made, in the same folder.
QString CreationTempName(const QString& target);

/// Makes a new task database (schema and default rows) under a temporary name in the folder
/// of `target`, closes it, and renames it over `target` in one atomic step; until that step
/// `target` stays exactly as it was. A `target` that exists must be a regular file: anything
/// else (a folder, a link) is refused with error 75 before anything is made. Answers False
/// when the database could not be made for one of the three classes of failure (the creation
/// has shown its message) or its folder is missing; raises any other failure, in both cases
/// leaving no temporary file behind. The connection is closed when it returns.
bool CreateDatabaseInPlaceOf(const QString& target);

}  // namespace storage
