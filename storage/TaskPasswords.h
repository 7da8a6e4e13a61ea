#pragma once
// The e-mail passwords of tasks live in the secret store (the desktop keyring, or the private
// file where no keyring answers); a task row holds only a reference to its task's secret.
//
//   key       "Databases/<identity>/Tasks/<ID>/EmailPassword"               (the store's key)
//   reference "secret-store:Databases/<identity>/Tasks/<ID>/EmailPassword"  (what the row holds)
//
// A changed password goes under the task's other key ("…/EmailPassword2", and back at the next
// change): the secret the task's row names stays as it is until the row naming the new one is
// committed. A due reminder keeps the reference its task had when it was recorded; after two
// changes that key holds the newest password, which the reminder then sends with.
//
// <identity> is the database's own (storage/DatabaseIdentity.h): two databases hold the same
// task IDs, and a key without it would give both the same secret. A file that becomes a database
// of its own (a copy, a backup, a file moved to another file system) gets a new identity, and a
// writable connection copies the secrets its rows name under it (MoveTaskPasswordsToSecretStore);
// so are references of earlier versions, keyed by the task ID alone ("Tasks/<ID>/EmailPassword"),
// which still resolve. The keys a row named before are never removed for it: another file (the
// one it was copied from, a backup) may still name them, and a secret left behind costs less than
// one removed under a file that uses it. A secret is removed only under the identity the
// connection has claimed.
//
// A due reminder (TasksShow) copies its task's reference; a history row (TasksLog) holds no
// password at all. Task IDs are never used twice in a database, so a key names one task for
// good; the secret stays while a due reminder of a deleted one-time task may still need it.

#include "runtime/dao/Database.h"
#include "runtime/vb/Variant.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace storage {

/// The secret store's key of the e-mail password of task `taskId` of the database `identity`.
QString taskPasswordKey(const QString& identity, qint32 taskId);
/// The reference a row holds for that password.
QString taskPasswordReference(const QString& identity, qint32 taskId);
/// True when a stored password field names a secret ("secret-store:<key>") rather than
/// holding the password itself.
bool isSecretReference(const QString& stored);

/// The password a stored EmailPassword stands for.
struct StoredPassword {
    QString password;
    /// False when the row names a secret that the secret store could not give.
    bool readable = true;
};
/// Reads what a row's EmailPassword stands for: a reference is read from the secret store;
/// Null is no password; any other text is the password itself (a row written before the
/// passwords moved to the secret store).
StoredPassword readStoredPassword(const vb::Variant& stored);

/// Keeps `password` as the next secret of task `taskId` of the database `identity` and returns
/// the reference the row is to store; nothing when the secret store refuses it (the password is
/// never stored in clear). A task has two keys and the new secret goes under the one that the
/// row's `current` EmailPassword does not name: the secret the row names stays as it is until
/// the row naming the new one is committed. Asks the secret store, which may wait for the user:
/// no transaction may be open.
std::optional<QString> storeTaskPassword(const QString& identity, qint32 taskId, const vb::Variant& current,
                                         const QString& password);

/// Removes the secret that `reference` names once no row of Tasks or TasksShow of `database`
/// holds that reference any more (the caller has just deleted or changed the row that held
/// it). Only a secret under the identity `database`'s connection has claimed is ever removed:
/// a value that is no reference (Null, a clear-text password of an old row) or names a key
/// another database may share (another identity's, an old key by task ID alone) is left alone.
void forgetUnreferencedPassword(const dao::Database& database, const vb::Variant& reference);

/// The secret-store keys under the identity `database`'s connection has claimed that the rows
/// of Tasks and TasksShow name (taken before the rows are deleted, to forget them afterwards);
/// none when the connection has claimed no identity.
QStringList ownPasswordKeys(const dao::Database& database);
/// Removes `keys` from the secret store once no row names them any more (the database was
/// cleared). Asks the secret store: no transaction may be open.
void forgetPasswordKeys(const QStringList& keys);

/// Moves every password of Tasks (and of TasksShow, under the key of the row's task) that is
/// not kept under the keys of the identity the connection claimed: a clear-text password goes
/// into the secret store, a secret under another key (another identity's, an old key by task
/// ID) is copied; the row then holds the new reference, in one transaction of gWorkspace. A
/// password the store refuses or cannot give stays as the row holds it. Writes nothing when no
/// row needs it; a connection that has claimed no identity claims it first, and moves nothing
/// while the file stays busy. Runs on a writable connection.
void MoveTaskPasswordsToSecretStore();

/// MoveTaskPasswordsToSecretStore for the connection just made, run as deferred secret-store
/// work (storage/DeferredSecretWork.h): skipped when, by then, another connection is in use or
/// the database is open read-only (also for the read-only access mode). Its failures are
/// reported, never passed on.
void ScheduleTaskPasswordMove();

}  // namespace storage
