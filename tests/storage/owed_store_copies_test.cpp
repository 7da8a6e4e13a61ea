// Two copies of the program starting together on a fresh state folder (a double click, or the
// autostart and a click, on a first run): the store of owed facts is made once, whichever copy
// makes it, and keeps both copies' facts; neither copy takes the other's store for damaged or
// is told anything. The copies are real processes (tests/storage/driver), many rounds over.

#include "tests/support/OtherConnection.h"
#include "tests/support/TempDir.h"

#include "storage/OwedFactsStore.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int kRounds = 150;

std::unique_ptr<QProcess> startCopy(const QString& folder, int task) {
    auto copy = std::make_unique<QProcess>();
    copy->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    copy->start(QStringLiteral(QB_OWED_STORE_PROGRAM), {folder, QString::number(task)});
    return copy;
}

TEST(TwoCopies, StartingTogetherOnAFreshStateFolderMakeOneStoreWithBothFacts) {
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        testsupport::TempDir dir;
        const QString folder = dir.file(QStringLiteral("state"));
        std::unique_ptr<QProcess> first = startCopy(folder, 1);
        std::unique_ptr<QProcess> second = startCopy(folder, 2);
        ASSERT_TRUE(first->waitForStarted(10000) && second->waitForStarted(10000));
        // Both wait for a line: they go at once.
        first->write("go\n");
        second->write("go\n");
        ASSERT_TRUE(first->waitForBytesWritten(10000) && second->waitForBytesWritten(10000));
        ASSERT_TRUE(first->waitForFinished(60000) && second->waitForFinished(60000));
        for (QProcess* copy : {first.get(), second.get()}) {
            EXPECT_EQ(copy->exitCode(), 0);
            EXPECT_EQ(copy->readAllStandardOutput().trimmed(), QByteArray("told 0 0 0 kept 1"));
        }
        testsupport::OtherConnection store(folder + QLatin1Char('/') + storage::OwedFactsStore::kFileName);
        EXPECT_EQ(store.texts("SELECT TaskID FROM OwedFacts WHERE SetAside = 0 ORDER BY TaskID"),
                  (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        // Nothing set aside, nothing half made left behind.
        EXPECT_EQ(QDir(folder).entryList({QStringLiteral("owed-facts.db*")}, QDir::Files),
                  (QStringList{QStringLiteral("owed-facts.db"), QStringLiteral("owed-facts.db-journal")}));
    }
}

}  // namespace
