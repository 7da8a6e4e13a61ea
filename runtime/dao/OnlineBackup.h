#pragma once
// Whole-database copies through SQLite's online backup, written to a temporary file beside
// the destination and renamed onto it only when complete.

#include <QString>

namespace dao::detail {

class Connection;

/// Copies the committed state of `source` to `destination` (replaced when it exists).
/// 3219 while `source` has a transaction open: the copy must not depend on changes that may
/// still be rolled back.
void backupConnection(Connection& source, const QString& destination);

/// Copies the database file `source` (opened read-only for the copy) to `destination`.
void copyDatabaseFile(const QString& source, const QString& destination);

/// Writes a compacted copy of the database file `source` to `destination`, which must not exist.
void compactDatabaseFile(const QString& source, const QString& destination);

}  // namespace dao::detail
