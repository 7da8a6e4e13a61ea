#pragma once
// The error numbers the database layer raises (as vb::VbError), with their standard texts.
// Failures of SQLite and of the file system are mapped onto these numbers; the description
// keeps the underlying message after the standard text.

#include "runtime/vb/VbError.h"

#include <QString>

namespace dao {
namespace err {
// Run-time errors of the language, raised by file operations and value checks.
inline constexpr qint32 kOverflow = vb::err::kOverflow;                    // 6
inline constexpr qint32 kOutOfMemory = vb::err::kOutOfMemory;              // 7
inline constexpr qint32 kFileNotFound = vb::err::kFileNotFound;            // 53
inline constexpr qint32 kFileAlreadyExists = vb::err::kFileAlreadyExists;  // 58
inline constexpr qint32 kDiskFull = vb::err::kDiskFull;                    // 61
inline constexpr qint32 kPermissionDenied = vb::err::kPermissionDenied;    // 70
inline constexpr qint32 kPathFileAccessError = vb::err::kPathFileAccessError;  // 75
inline constexpr qint32 kPathNotFound = vb::err::kPathNotFound;            // 76

// Errors of the database engine.
inline constexpr qint32 kReserved = 3000;                 // an engine failure with no number of its own
inline constexpr qint32 kInvalidArgument = 3001;
inline constexpr qint32 kCannotUpdateNotAddNewOrEdit = 3020;  // Update/CancelUpdate without AddNew or Edit
inline constexpr qint32 kNoCurrentRecord = 3021;
inline constexpr qint32 kDuplicateValue = 3022;
inline constexpr qint32 kCouldNotFindFile = 3024;
inline constexpr qint32 kNotEnoughSpace = 3026;
inline constexpr qint32 kReadOnly = 3027;                 // database or object is read-only
inline constexpr qint32 kNoTransaction = 3034;            // commit or rollback without BeginTrans
inline constexpr qint32 kResourceExceeded = 3035;
inline constexpr qint32 kDiskOrNetworkError = 3043;
inline constexpr qint32 kInvalidPath = 3044;
inline constexpr qint32 kCannotOpenFile = 3051;           // in use exclusively, or no permission
inline constexpr qint32 kTooFewParameters = 3061;         // an unknown name in an SQL statement
inline constexpr qint32 kSyntaxError = 3075;
inline constexpr qint32 kTableNotFound = 3078;            // an SQL statement names a missing table
inline constexpr qint32 kTableExists = 3010;
inline constexpr qint32 kFieldTooSmall = 3163;            // a Text value longer than its field
inline constexpr qint32 kFieldNotUpdatable = 3164;        // the counter field, or a computed column
inline constexpr qint32 kRecordDeleted = 3167;
inline constexpr qint32 kFieldDefinedTwice = 3191;
inline constexpr qint32 kDatabaseExists = 3204;
inline constexpr qint32 kLocked = 3218;                   // another connection holds the lock
inline constexpr qint32 kQueryTimeout = 3234;             // a statement ran past its time bound
inline constexpr qint32 kInvalidOperation = 3219;
inline constexpr qint32 kNotSupported = 3251;
inline constexpr qint32 kItemNotFound = 3265;             // no such table or field in a collection
inline constexpr qint32 kFieldRequired = 3314;
inline constexpr qint32 kUnrecognizedFormat = 3343;       // the file is no database of ours
inline constexpr qint32 kOpenedExclusively = 3356;
inline constexpr qint32 kObjectInvalid = 3420;            // the object was closed
inline constexpr qint32 kDataTypeConversion = 3421;
inline constexpr qint32 kNoSpaceForTemporary = 3799;      // not enough space (temporary files)
}  // namespace err

/// The standard text of an error number of the list above (empty for numbers it lacks).
QString errorText(qint32 number);

/// Raises `number` with its standard text, followed by `detail` in parentheses when given.
[[noreturn]] void raise(qint32 number, const QString& detail = {});

/// Raises the error of a failed file operation: errno mapped onto 53, 58, 61, 70, 75 or 76.
[[noreturn]] void raiseErrno(int errnoValue, const QString& path);

}  // namespace dao
