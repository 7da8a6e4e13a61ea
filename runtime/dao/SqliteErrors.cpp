/*
 * Turns a failed SQLite call into one raised VbError. raiseSqlite reads the extended code, message
 * and errno from the connection, and mapSqliteError picks the error number from them, handing I/O,
 * constraint and generic failures to helpers of their own. Where the code alone is too coarse, the
 * choice rests on the English wording of SQLite's messages or on names of CHECK constraints, so
 * renaming such a constraint changes the number raised. The connection keeps only its latest
 * error, so raiseSqlite has to run before another call on it.
 */
#include "runtime/dao/SqliteErrors.h"

#include "runtime/dao/DaoErrors.h"

#include <cerrno>
#include <sqlite3.h>

namespace dao::detail {
namespace {

// An errno of 0, as without a connection, ends in the default.
qint32 mapIoError(int systemErrno) {
    switch (systemErrno) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return err::kNotEnoughSpace;
    case EACCES:
    case EPERM:
    case EROFS: return err::kCannotOpenFile;
    default: return err::kDiskOrNetworkError;
    }
}

// Needs the extended code: a plain SQLITE_CONSTRAINT, like a foreign key failure, matches no case
// and becomes kReserved.
qint32 mapConstraint(int rc, const QString& message) {
    switch (rc) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_ROWID: return err::kDuplicateValue;
    case SQLITE_CONSTRAINT_NOTNULL: return err::kFieldRequired;
    case SQLITE_CONSTRAINT_CHECK:
        // Our columns name their checks: qb_size (Text length) and qb_range (Integer, Long).
        if (message.contains(QLatin1String("qb_size")))
            return err::kFieldTooSmall;
        if (message.contains(QLatin1String("qb_range")))
            return err::kOverflow;
        return err::kDataTypeConversion;
    default: return err::kReserved;
    }
}

// SQLITE_ERROR covers many failures under one code, so only the message tells them apart.
qint32 mapGenericError(const QString& message) {
    if (message.startsWith(QLatin1String("no such table")))
        return err::kTableNotFound;
    // The same number Statement::bind raises for a wrong count of values.
    if (message.startsWith(QLatin1String("no such column")))
        return err::kTooFewParameters;
    // SQLite puts the offending token first (near "FORM": syntax error), hence contains and not
    // startsWith.
    if (message.contains(QLatin1String("syntax error")) || message.startsWith(QLatin1String("incomplete input")) ||
        message.startsWith(QLatin1String("unrecognized token")))
        return err::kSyntaxError;
    // The table's name stands between the two parts, so both ends are tested.
    if (message.startsWith(QLatin1String("table ")) && message.endsWith(QLatin1String("already exists")))
        return err::kTableExists;
    if (message.startsWith(QLatin1String("duplicate column name")))
        return err::kFieldDefinedTwice;
    return err::kReserved;
}

}  // namespace

qint32 mapSqliteError(int rc, const QString& message, int systemErrno, SqliteCall call) {
    // The low byte is the primary code: SQLITE_CONSTRAINT_UNIQUE, 2067, gives 19,
    // SQLITE_CONSTRAINT. The whole rc is still needed below, for constraints and read-only
    // failures.
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return err::kUnrecognizedFormat;
    case SQLITE_FULL: return err::kNotEnoughSpace;
    case SQLITE_IOERR: return mapIoError(systemErrno);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        // At open and while copying the whole file, a lock means another holds the file.
        return call == SqliteCall::Open || call == SqliteCall::Backup ? err::kOpenedExclusively : err::kLocked;
    case SQLITE_READONLY:
        // A journal left by a crashed writer, or a folder or lock that cannot be written: the
        // file cannot be opened as asked, which is not the same as a read-only database.
        switch (rc) {
        case SQLITE_READONLY_ROLLBACK:
        case SQLITE_READONLY_RECOVERY:
        case SQLITE_READONLY_CANTINIT:
        case SQLITE_READONLY_CANTLOCK:
        case SQLITE_READONLY_DIRECTORY: return err::kCannotOpenFile;
        default: return err::kReadOnly;
        }
    case SQLITE_PERM:
    case SQLITE_AUTH: return err::kCannotOpenFile;
    // SQLite gives this one code for many causes; errno separates them, and an unknown or zero
    // errno means just that the file cannot be opened.
    case SQLITE_CANTOPEN:
        if (systemErrno == ENOENT)
            return err::kCouldNotFindFile;
        if (systemErrno == ENOTDIR)
            return err::kInvalidPath;
        if (systemErrno == ENOSPC || systemErrno == EDQUOT)
            return err::kNoSpaceForTemporary;
        return err::kCannotOpenFile;
    case SQLITE_NOMEM: return err::kOutOfMemory;
    case SQLITE_INTERRUPT: return err::kQueryTimeout;
    case SQLITE_TOOBIG: return err::kResourceExceeded;
    case SQLITE_MISMATCH: return err::kDataTypeConversion;
    case SQLITE_RANGE: return err::kInvalidArgument;
    case SQLITE_CONSTRAINT: return mapConstraint(rc, message);
    case SQLITE_ERROR: return mapGenericError(message);
    default: return err::kReserved;
    }
}

void raiseSqlite(sqlite3* db, int rc, SqliteCall call, const QString& context) {
    const int extended = db ? sqlite3_extended_errcode(db) : rc;
    // The connection's code is used only if it refines rc: with rc 19 and 2067 on the connection,
    // 2067 is mapped; if the connection holds another kind of error, rc stands.
    const int code = (extended & 0xff) == (rc & 0xff) ? extended : rc;
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    const int systemErrno = db ? sqlite3_system_errno(db) : 0;
    const qint32 number = mapSqliteError(code, message, systemErrno, call);
    QString detail = message;
    if (!context.isEmpty())
        detail = context + QStringLiteral(": ") + message;
    QString text = errorText(number);
    text += QStringLiteral(" (") + detail + QLatin1Char(')');
    throw vb::VbError(number, text, vb::kProgramSource, {}, 0, static_cast<quint32>(systemErrno));
}

}  // namespace dao::detail
