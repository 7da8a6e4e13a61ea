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
// changes that key holds the newest password, which the reminder then sends with. A new
// task's first password goes under a key of its own, "Databases/<identity>/NewTasks/<random>/
// EmailPassword": the secret is stored before the row exists, so no task is ever seen without
// the password it was saved with, and its ID is not known yet.
//
// Every request to the secret store is asynchronous (runtime/os/SecretStore.h): the functions
// here that ask it return at once and hand their outcome to a continuation later, from the event
// loop; none keeps a transaction open meanwhile.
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
#include <functional>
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
/// The password a row's EmailPassword holds itself: Null is no password; any text that is no
/// reference is the password itself (a row written before the passwords moved to the secret
/// store). Nothing for a reference: its secret is read with readStoredPassword.
std::optional<StoredPassword> passwordHeldInRow(const vb::Variant& stored);
/// Reads what a row's EmailPassword stands for and hands it to `done` later, from the event
/// loop: a reference is read from the secret store (not readable when the store cannot give it);
/// anything else as passwordHeldInRow says.
void readStoredPassword(const vb::Variant& stored, std::function<void(const StoredPassword&)> done);

/// Keeps `password` as the next secret of task `taskId` (0: a task whose row is not added yet)
/// of the database `identity` and hands `done` the reference the row is to store, later, from
/// the event loop; nothing when the secret store refuses it (the password is never stored in
/// clear). A stored task has two keys and the new secret goes under the one that the row's
/// `current` EmailPassword does not name: the secret the row names stays as it is until the row
/// naming the new one is committed.
void storeTaskPassword(const QString& identity, qint32 taskId, const vb::Variant& current, const QString& password,
                       std::function<void(const std::optional<QString>&)> done);

/// Removes the secret that `reference` names once no row of Tasks or TasksShow of `database`
/// holds that reference any more (the caller has just deleted or changed the row that held
/// it): the rows are looked at now, and the removal is handed to the secret store, whose
/// answer nobody waits for. Only a secret under the identity `database`'s connection has claimed
/// is ever removed: a value that is no reference (Null, a clear-text password of an old row) or
/// names a key another database may share (another identity's, an old key by task ID alone) is
/// left alone.
void forgetUnreferencedPassword(const dao::Database& database, const vb::Variant& reference);

/// The secret-store keys under the identity `database`'s connection has claimed that the rows
/// of Tasks and TasksShow name (taken before the rows are deleted, to forget them afterwards);
/// none when the connection has claimed no identity.
QStringList ownPasswordKeys(const dao::Database& database);
/// Hands the removal of `keys` to the secret store once no row names them any more (the
/// database was cleared); nobody waits for its answer.
void forgetPasswordKeys(const QStringList& keys);

/// Moves every password of Tasks (and of TasksShow, under the key of the row's task) that is
/// not kept under the keys of the identity the connection claimed (a connection that has claimed
/// none claims it first, and moves nothing while the file stays busy): a clear-text password
/// goes into the secret store, a secret under another key (another identity's, an old key by
/// task ID) is copied. The rows are read now
/// and the secret store is asked one row after the other; once it has answered for every row,
/// the rows then hold the new references, in one short transaction of gWorkspace, provided the
/// connection is still the one read and can be written (else nothing is written, and the next
/// writable connection moves them). A password the store refuses or cannot give stays as the
/// row holds it. Writes nothing when no row needs it. Runs on a writable connection; `done`
/// (when given) follows the transaction, or the decision to write nothing.
void MoveTaskPasswordsToSecretStore(std::function<void()> done = {});

/// MoveTaskPasswordsToSecretStore for the connection just made, run as deferred secret-store
/// work (storage/DeferredSecretWork.h): skipped when, by then, another connection is in use or
/// the database is open read-only (also for the read-only access mode). Its failures are
/// reported, never passed on.
void ScheduleTaskPasswordMove();

}  // namespace storage
