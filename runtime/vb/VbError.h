#pragma once
// The language's run-time error as a C++ exception: what VB keeps in its Err
// object travels with the exception. Raise it with vb::Raise or throw VbError directly.

#include "runtime/vb/AppFacts.h"

#include <QString>
#include <exception>
#include <string>

namespace vb {

/// Source given to errors raised by the program itself and its run-time library.
inline const QString& kProgramSource = kProgramTitle;

class VbError : public std::exception {
public:
    VbError(qint32 number, QString description, QString source = kProgramSource,
            QString helpFile = {}, qint32 helpContext = 0, quint32 lastDllError = 0);

    qint32 number() const { return number_; }
    const QString& description() const { return description_; }
    const QString& source() const { return source_; }
    const QString& helpFile() const { return helpFile_; }
    qint32 helpContext() const { return helpContext_; }
    /// The system error code of the program's most recent failing system call (errno), 0 when none.
    quint32 lastDllError() const { return lastDllError_; }

    const char* what() const noexcept override { return what_.c_str(); }

private:
    qint32 number_;
    QString description_;
    QString source_;
    QString helpFile_;
    qint32 helpContext_;
    quint32 lastDllError_;
    std::string what_;
};

/// The standard description of a run-time error number ("Overflow" for 6), empty when unknown.
QString standardDescription(qint32 number);

/// Raises error `number` with its standard description (or the given one).
[[noreturn]] void Raise(qint32 number, const QString& description = {});

/// Raises error `number` for a failed system call, carrying `systemError` (an errno value).
[[noreturn]] void RaiseSystem(qint32 number, int systemError, const QString& description = {});

// Error numbers of the run-time library that the program tells apart.
namespace err {
inline constexpr qint32 kInvalidProcedureCall = 5;
inline constexpr qint32 kOverflow = 6;
inline constexpr qint32 kOutOfMemory = 7;
inline constexpr qint32 kSubscriptOutOfRange = 9;
inline constexpr qint32 kTypeMismatch = 13;
inline constexpr qint32 kBadFileNameOrNumber = 52;
inline constexpr qint32 kFileNotFound = 53;
inline constexpr qint32 kFileAlreadyOpen = 55;
inline constexpr qint32 kFileAlreadyExists = 58;
inline constexpr qint32 kDiskFull = 61;
inline constexpr qint32 kPermissionDenied = 70;
inline constexpr qint32 kPathFileAccessError = 75;
inline constexpr qint32 kPathNotFound = 76;
inline constexpr qint32 kInvalidUseOfNull = 94;
}  // namespace err

}  // namespace vb
