#pragma once
// The messages the task database shows for the three classes of failure.

#include <QString>
#include <QtGlobal>

namespace storage {

/// `lead`, a carriage return, "Free space:", a blank and the free space of the database's disk.
QString freeSpaceMessage(const QString& lead);

/// Shows the critical message of the error's class: the format text for an unrecognised file,
/// "Access Denied", or the free-space message that starts with `diskSpaceLead`. Returns False
/// (and shows nothing) for an error of no class.
bool showClassifiedMessage(qint32 errorNumber, const QString& diskSpaceLead);

/// What the user reads when the task database at `path` cannot be used: what is wrong (a
/// folder, no file there, not a task database when `damaged`, else no permission or held by
/// another program), the path on a line of its own, and what to do.
QString UnusableDatabaseMessage(const QString& path, bool damaged);

}  // namespace storage
