// One running copy per user: the lock in the runtime folder, held by the first claim, given up
// with it, and taken over from a copy that died.

#include "runtime/os/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <gtest/gtest.h>

namespace {

TEST(SingleInstance, TheFirstClaimHoldsTheLockUntilItGoes) {
    auto first = std::make_unique<os::SingleInstance>(QStringLiteral("qbtest"));
    ASSERT_TRUE(first->claim());
    os::SingleInstance second(QStringLiteral("qbtest"));
    EXPECT_FALSE(second.claim());
    os::SingleInstance otherProgram(QStringLiteral("qbtest-other"));
    EXPECT_TRUE(otherProgram.claim());
    first.reset();
    os::SingleInstance third(QStringLiteral("qbtest"));
    EXPECT_TRUE(third.claim());
}

TEST(SingleInstance, ALockLeftByACopyThatDiedIsTakenOver) {
    os::SingleInstance probe(QStringLiteral("qbtest"));
    QFile lock(QDir(probe.folder()).filePath(QStringLiteral("qbtest.lock")));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // The lock file's own form: the process, the program and the host (no process 0x7ffffffe).
    lock.write("2147483646\nquillaby\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    EXPECT_TRUE(probe.claim());
}

TEST(SingleInstance, WithoutARunningCopyNobodyAnswers) {
    os::SingleInstance lonely(QStringLiteral("qbtest-alone"));
    EXPECT_FALSE(lonely.askRunningCopyToShow(200));
}

}  // namespace
