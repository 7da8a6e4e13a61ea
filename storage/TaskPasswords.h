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

#include <QString>

namespace storage {

/// The secret store's key of the e-mail password of task `taskId`.
QString taskPasswordKey(qint32 taskId);
/// The reference a row holds for that password.
QString taskPasswordReference(qint32 taskId);
/// True when a stored password field names a secret ("secret-store:<key>") rather than
/// holding the password itself.
bool isSecretReference(const QString& stored);

/// Moves every clear-text password found in Tasks (and in TasksShow, under the key of the
/// row's task) into the secret store, the row then holding the reference, in one transaction
/// of gWorkspace. A password the store refuses stays in its row. Writes nothing when no row
/// holds one. Runs on a writable connection, as the upgrade steps do.
void MoveTaskPasswordsToSecretStore();

}  // namespace storage
