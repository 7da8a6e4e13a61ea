// The clock service: the system clock gives local time in whole seconds, a test clock can be
// installed and removed again.

#include "tests/support/ManualClock.h"
#include "runtime/vb/Clock.h"

#include "DateTestSupport.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

TEST(ClockTest, SystemClockGivesLocalWallClockTimeInWholeSeconds) {
    const QDateTime before = QDateTime::currentDateTime();
    const vb::VbDate now = vb::Now();
    const QDateTime after = QDateTime::currentDateTime();
    const vb::VbDate low = datetest::at(before.date().year(), before.date().month(), before.date().day(),
                                        before.time().hour(), before.time().minute(), before.time().second());
    const vb::VbDate high = datetest::at(after.date().year(), after.date().month(), after.date().day(),
                                         after.time().hour(), after.time().minute(), after.time().second());
    EXPECT_LE(low, now);
    EXPECT_LE(now, high);
    EXPECT_EQ(vb::Today(), now.datePart());
    const qint64 first = vb::clock().monotonicMs();
    EXPECT_LE(first, vb::clock().monotonicMs());
}

TEST(ClockTest, InstalledClockIsUsedUntilTheSystemClockIsRestored) {
    auto manual = std::make_shared<testsupport::ManualClock>(datetest::at(2024, 2, 29, 23, 59, 30));
    const vb::Clock* system = &vb::clock();
    const std::shared_ptr<vb::Clock> previous = registry::install<vb::Clock>(manual);
    ASSERT_EQ(previous.get(), system);
    EXPECT_EQ(vb::Now(), datetest::at(2024, 2, 29, 23, 59, 30));
    manual->advanceSeconds(45);
    EXPECT_EQ(vb::Now(), datetest::at(2024, 3, 1, 0, 0, 15));
    EXPECT_EQ(vb::Today(), datetest::at(2024, 3, 1));
    EXPECT_EQ(vb::clock().monotonicMs(), 45000);
    EXPECT_EQ(registry::install<vb::Clock>(nullptr), manual);
    EXPECT_NE(&vb::clock(), manual.get());
    EXPECT_GT(vb::Year(vb::Now()), 2020);
}

}  // namespace
