// The scheduler tick's decisions over whole minutes: the start-up check, a new minute, skipped
// minutes, and the clock going back.

#include "app/SchedulerTick.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

using session::PlanTick;
using session::TickInputs;
using session::TickPlan;
using vb::VbDate;

// Feeds PlanTick made-up clock times and checks the plan it returns, without a timer or a real
// clock. Each tick compares the current minute with the last one checked, and the plan says
// whether to check, to move on and to catch up. The caller carries the checked minute into the
// next tick's inputs, as the last test does.
VbDate at(int h, int m, int s = 0, int day = 15) { return vb::DateTimeSerial(2025, 1, day, h, m, s); }

// The start at 9:00 and the previous run at 8:00 lie in different minutes, so the start-up check
// is not skipped unless a test makes them equal.
TickInputs running(VbDate now, VbDate lastChecked) {
    TickInputs in;
    in.now = now;
    in.checkTime = lastChecked;
    in.startupTime = at(9, 0);
    in.previousRunTime = at(8, 0);
    return in;
}

TEST(TickPlan, BlockedTicksDoNothingAtAllNotEvenThePass) {
    // Five minutes have passed, which would otherwise bring a check and a catch-up.
    TickInputs in = running(at(10, 5), at(10, 0));
    in.blocked = true;
    EXPECT_TRUE(PlanTick(in).idle);
}

TEST(TickPlan, TheFirstTickChecksTheStartupMinuteUnlessThePreviousStartFellInItAndCheckedIt) {
    TickInputs in = running(at(9, 7, 30), at(9, 0));
    in.startupCheckPending = true;
    in.startupCheckMaySkip = true;
    TickPlan plan = PlanTick(in);
    EXPECT_TRUE(plan.clearStartupCheck);
    EXPECT_TRUE(plan.check);
    EXPECT_FALSE(plan.advance) << "no new-minute test on the first tick, even minutes later";
    EXPECT_FALSE(plan.catchUp);
    // The check is skipped only when both starts share a minute, skipping is allowed and the
    // previous run owes no check; the steps below lift the last two conditions in turn.
    in.previousRunTime = in.startupTime;
    EXPECT_FALSE(PlanTick(in).check);
    in.previousRunOwedCheck = true;
    EXPECT_TRUE(PlanTick(in).check) << "the previous start in this minute ended before its check was done";
    in.previousRunOwedCheck = false;
    in.startupCheckMaySkip = false;  // a fill later in the run always checks its minute
    EXPECT_TRUE(PlanTick(in).check);
}

// The check value also serves as the expected advance, since on ordinary ticks the two go
// together.
struct MinuteCase {
    const char* name;
    VbDate now;
    bool check;
    bool catchUp;
};

TEST(TickPlan, ComparesWholeMinutesAndCatchesUpWhatItSkipped) {
    const VbDate last = at(10, 0);
    const MinuteCase cases[] = {
        {"same minute", at(10, 0, 59), false, false},
        {"next minute", at(10, 1, 0), true, false},
        {"two minutes on", at(10, 2, 5), true, true},
        {"same minute of the next hour", at(11, 0, 3), true, true},
        {"same minute of the next day", at(10, 0, 3, 16), true, true},
        {"clock set back an hour", at(9, 0, 30), true, false},
        {"clock set back into the minute before", at(9, 59, 50), true, false},
        {"clock set back within the minute", at(10, 0, 0), false, false},
    };
    // At 10:02:05 after a check of 10:00, the minute 10:01 was skipped: 10:02 is checked and the
    // catch-up starts after 10:00. Going back to 9:59:50 is a new minute too, but skips nothing.
    // The date counts, so 10:00 on the next day differs.
    for (const MinuteCase& c : cases) {
        const TickPlan plan = PlanTick(running(c.now, last));
        EXPECT_EQ(plan.check, c.check) << c.name;
        EXPECT_EQ(plan.advance, c.check) << c.name;
        EXPECT_EQ(plan.catchUp, c.catchUp) << c.name;
        if (c.check) {
            EXPECT_EQ(plan.checkMinute, c.now.toMinute()) << c.name;
        }
        if (c.catchUp) {
            EXPECT_EQ(plan.catchUpAfter, last) << c.name;
        }
        EXPECT_FALSE(plan.idle) << c.name;
    }
}

TEST(TickPlan, AfterTheClockWentBackEachMinuteIsCheckedAgainAsItComesWithoutACatchUp) {
    // Minutes up to 10:02 were checked; the clock goes back to 09:30 and runs on. The check
    // itself records nothing twice (the tasks' own rows tell what they recorded).
    VbDate lastChecked = at(10, 2);
    QList<VbDate> checked;
    // One tick per second, so most ticks fall in a minute already checked and plan nothing.
    for (qint64 second = at(9, 30, 20).serialSeconds(); second <= at(10, 5).serialSeconds(); second += 1) {
        const TickPlan plan = PlanTick(running(VbDate::fromSerialSeconds(second), lastChecked));
        if (!plan.check) continue;
        EXPECT_FALSE(plan.catchUp);
        checked.append(plan.checkMinute);
        // Without this the last checked minute would stay at 10:02, and nearly every second would
        // be checked again.
        lastChecked = plan.checkMinute;
    }
    // From 9:30 to 10:05, both included, there are 36 minutes; the loop's last second, 10:05:00,
    // just brings in the last one.
    ASSERT_EQ(checked.size(), 36);
    for (int i = 0; i < checked.size(); ++i) EXPECT_EQ(checked[i], vb::DateAdd(vb::Interval::Minute, i, at(9, 30)));
}

}  // namespace
