#pragma once
// The program's data folder: the documents folder and the program's title. It holds the error
// report, the default task database and the default backup folder.

#include <QString>

namespace core {

QString dataFolder();
/// The backup folder when none is set: the data folder's "Backup".
QString defaultBackupFolder();

}  // namespace core
