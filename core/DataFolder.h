#pragma once
// The program's data folder: it holds the error report, the default task database and the
// default backup folder. Once a start has used it, it stays where it is: a documents folder
// that appears later (or a changed desktop setting) must not make the user's tasks seem gone,
// nor move the backups and error reports.

#include <QString>

namespace core {

/// The data folder: the one stored by the start that first used it. Before one is stored,
/// the program's folder in the documents folder; but where only the home folder holds one
/// (made by an earlier start while the desktop named no documents folder), that one.
QString dataFolder();
/// The data folder is stored for every later start, unless one is stored already.
void keepDataFolder(const QString& folder);
/// The backup folder when none is set: the data folder's "Backup".
QString defaultBackupFolder();

}  // namespace core
