#pragma once
// The identity of a task database: a random name kept inside the file (table DatabaseIdentity,
// one row), so that it stays the same when the file is moved or renamed and differs between two
// databases that hold the same task IDs. The secret store keys task passwords by it, and windows
// that hold rows of a database compare it before they write (storage/DatabaseBinding.h).
//
// A file gets its identity at its first writable connection; a file only ever opened read-only
// has none, and is then known by its path alone. The identity belongs to the file, not to its
// contents: the table also records the path of the file it was made for, so that a copy (a
// backup, a file copied by hand) becomes a database of its own at its first writable connection,
// while a moved file keeps its identity.

#include "runtime/dao/Database.h"

#include <QString>

namespace storage {

/// The identity stored in `database`; empty when the file has none yet. Reads only.
QString ReadDatabaseIdentity(const dao::Database& database);

/// The identity of `database`, created first when the file has none (a writable connection).
/// Two programs creating it at once end with the same one. Raises the engine's error when the
/// file cannot be written.
QString EnsureDatabaseIdentity(const dao::Database& database);

/// The identity of the writable `database`, the file at `path`, made the file's own: a file
/// without one gets one; a file whose identity was made for another path that still holds a
/// file with that identity is a copy and gets a new identity (its rows still name the
/// secrets of the file it was copied from: the move of task passwords copies them under the new identity); any other
/// file was moved, and keeps its identity. Records `path` as the identity's path. Raises the
/// engine's error when the file cannot be written.
QString ClaimDatabaseIdentity(const dao::Database& database, const QString& path);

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

/// Records that the connection in use, opened read-only before, writes now (full access gained
/// after a read-only start): the file claims its identity as at a writable connection. The
/// connection stays the same one.
void NoteWritable();

/// The database connected now (as the last connection found it); empty while gDatabase is not
/// open.
ConnectedDatabase connectedDatabase();

}  // namespace storage
