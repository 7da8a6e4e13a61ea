#pragma once
// Maps a failed SQLite call onto the engine's error numbers and raises it.

#include <QString>

struct sqlite3;

namespace dao::detail {

/// What the failed call was doing: opening decides between "missing", "no database" and
/// "no access"; the other calls map by result code and message.
enum class SqliteCall { Open, Statement, Backup };

/// The error number for SQLite result `rc` (extended codes understood) with message `message`
/// and the file system's errno `systemErrno` (0 when none).
qint32 mapSqliteError(int rc, const QString& message, int systemErrno, SqliteCall call);

/// Raises the mapped error; the description keeps SQLite's message and `context`.
[[noreturn]] void raiseSqlite(sqlite3* db, int rc, SqliteCall call, const QString& context = {});

}  // namespace dao::detail
