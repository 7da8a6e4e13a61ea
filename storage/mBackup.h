#pragma once
// Timed backup copies of the task database in the backup folder, keeping their number bounded.

#include <QString>

namespace mBackup {

/// Makes one copy of the database, named yyyyMMdd-HHmm_<database file name>, in gBackupFolder
/// (the default backup folder when that is empty; created when missing). The copy is
/// consistent, complete and checked before anything is deleted; then, when at least
/// gBackupCopyNumber earlier copies are present, the oldest is deleted. A copy that fails the
/// integrity check is kept under DamagedBackupFileName, the good copies stay, and a balloon
/// tells that the database is damaged. Expected failures end in a balloon tip; other errors go
/// on to the caller, a database held by another program too (the caller makes the backup once
/// it is free). False when the backup is owed: the default backup folder, in the data folder,
/// is on a file system that cannot be written now (a roaming home mounted read-only); the
/// caller makes it once it can, and nobody is told meanwhile.
bool MakeBackup();

/// Makes every missing folder along `path`: "" when all exist now, else the reason.
QString CreateFolderPath(const QString& path);

/// Deletes the earlier copy with the oldest date-and-time prefix when at least `FilesCount`
/// earlier copies of `BackupedFileFull` are in the folder `pParentName` (ending in "/").
/// Only files named like this program's copies of that database count; the database itself,
/// `pKeep` (the copy just made), folders and links never do.
void ShowDir3_KillMinBackup(const QString& pParentName, qint16 FilesCount,
                            const QString& BackupedFileFull, const QString& pKeep = {});

/// The name of a copy of the database file `databaseFileName` made in the present minute.
QString BackupFileName(const QString& databaseFileName);
/// The name of such a copy when the database failed its integrity check: the date and time,
/// "_damaged_", the database's file name. Such copies are counted and pruned only among
/// themselves.
QString DamagedBackupFileName(const QString& databaseFileName);

}  // namespace mBackup
