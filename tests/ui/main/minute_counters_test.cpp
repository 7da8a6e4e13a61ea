// The backup and trim minute counts of the one-minute timer.

#include "ui/main/MinuteCounters.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

using mainwindow::CountMinute;

/// Counts `minutes` connected minutes; returns the minutes (1-based) at which a backup ran.
QList<int> backupsIn(int minutes, qint16 value, qint16 type, double start = 0) {
    double count = start;
    qint32 trim = 0;
    QList<int> at;
    for (int minute = 1; minute <= minutes; ++minute)
        if (CountMinute(count, trim, value, type, false).backup) at.append(minute);
    return at;
}

TEST(MinuteCounters, BackupsFollowThePeriodInMinutesOrHours) {
    EXPECT_EQ(backupsIn(130, 1, 1), (QList<int>{60, 120}));
    EXPECT_EQ(backupsIn(31, 15, 0), (QList<int>{15, 30}));
    EXPECT_TRUE(backupsIn(500, 0, 1).isEmpty());
    EXPECT_TRUE(backupsIn(500, -3, 0).isEmpty());
}

TEST(MinuteCounters, LongPeriodsDoNotOverflowTheTarget) {
    // 600 hours: a 16-bit product would overflow; the target is 36,000 minutes.
    EXPECT_EQ(mainwindow::BackupTargetMinutes(600, 1), 36000);
    EXPECT_EQ(mainwindow::BackupTargetMinutes(32767, 1), 1966020);
    EXPECT_EQ(backupsIn(36000, 600, 1), (QList<int>{36000}));
}

TEST(MinuteCounters, ACountBeyondALoweredTargetStillBacksUp) {
    EXPECT_EQ(backupsIn(3, 10, 0, 25), (QList<int>{1}));
}

TEST(MinuteCounters, NothingCountsWhileNotConnectedAndTheTrimComesHourly) {
    double count = 7;
    qint32 trim = 59;
    EXPECT_FALSE(CountMinute(count, trim, 1, 0, true).backup);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(trim, 59);
    const mainwindow::MinuteResult result = CountMinute(count, trim, 1, 1, false);
    EXPECT_TRUE(result.trim);
    EXPECT_FALSE(result.backup);
    EXPECT_EQ(trim, 0);
    EXPECT_EQ(count, 8);
}

}  // namespace
