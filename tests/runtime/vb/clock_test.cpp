// The clock service: the system clock gives local time in whole seconds, a test clock can be
// installed and removed again.

#include "tests/support/ManualClock.h"
#include "runtime/vb/Clock.h"

#include "DateTestSupport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <gtest/gtest.h>

#include <time.h>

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

// The system clock's steady count goes on while the machine sleeps, so that a lease counted on
// it ends when it does for the other machines. A sleep is what makes the boot clock run ahead of
// the monotonic one: the case runs itself again in a time namespace whose boot clock stands ten
// minutes ahead (where the kernel or the container allows none, it skips, saying so).
TEST(ClockTest, TheSteadyCountGoesOnWhileTheMachineSleeps) {
    constexpr qint64 kSleptS = 600;
    const QByteArray inNamespace = qgetenv("QB_CLOCK_SLEPT");
    if (!inNamespace.isEmpty()) {
        timespec awake{};
        clock_gettime(CLOCK_MONOTONIC, &awake);
        const qint64 awakeMs = qint64(awake.tv_sec) * 1000 + awake.tv_nsec / 1000000;
        EXPECT_GE(vb::clock().monotonicMs() - awakeMs, kSleptS * 1000) << "the time asleep is not counted";
        return;
    }
    QProcess self;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QB_CLOCK_SLEPT"), QStringLiteral("1"));
    self.setProcessEnvironment(environment);
    self.start(QStringLiteral("unshare"),
               {QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--time"),
                QStringLiteral("--boottime"), QString::number(kSleptS), QCoreApplication::applicationFilePath(),
                QStringLiteral("--gtest_filter=ClockTest.TheSteadyCountGoesOnWhileTheMachineSleeps")});
    if (!self.waitForStarted()) GTEST_SKIP() << "unshare cannot be started: " << self.errorString().toStdString();
    ASSERT_TRUE(self.waitForFinished(-1));
    const QString errors = QString::fromLocal8Bit(self.readAllStandardError());
    if (self.exitCode() != 0 && errors.startsWith(QLatin1String("unshare:")))
        GTEST_SKIP() << "no time namespace here: " << errors.trimmed().toStdString();
    EXPECT_EQ(self.exitCode(), 0) << self.readAllStandardOutput().toStdString() << errors.toStdString();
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
