#pragma once
// The e-mail passwords of tasks live in the secret store (the desktop keyring, or the private
// file where no keyring answers); a task row holds only a reference to its task's secret.
//
//   key       "Tasks/<ID>/EmailPassword"               (the secret store's key)
//   reference "secret-store:Tasks/<ID>/EmailPassword"  (what Tasks.EmailPassword holds)
//
// A due reminder (TasksShow) copies its task's reference; a history row (TasksLog) holds no
// password at all. Task IDs are never used twice, so a key names one task for good; the
// secret stays while a due reminder of a deleted one-time task may still need it.

#include "runtime/dao/Database.h"
#include "runtime/vb/Variant.h"

#include <QString>

namespace storage {

/// The secret store's key of the e-mail password of task `taskId`.
QString taskPasswordKey(qint32 taskId);
/// The reference a row holds for that password.
QString taskPasswordReference(qint32 taskId);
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

/// Keeps `password` as task `taskId`'s secret and returns the reference the row stores. Raises
/// run-time error 75 when the secret store refuses it: the password is never stored in clear.
QString storeTaskPassword(qint32 taskId, const QString& password);

/// Removes the secret that `reference` names once no row of Tasks or TasksShow holds that
/// reference any more (the caller has just deleted or changed the row that held it). A value
/// that is no reference (Null, a clear-text password of an old row) is ignored.
void forgetUnreferencedPassword(const dao::Database& database, const vb::Variant& reference);

/// Moves every clear-text password found in Tasks (and in TasksShow, under the key of the
/// row's task) into the secret store, the row then holding the reference, in one transaction
/// of gWorkspace. A password the store refuses stays in its row. Writes nothing when no row
/// holds one. Runs on a writable connection, as the upgrade steps do.
void MoveTaskPasswordsToSecretStore();

}  // namespace storage
