#pragma once
// What the task database that another file brought to the database's path is to the user: the
// same database, a copy of it put in its place (a restored backup, a synced copy), a different
// database, or the user's own file back after another one stood there for a while.

#include "storage/DatabaseIdentity.h"

#include <QString>

namespace session {

enum class DatabaseAtPath { Same, Copy, Different, OwnBack };

/// `now` is the database connected at the path; `before` the identity of the one connected there
/// until then; `own` the identity of the database the user had in use before the first file was
/// renamed over it, empty while no file was. A file whose identity cannot be traced to `before`
/// or `own` (its own, or none) is a different database, unless neither it nor the one before had
/// any.
DatabaseAtPath CompareDatabaseAtPath(const storage::ConnectedDatabase& now, const QString& before, const QString& own);

}  // namespace session
