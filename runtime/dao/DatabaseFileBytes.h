#pragma once
// The one place where the program reads an existing database file's bytes itself, and it does
// so through the descriptor of the SQLite connection that has the file open, never through one
// of its own. POSIX record locks belong to the process and the file: closing any descriptor of
// the file lets go of every lock the process holds on it, whichever connection took it, and
// another program could then commit while this one believes it holds the file (a copy that
// misses that commit takes the file's place, or two writers each write their pages). SQLite
// keeps its own descriptors open until its locks are gone. Outside SQLite, files are opened
// only where scripts/raw-opens.allowed names the place: new files no connection can have
// open yet, and files that are no databases.

#include <QString>

struct sqlite3;

namespace dao::detail {

/// False when the main file of `db` could be read and does not begin with SQLite's header (an
/// empty file included): SQLite takes a file of a few bytes for an empty database, and the
/// first write would turn it into one. Looked at before anything else runs on the connection.
bool beginsWithDatabaseHeader(sqlite3* db);

/// Copies the main file of `db`, byte for byte, into a new 0600 file at `target` (58 when
/// anything stands there), synced before it is closed; the copy is removed again when that
/// fails. Tells FileStep::CopyWritten once the bytes are written. Raises 3219 unless a write
/// transaction of `db` keeps other writers out meanwhile; it must have written nothing, or the
/// copy holds what it wrote.
void copyOpenFile(sqlite3* db, const QString& target);

}  // namespace dao::detail
