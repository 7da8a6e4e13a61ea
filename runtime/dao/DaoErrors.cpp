/*
 * Turns error numbers and errno values into thrown vb::VbError exceptions. Both throwing functions
 * build their message the same way, a standard text followed by the particulars in parentheses,
 * and neither returns, so a caller needs no code after them. Engine numbers get their text here;
 * the language's own run-time errors take theirs from the vb layer.
 */
#include "runtime/dao/DaoErrors.h"

#include <cerrno>
#include <cstring>

namespace dao {

// The cases cover engine numbers only; 53 or 70, for instance, match none and fall through to the
// vb lookup. An engine number added to the header needs a case here too, or its text comes from
// that lookup.
QString errorText(qint32 number) {
    switch (number) {
    case err::kReserved: return QStringLiteral("Reserved error; there is no message for this error.");
    case err::kInvalidArgument: return QStringLiteral("Invalid argument.");
    case err::kTableExists: return QStringLiteral("Table already exists.");
    case err::kCannotUpdateNotAddNewOrEdit: return QStringLiteral("Update or CancelUpdate without AddNew or Edit.");
    case err::kNoCurrentRecord: return QStringLiteral("No current record.");
    case err::kDuplicateValue:
        return QStringLiteral("The changes you requested to the table were not successful because they would create duplicate values in the index, primary key, or relationship.");
    case err::kCouldNotFindFile: return QStringLiteral("Could not find file.");
    case err::kNotEnoughSpace: return QStringLiteral("Not enough space on disk.");
    case err::kReadOnly: return QStringLiteral("Cannot update. Database or object is read-only.");
    case err::kNoTransaction: return QStringLiteral("You tried to commit or rollback a transaction without first beginning a transaction.");
    case err::kResourceExceeded: return QStringLiteral("System resource exceeded.");
    case err::kDiskOrNetworkError: return QStringLiteral("Disk or network error.");
    case err::kInvalidPath: return QStringLiteral("Not a valid path.");
    case err::kCannotOpenFile:
        return QStringLiteral("The database engine cannot open the file. It is already opened exclusively by another user, or you need permission to view its data.");
    case err::kTooFewParameters: return QStringLiteral("Too few parameters.");
    case err::kSyntaxError: return QStringLiteral("Syntax error in query expression.");
    case err::kTableNotFound: return QStringLiteral("The database engine cannot find the input table or query.");
    case err::kFieldTooSmall:
        return QStringLiteral("The field is too small to accept the amount of data you attempted to add. Try inserting or pasting less data.");
    case err::kFieldNotUpdatable: return QStringLiteral("Field cannot be updated.");
    case err::kRecordDeleted: return QStringLiteral("Record is deleted.");
    case err::kFieldDefinedTwice: return QStringLiteral("Cannot define field more than once.");
    case err::kDatabaseExists: return QStringLiteral("Database already exists.");
    case err::kLocked:
        return QStringLiteral("Could not update; currently locked: the database is busy, another program is writing to it.");
    case err::kQueryTimeout: return QStringLiteral("Query timeout expired: the statement ran too long and was stopped.");
    case err::kInvalidOperation: return QStringLiteral("Invalid operation.");
    case err::kNotSupported: return QStringLiteral("Operation is not supported for this type of object.");
    case err::kItemNotFound: return QStringLiteral("Item not found in this collection.");
    case err::kFieldRequired: return QStringLiteral("You must enter a value in this field.");
    case err::kUnrecognizedFormat: return QStringLiteral("Unrecognized database format.");
    case err::kOpenedExclusively: return QStringLiteral("You attempted to open a database that is already opened exclusively by another user.");
    case err::kObjectInvalid: return QStringLiteral("Object invalid or no longer set.");
    case err::kDataTypeConversion: return QStringLiteral("Data type conversion error.");
    case err::kNoSpaceForTemporary: return QStringLiteral("Not enough space on disk for temporary files.");
    default: break;
    }
    return vb::standardDescription(number);
}

// A null and an empty detail both leave the standard text bare. With one, raise(3027, "a.db")
// gives "Cannot update. Database or object is read-only. (a.db)".
void raise(qint32 number, const QString& detail) {
    QString text = errorText(number);
    if (!detail.isEmpty())
        text += QStringLiteral(" (") + detail + QLatin1Char(')');
    throw vb::VbError(number, text);
}

// Several errno values share a number, and the default makes the mapping total: an errno without a
// case still raises 75.
static qint32 errnoToNumber(int errnoValue) {
    switch (errnoValue) {
    case ENOENT: return err::kFileNotFound;
    case ENOTDIR: return err::kPathNotFound;
    case EEXIST: return err::kFileAlreadyExists;
    case ENOSPC:
    // A used-up quota and a file grown past its size limit count as a full disk, 61: in each case
    // the write found no more room.
    case EDQUOT:
    case EFBIG: return err::kDiskFull;
    case EACCES:
    case EPERM: return err::kPermissionDenied;
    default: return err::kPathFileAccessError;  // EROFS, EBUSY, EIO and the rest
    }
}

// Takes the errno value as an argument because later library calls may overwrite errno, so it has
// to be read right after the failed call. ENOENT on "a.db" raises 53, its text ending in "(a.db:
// No such file or directory)".
void raiseErrno(int errnoValue, const QString& path) {
    const qint32 number = errnoToNumber(errnoValue);
    QString text = vb::standardDescription(number);
    if (text.isEmpty())
        text = errorText(number);
    text += QStringLiteral(" (") + path + QStringLiteral(": ") +
            QString::fromLocal8Bit(strerror(errnoValue)) + QLatin1Char(')');
    // The raw errno goes along as the last argument, since the number alone cannot tell EACCES
    // from EPERM: both become 70.
    throw vb::VbError(number, text, vb::kProgramSource, {}, 0, static_cast<quint32>(errnoValue));
}

}  // namespace dao
