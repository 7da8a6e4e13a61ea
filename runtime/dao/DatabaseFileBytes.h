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

}  // namespace dao::detail
