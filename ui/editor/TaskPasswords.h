#pragma once
// The SMTP password of a task lives in the secret store, never in the task row: the row's
// EmailPassword holds a reference to it, "secret-store:Tasks/<ID>/EmailPassword" (the form the
// mail service reads with mail::PasswordSource::fromStoredValue). A due reminder copied from
// the task keeps the same reference, so a secret goes only when no row refers to it any more.

#include "runtime/dao/Database.h"
#include "runtime/vb/Variant.h"

#include <QString>

namespace editor {

/// The secret-store key of task `id`'s password.
QString TaskPasswordKey(qint32 id);
/// What the task row's EmailPassword holds for that secret.
QString TaskPasswordReference(qint32 id);

struct StoredPassword {
    QString password;
    /// False when the row names a secret that the secret store could not give.
    bool readable = true;
};

/// The password a stored EmailPassword stands for: a reference is read from the secret store;
/// Null is no password; any other text is the password itself (a row written before the
/// passwords moved to the secret store).
StoredPassword ReadStoredPassword(const vb::Variant& stored);

/// Keeps `password` as task `id`'s secret and returns the reference the row stores. Raises
/// run-time error 75 when the secret store refuses it: the password is never stored in clear.
QString StoreTaskPassword(qint32 id, const QString& password);

/// Removes the secret that `reference` names, unless a row of Tasks or TasksShow still holds
/// that reference. A text that is no reference is ignored.
void ForgetUnreferencedPassword(const dao::Database& database, const QString& reference);

}  // namespace editor
