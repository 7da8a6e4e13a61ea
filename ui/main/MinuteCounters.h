#pragma once
// The minute counts of the main window's one-minute timer: minutes toward the next automatic
// backup and toward the hourly trim of the working set. The backup target is computed in
// 32-bit arithmetic and reached with ">=", so long periods (547 hours and more) work and a
// count that stands beyond a target lowered by the options window still leads to a backup.

#include <QtGlobal>

namespace mainwindow {

/// The unit of the backup period: BackupPeriodType 0 minutes, 1 hours.
inline constexpr qint16 kBackupPeriodInMinutes = 0;
inline constexpr int kTrimEveryMinutes = 60;

/// The number of minutes between two automatic backups; 0 when there are none.
qint32 BackupTargetMinutes(qint16 periodValue, qint16 periodType);

struct MinuteResult {
    bool backup = false;  ///< make a backup now (the count was set back to 0 first)
    bool trim = false;    ///< trim the working set now
};

/// Counts one connected minute: `backupMinutes` toward the backup target, `trimMinutes` toward
/// the trim. Nothing counts while no database is connected.
MinuteResult CountMinute(double& backupMinutes, qint32& trimMinutes, qint16 periodValue,
                         qint16 periodType, bool notConnected);

}  // namespace mainwindow
