/*
 * Builds the run-time error exception and throws it. Both throwing functions choose the text
 * first, the caller's or, when that is empty, the standard one looked up by number; the
 * constructor then stores it with the other details and formats the what() text once, so that
 * what() has nothing left to build.
 */
#include "runtime/vb/VbError.h"

#include <QHash>

namespace vb {

// what_ has to be declared after description_: it is formatted from that member, because the
// parameter has been moved from by then. Number 6 with the text Overflow gives "Error 6:
// Overflow".
VbError::VbError(qint32 number, QString description, QString source, QString helpFile,
                 qint32 helpContext, quint32 lastDllError)
    : number_(number),
      description_(std::move(description)),
      source_(std::move(source)),
      helpFile_(std::move(helpFile)),
      helpContext_(helpContext),
      lastDllError_(lastDllError),
      what_(QStringLiteral("Error %1: %2").arg(number).arg(description_).toStdString()) {}

QString standardDescription(qint32 number) {
    static const QHash<qint32, QString> texts = {
        {3, QStringLiteral("Return without GoSub")},
        {5, QStringLiteral("Invalid procedure call or argument")},
        {6, QStringLiteral("Overflow")},
        {7, QStringLiteral("Out of memory")},
        {9, QStringLiteral("Subscript out of range")},
        {11, QStringLiteral("Division by zero")},
        {13, QStringLiteral("Type mismatch")},
        {52, QStringLiteral("Bad file name or number")},
        {53, QStringLiteral("File not found")},
        {55, QStringLiteral("File already open")},
        {57, QStringLiteral("Device I/O error")},
        {58, QStringLiteral("File already exists")},
        {61, QStringLiteral("Disk full")},
        {62, QStringLiteral("Input past end of file")},
        {67, QStringLiteral("Too many files")},
        {68, QStringLiteral("Device unavailable")},
        {70, QStringLiteral("Permission denied")},
        {71, QStringLiteral("Disk not ready")},
        {75, QStringLiteral("Path/File access error")},
        {76, QStringLiteral("Path not found")},
        {91, QStringLiteral("Object variable or With block variable not set")},
        {94, QStringLiteral("Invalid use of Null")},
    };
    // A number not listed gives a null string, so its error is still thrown, with the number and
    // no text.
    return texts.value(number);
}

void Raise(qint32 number, const QString& description) {
    throw VbError(number, description.isEmpty() ? standardDescription(number) : description);
}

void RaiseSystem(qint32 number, int systemError, const QString& description) {
    throw VbError(number, description.isEmpty() ? standardDescription(number) : description,
                  kProgramSource, {}, 0, static_cast<quint32>(systemError));
}

}  // namespace vb
