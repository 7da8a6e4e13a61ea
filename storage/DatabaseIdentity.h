#pragma once
// The identity of a task database: a random name kept inside the file (table DatabaseIdentity,
// one row), which differs between two databases that hold the same task IDs. The secret store
// keys task passwords by it, and windows that hold rows of a database compare it before they
// write (storage/DatabaseBinding.h).
//
// An identity belongs to one file, never to its contents, and two files never share one: the
// table records which file the identity was made for (its device and inode number, and its
// path), and a writable connection that cannot be sure it has that very file open makes the
// file a database of its own, with a new identity (its tasks' secrets are then copied under it:
// TaskPasswords.h). A copy, a backup, a file copied back over its old path or moved to another
// file system are such files; one file reached by another path (a hard link, a bind mount, a
// differently-cased name on a FAT stick, a rename within its file system) is not. The file is
// the one recorded when
// - its inode number is the recorded one, on the recorded device or at the recorded path (a
//   device number may change at the next mount; an inode number stays while the file lives);
// - on a file system that makes inode numbers up (FAT, exFAT, FUSE), the recorded path leads to
//   the file the connection has open.
// Nothing else is looked at: no other file is opened to decide, so another path that cannot be
// read, is busy or is missing can never make two files one.
//
// A file gets its identity at its first writable connection; a file only ever opened read-only
// has none, and is then known by its path alone. Secrets are removed only under the identity a
// connection has claimed (ClaimedIdentity): a connection whose claim failed (another program
// held the file's write lock) may have a copy open that still carries another file's identity.

#include "runtime/dao/Database.h"

#include <QString>

namespace storage {

/// The identity stored in `database`; empty when the file has none yet. Reads only.
QString ReadDatabaseIdentity(const dao::Database& database);

/// Makes the table of the identity, empty, where the file has none (reads only where it has
/// it). The upgrade of an older file makes it with the rest of the layout: the file's first
/// writable connection after it then writes the identity's row alone, in one commit on the
/// window's thread, where the table and the row would take two, each waiting for the disk.
void MakeIdentityTable(const dao::Database& database);

/// The identity of the writable `database`, the file at `path`, made the file's own as the
/// header says: a file without one gets one; a file that is not the one its identity was made
/// for gets a new one (its rows still name the secrets of the file it came from: the move of
/// task passwords copies them under the new identity); the file it was made for keeps it, and
/// the record is brought up to date (path, device). Writes only what changed. The identity is
/// then this connection's claim. Raises the engine's error when the file cannot be written.
QString ClaimDatabaseIdentity(const dao::Database& database, const QString& path);

/// The identity `database`'s connection claimed, while the file still carries it; empty when
/// this connection has claimed none (read-only, or its claim failed).
QString ClaimedIdentity(const dao::Database& database);

/// The program made the closed file `copy` to be renamed over the file at `path` (a compaction):
/// the identity recorded in it becomes the copy's own where it was the file's at `path`, so that
/// the database stays the one it was. A copy that cannot be written keeps its record: it then
/// becomes a database of its own at its next connection, which costs copies of its secrets and
/// nothing else.
void HandOverIdentity(const QString& copy, const QString& path);

/// The task database connected now (gDatabase): its identity, its path, and the number of the
/// connection, which grows with every connection made during the run.
struct ConnectedDatabase {
    QString identity;
    QString path;
    quint64 connection = 0;
    /// The identity the file carried when it was connected, where the claim gave it a new one.
    QString formerIdentity;
    /// That identity was made for the file at this path: this file is a copy of the same database
    /// put in its place (renamed over it); elsewhere it is a copy, such as a backup, that became a
    /// database of its own.
    bool formerIdentityHere = false;
    /// The file carried no identity before this connection claimed one for it.
    bool carriedNone = false;
};

/// Records the connection just made to gDatabasePath: a writable file claims its identity (a
/// file that cannot be written now is known by the identity it carries, unclaimed, until a
/// write claims it) and counts the connection.
void NoteConnected();

/// Claims the identity for the connection in use when it has none claimed yet: full access
/// gained after a read-only start, or a claim that found the file busy. The connection stays the
/// same one; a claim that fails again leaves it unclaimed.
void NoteWritable();

/// The database connected now (as the last connection found it); empty while gDatabase is not
/// open.
ConnectedDatabase connectedDatabase();

}  // namespace storage
