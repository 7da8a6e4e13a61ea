#pragma once
// The texts of the database commands (create, open, move, clear) that the interface-text
// table has no key for. English only for now.

#include <QString>

namespace mainwindow {

/// A database command was asked for in the read-only access mode.
inline const QString kFullAccessNeededText = QStringLiteral(
    "This command needs full access to the reminder database.");
/// The name the new database gets (its extension added) names a file that the save dialog
/// did not ask about: %1 the path.
inline const QString kUnconfirmedReplaceText = QStringLiteral(
    "%1 exists already. To replace it, choose that name in the dialog.");
/// The new database would replace something that is no file: %1 the path.
inline const QString kNotAFileText = QStringLiteral(
    "%1 is not a file, so no database can be created in its place.");

}  // namespace mainwindow
