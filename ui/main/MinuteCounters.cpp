/*
 * Turns a one-minute tick into yes-or-no decisions by advancing counters the caller owns and
 * restarting each one that reaches its limit.
 */
#include "ui/main/MinuteCounters.h"

namespace mainwindow {

qint32 BackupTargetMinutes(qint16 periodValue, qint16 periodType) {
    if (periodValue <= 0) return 0;
    const qint32 value = periodValue;
    return periodType == kBackupPeriodInMinutes ? value : value * 60;
}

MinuteResult CountMinute(double& backupMinutes, qint32& trimMinutes, qint16 periodValue,
                         qint16 periodType, bool notConnected) {
    MinuteResult result;
    if (notConnected) return result;
    // A target of 0 must stay out: any count would reach it, asking for a backup every minute.
    if (const qint32 target = BackupTargetMinutes(periodValue, periodType); target > 0) {
        backupMinutes += 1;
        if (backupMinutes >= target) {
            backupMinutes = 0;
            result.backup = true;
        }
    }
    // With 59 already counted, this minute makes 60: the trim is due and the count restarts.
    if (++trimMinutes >= kTrimEveryMinutes) {
        trimMinutes = 0;
        result.trim = true;
    }
    return result;
}

}  // namespace mainwindow
