// The minute's work while another program holds the database: which errors mean "busy", and
// when the user is told.

#include "ui/main/DatabaseWait.h"

#include "runtime/dao/DaoErrors.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

using mainwindow::DatabaseWait;
using vb::VbDate;

// Keeps the times on one fixed day, so the results do not depend on the real clock.
VbDate at(int h, int m, int s = 0) { return vb::DateTimeSerial(2025, 1, 15, h, m, s); }

TEST(DatabaseWait, OnlyALockHeldByAnotherConnectionIsAWait) {
    EXPECT_TRUE(mainwindow::isDatabaseBusy(dao::err::kLocked));
    for (const qint32 fault : {dao::err::kReadOnly, dao::err::kUnrecognizedFormat, dao::err::kTableNotFound,
                               dao::err::kReserved, dao::err::kDiskFull})
        EXPECT_FALSE(mainwindow::isDatabaseBusy(fault)) << fault;
}

TEST(DatabaseWait, TheUserIsToldOnceOnlyWhenTheDatabaseStaysBusyForMinutes) {
    // Each row: seconds after the first busy tick, and whether that busy tick tells the user.
    struct Step {
        int second;
        bool tells;
    };
    const QList<Step> steps = {{0, false}, {25, false}, {120, false}, {179, false}, {180, true}, {181, false},
                               {600, false}};
    DatabaseWait wait;
    // Seconds count from 9:30:00: at 179 (9:32:59) the wait is still silent, at 180 (9:33:00) it
    // tells, and 181 and 600 answer false because this wait has already told.
    for (const Step& step : steps)
        EXPECT_EQ(wait.busyAt(VbDate::fromSerialSeconds(at(9, 30).serialSeconds() + step.second)), step.tells)
            << step.second;
    EXPECT_TRUE(wait.freed()) << "the notice is taken away when the database is free";
    EXPECT_FALSE(wait.waiting());
}

TEST(DatabaseWait, AFreeDatabaseStartsTheCountAgain) {
    DatabaseWait wait;
    EXPECT_FALSE(wait.busyAt(at(9, 30)));
    // freed() answers whether a notice has to be taken away, and it also ends the wait, so the
    // next busy tick, 9:32, becomes the new start and 9:35 reaches the three minutes.
    EXPECT_FALSE(wait.freed()) << "a short wait was never told";
    EXPECT_FALSE(wait.busyAt(at(9, 32)));
    EXPECT_FALSE(wait.busyAt(at(9, 34))) << "two minutes of this wait, not four since the first";
    EXPECT_TRUE(wait.busyAt(at(9, 35)));
}

TEST(DatabaseWait, AClockSetBackDuringTheWaitStartsTheCountAgain) {
    DatabaseWait wait;
    EXPECT_FALSE(wait.busyAt(at(10, 0)));
    // A time before the start becomes the new start: 9:02:59 is then 179 seconds in and 9:03 is
    // 180. Counting on from 10:00 would keep the user uninformed until 10:03.
    EXPECT_FALSE(wait.busyAt(at(9, 0)));
    EXPECT_FALSE(wait.busyAt(at(9, 2, 59)));
    EXPECT_TRUE(wait.busyAt(at(9, 3)));
}

}  // namespace
