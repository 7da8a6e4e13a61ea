#pragma once
// The identity of a task database: a random name kept inside the file (table DatabaseIdentity,
// one row), so that it stays the same when the file is moved or renamed and differs between two
// databases that hold the same task IDs. The secret store keys task passwords by it, and windows
// that hold rows of a database compare it before they write (storage/DatabaseBinding.h).
//
// A file gets its identity at its first writable connection; a file only ever opened read-only
// has none, and is then known by its path alone.

#include "runtime/dao/Database.h"

#include <QString>

namespace storage {

/// The identity stored in `database`; empty when the file has none yet. Reads only.
QString ReadDatabaseIdentity(const dao::Database& database);

/// The identity of `database`, created first when the file has none (a writable connection).
/// Two programs creating it at once end with the same one. Raises the engine's error when the
/// file cannot be written.
QString EnsureDatabaseIdentity(const dao::Database& database);

/// The task database connected now (gDatabase): its identity, its path, and the number of the
/// connection, which grows with every connection made during the run.
struct ConnectedDatabase {
    QString identity;
    QString path;
    quint64 connection = 0;
};

/// Records the connection just made to gDatabasePath: gives a writable file its identity (a
/// file that cannot be written now keeps none until a later write needs one) and counts the
/// connection.
void NoteConnected();

/// The database connected now (as the last connection found it); empty while gDatabase is not
/// open.
ConnectedDatabase connectedDatabase();

}  // namespace storage
