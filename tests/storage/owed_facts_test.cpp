// The owed facts: one per occurrence and database, kept in a private store of the state folder
// that only ever takes the rows a change changes: a full disk, a read-only folder or a second
// copy of the program never empties or overwrites it; what it holds is checked when read, and
// a store, a folder or a file of an earlier version that is not what it should be is set aside
// or left alone, and told.

#include "storage/OwedFacts.h"
#include "storage/OwedFactsStore.h"

#include "tests/support/ManualClock.h"
#include "tests/support/OtherConnection.h"
#include "tests/support/SecondFileSystem.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using storage::OwedAction;
using storage::OwedFact;
using storage::OwedFacts;

vb::VbDate at(int h, int m) { return vb::DateTimeSerial(2025, 3, 10, h, m, 0); }

vb::VbDate minutesAfter(vb::VbDate date, qint64 minutes) {
    return vb::VbDate::fromSerialSeconds(date.serialSeconds() + minutes * 60);
}

/// The facts' times lie in the morning of the clock's day: kept, not too old.
class OwedFactsTest : public ::testing::Test {
protected:
    std::shared_ptr<testsupport::ManualClock> clock = std::make_shared<testsupport::ManualClock>(at(12, 0));

private:
    registry::Scoped<vb::Clock> installed_{clock};
};

OwedFact factOf(const QString& identity, qint32 taskId, vb::VbDate eventTime) {
    OwedFact fact;
    fact.identity = identity;
    fact.taskId = taskId;
    fact.eventTime = eventTime;
    fact.executedTime = eventTime;
    fact.path = QStringLiteral("/data/tasks.qlby");
    fact.file = QStringLiteral("2049:1234");
    return fact;
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

/// The occurrences a new reader of the folder finds, with their actions: "A 7 09:00 ok".
QStringList keptIn(const QString& folder) {
    QStringList kept;
    for (const OwedFact& fact : OwedFacts(folder).facts())
        kept << QStringLiteral("%1 %2 %3 %4")
                    .arg(fact.identity)
                    .arg(fact.taskId)
                    .arg(fact.eventTime.toStorageText().mid(11, 5), storage::actionText(fact.action));
    kept.sort();
    return kept;
}

QString storeOf(const QString& folder) { return folder + QLatin1Char('/') + storage::OwedFactsStore::kFileName; }

TEST_F(OwedFactsTest, AnOccurrenceIsOwedOncePerDatabaseAndItsActionOutlivesTheProgram) {
    testsupport::TempDir dir;
    const QString folder = dir.file(QStringLiteral("state"));
    {
        OwedFacts facts(folder);
        OwedFact missed = factOf(QStringLiteral("A"), 7, at(9, 0));
        missed.missed = true;
        missed.plannedTime = at(8, 45);
        facts.add(missed);
        facts.add(factOf(QStringLiteral("A"), 7, at(9, 0)));  // the same occurrence again
        facts.add(factOf(QStringLiteral("B"), 7, at(9, 0)));  // another database's task 7
        facts.add(factOf(QStringLiteral("A"), 7, at(10, 0)));
        facts.setAction(QStringLiteral("A"), 7, at(9, 0), OwedAction::Ok);
        facts.setAction(QStringLiteral("A"), 7, at(10, 0), OwedAction::Later, at(11, 30), true);
        facts.remove(QStringLiteral("B"), 7, at(9, 0));
        EXPECT_TRUE(facts.isSaved());
        EXPECT_FALSE(facts.takeNews().any());
    }
    namespace fs = std::filesystem;
    EXPECT_EQ(fs::status(storeOf(folder).toStdString()).permissions(), fs::perms::owner_read | fs::perms::owner_write)
        << "private to the user";
    EXPECT_EQ(fs::status(folder.toStdString()).permissions(), fs::perms::owner_all);

    OwedFacts read(folder);
    EXPECT_FALSE(read.takeNews().any());
    ASSERT_EQ(read.size(), 2);
    const OwedFact* first = read.find(QStringLiteral("A"), 7, at(9, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->missed);
    EXPECT_EQ(first->plannedTime, at(8, 45));
    EXPECT_EQ(first->action, OwedAction::Ok);
    EXPECT_EQ(first->path, QStringLiteral("/data/tasks.qlby"));
    EXPECT_EQ(first->file, QStringLiteral("2049:1234"));
    const OwedFact* later = read.find(QStringLiteral("A"), 7, at(10, 0));
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->action, OwedAction::Later);
    EXPECT_EQ(later->laterTo, at(11, 30));
    EXPECT_TRUE(later->laterEachStartup);
    EXPECT_EQ(read.find(QStringLiteral("B"), 7, at(9, 0)), nullptr);
}

TEST_F(OwedFactsTest, EachFactHasANumberOfItsOwnForTheRun) {
    OwedFacts facts;
    const qint64 a = facts.add(factOf(QStringLiteral("A"), 1, at(9, 0)));
    const qint64 b = facts.add(factOf(QStringLiteral("A"), 2, at(9, 0)));
    EXPECT_EQ(facts.add(factOf(QStringLiteral("A"), 1, at(9, 0))), a) << "the same occurrence, the same fact";
    facts.remove(QStringLiteral("A"), 1, at(9, 0));
    const qint64 c = facts.add(factOf(QStringLiteral("A"), 1, at(9, 0)));
    EXPECT_NE(c, a) << "a number is never given again";
    EXPECT_EQ(facts.factById(a), nullptr);
    for (const qint64 id : {b, c}) {
        const OwedFact* fact = facts.factById(id);
        ASSERT_NE(fact, nullptr);
        EXPECT_EQ(fact->id, id);
    }
    EXPECT_EQ(facts.factById(0), nullptr) << "0 is no fact's number";
}

// Facts of two databases, interleaved, most of them gone in an order of their own (the memory
// their places took is given back on the way): each left is found by its occurrence and its
// number, listed under its database by event time, and the newest names its database's path.
TEST_F(OwedFactsTest, FactsLeftAreFoundAndListedAsOthersGoInAnyOrder) {
    const QString databases[] = {QStringLiteral("A"), QStringLiteral("B")};
    constexpr int kFacts = 600;
    const auto factNumbered = [&](int n) {
        OwedFact fact = factOf(databases[n % 2], 1, minutesAfter(at(0, 0), n / 2));
        fact.path = QStringLiteral("/data/%1.qlby").arg(n);
        return fact;
    };
    // A's facts go but each third; B's go from the newest down to the 30th.
    const auto stays = [](int n) { return n % 2 == 0 ? n % 3 == 0 : n < 60; };
    OwedFacts facts;
    QList<qint64> ids;
    for (int n = 0; n < kFacts; ++n) ids.append(facts.add(factNumbered(n)));
    for (int n = kFacts - 1; n >= 0; --n)
        if (!stays(n) && n % 2 == 1) facts.remove(databases[1], 1, factNumbered(n).eventTime);
    for (int n = 0; n < kFacts; ++n)
        if (!stays(n) && n % 2 == 0) facts.remove(databases[0], 1, factNumbered(n).eventTime);

    QList<qint64> left;
    for (int n = 0; n < kFacts; ++n) {
        const OwedFact fact = factNumbered(n);
        const OwedFact* found = facts.find(fact.identity, fact.taskId, fact.eventTime);
        ASSERT_EQ(found != nullptr, stays(n)) << n;
        ASSERT_EQ(facts.factById(ids[n]), found) << n;
        if (found == nullptr) continue;
        EXPECT_EQ(found->id, ids[n]);
        EXPECT_EQ(found->path, fact.path);
        left.append(ids[n]);
    }
    EXPECT_EQ(facts.size(), left.size());
    QList<qint64> listed;
    for (const OwedFact& fact : facts.facts()) listed.append(fact.id);
    EXPECT_EQ(listed, left) << "in the order they were kept";
    EXPECT_EQ(facts.countOf(databases[0]), 100);
    EXPECT_EQ(facts.countOf(databases[1]), 30);
    const QList<OwedFact> ofB = facts.factsOf(databases[1]);
    ASSERT_EQ(ofB.size(), 30);
    for (qsizetype i = 0; i < ofB.size(); ++i) EXPECT_EQ(ofB[i].id, ids[2 * i + 1]);
    const QList<std::pair<QString, QString>> expected = {{databases[0], QStringLiteral("/data/594.qlby")},
                                                         {databases[1], QStringLiteral("/data/59.qlby")}};
    EXPECT_EQ(facts.databases(), expected) << "each with the path of its newest fact";

    for (int n = 1; n < 60; n += 2) facts.remove(databases[1], 1, factNumbered(n).eventTime);
    EXPECT_EQ(facts.countOf(databases[1]), 0);
    EXPECT_TRUE(facts.factsOf(databases[1]).isEmpty());
    EXPECT_EQ(facts.databases().size(), 1);
    const qint64 again = facts.add(factNumbered(1));
    EXPECT_GT(again, ids.last()) << "a number is never given again";
    EXPECT_EQ(facts.find(databases[1], 1, factNumbered(1).eventTime), facts.factById(again));

    // The oldest go, those kept since stay: each is still found by its number, and so is one
    // kept after; once every fact went, a new one is found by its number too.
    for (int n = 0; n < kFacts - 60; n += 2) facts.remove(databases[0], 1, factNumbered(n).eventTime);
    for (int n = 0; n < kFacts; n += 2)
        EXPECT_EQ(facts.factById(ids[n]) != nullptr, n >= kFacts - 60 && stays(n)) << n;
    const qint64 newest = facts.add(factNumbered(kFacts));
    for (const qint64 id : {again, newest}) {
        const OwedFact* fact = facts.factById(id);
        ASSERT_NE(fact, nullptr);
        EXPECT_EQ(fact->id, id);
    }
    for (const OwedFact& fact : facts.facts()) facts.remove(fact.identity, fact.taskId, fact.eventTime);
    EXPECT_TRUE(facts.isEmpty());
    EXPECT_EQ(facts.factById(newest), nullptr);
    const qint64 afterAll = facts.add(factNumbered(0));
    ASSERT_NE(facts.factById(afterAll), nullptr);
    EXPECT_EQ(facts.factById(afterAll)->eventTime, factNumbered(0).eventTime);
    EXPECT_EQ(facts.size(), 1);
}

// Changes held back for one write while facts go in between are written as they stand at its
// end: the facts added and still kept, none of those that went.
TEST_F(OwedFactsTest, AWriteHeldBackWhileFactsGoWritesTheFactsLeft) {
    testsupport::TempDir dir;
    const QString folder = dir.file(QStringLiteral("state"));
    QStringList expected;
    {
        OwedFacts facts(folder);
        const OwedFacts::WritesTogether oneWrite(&facts);
        for (int n = 0; n < 600; ++n) facts.add(factOf(QStringLiteral("A"), 1 + n % 3, minutesAfter(at(0, 0), n)));
        for (int n = 0; n < 600; ++n) {
            const vb::VbDate event = minutesAfter(at(0, 0), n);
            if (n % 5 != 0) facts.remove(QStringLiteral("A"), 1 + n % 3, event);
            else if (n % 2 == 0) facts.setAction(QStringLiteral("A"), 1 + n % 3, event, OwedAction::Ok);
        }
        for (int n = 0; n < 600; n += 5)
            expected << QStringLiteral("A %1 %2 %3")
                            .arg(1 + n % 3)
                            .arg(minutesAfter(at(0, 0), n).toStorageText().mid(11, 5),
                                 storage::actionText(n % 2 == 0 ? OwedAction::Ok : OwedAction::None));
    }
    expected.sort();
    EXPECT_EQ(keptIn(folder), expected);
}

TEST_F(OwedFactsTest, ARemindLaterComesBackOnceAtItsTimeAndOneForTheNextStartAtTheNextStart) {
    testsupport::TempDir dir;
    const QString folder = dir.file(QStringLiteral("state"));
    {
        OwedFacts facts(folder);
        for (qint32 task = 1; task <= 4; ++task) facts.add(factOf(QStringLiteral("A"), task, at(9, 0)));
        facts.setAction(QStringLiteral("A"), 1, at(9, 0), OwedAction::Later, at(9, 10));
        facts.setAction(QStringLiteral("A"), 2, at(9, 0), OwedAction::Later, at(9, 5));
        facts.setAction(QStringLiteral("A"), 3, at(9, 0), OwedAction::Later);  // at the next start
        facts.setAction(QStringLiteral("A"), 4, at(9, 0), OwedAction::Later, at(9, 20));
        facts.setAction(QStringLiteral("A"), 4, at(9, 0), OwedAction::Ok);  // dismissed before its time
        EXPECT_TRUE(facts.takeComingBack(at(9, 4)).isEmpty());
        const QList<OwedFact> five = facts.takeComingBack(at(9, 6));
        ASSERT_EQ(five.size(), 1);
        EXPECT_EQ(five.first().taskId, 2);
        EXPECT_TRUE(five.first().back);
        EXPECT_TRUE(facts.find(QStringLiteral("A"), 2, at(9, 0))->back);
        const QList<OwedFact> ten = facts.takeComingBack(at(9, 30));
        ASSERT_EQ(ten.size(), 1) << "each once; the one for the next start and the dismissed one not now";
        EXPECT_EQ(ten.first().taskId, 1);
        // Put off again, it comes back at its new time.
        facts.setAction(QStringLiteral("A"), 1, at(9, 0), OwedAction::Later, at(9, 40));
        EXPECT_FALSE(facts.find(QStringLiteral("A"), 1, at(9, 0))->back);
        EXPECT_TRUE(facts.takeComingBack(at(9, 35)).isEmpty());
        EXPECT_EQ(facts.takeComingBack(at(9, 40)).size(), 1);
    }
    OwedFacts next(folder);
    EXPECT_TRUE(next.find(QStringLiteral("A"), 3, at(9, 0))->back) << "due again at the next start";
    EXPECT_FALSE(next.find(QStringLiteral("A"), 1, at(9, 0))->back) << "a time of its own comes at that time";
    EXPECT_EQ(next.takeComingBack(at(9, 41)).size(), 2) << "both whose time has come: still due";
}

/// The times the fact's reminder came back at, as the store writes them.
std::string comingBacksOf(const OwedFact* fact) {
    return fact == nullptr ? "no fact" : storage::comingBacksText(fact->comingBacks).toStdString();
}

// A reminder put off, back at its time and answered again keeps each time it came back before
// that answer: in the store, for the next run, and for another copy that noted no answer.
TEST_F(OwedFactsTest, EachTimeARemindLaterCameBackIsKeptWithTheNextAnswer) {
    testsupport::TempDir dir;
    const QString folder = dir.file(QStringLiteral("state"));
    const QString a = QStringLiteral("A");
    OwedFacts facts(folder);
    OwedFacts other(folder);
    facts.add(factOf(a, 1, at(9, 0)));
    other.refresh();
    facts.setAction(a, 1, at(9, 0), OwedAction::Later, at(9, 5));
    facts.setAction(a, 1, at(9, 0), OwedAction::Later, at(9, 7));  // put off again before it came back
    ASSERT_EQ(facts.takeComingBack(at(9, 7)).size(), 1);
    facts.setAction(a, 1, at(9, 0), OwedAction::Later, at(9, 9));
    ASSERT_EQ(facts.takeComingBack(at(9, 9)).size(), 1);
    facts.setAction(a, 1, at(9, 0), OwedAction::Ok);
    const std::string comingBacks = "2025-03-10 09:07:00,2025-03-10 09:09:00";
    EXPECT_EQ(comingBacksOf(facts.find(a, 1, at(9, 0))), comingBacks);
    EXPECT_EQ(comingBacksOf(OwedFacts(folder).find(a, 1, at(9, 0))), comingBacks) << "the next run";
    other.refresh();
    EXPECT_EQ(other.find(a, 1, at(9, 0))->action, OwedAction::Ok);
    EXPECT_EQ(comingBacksOf(other.find(a, 1, at(9, 0))), comingBacks) << "taken in with the answer";
}

// The store of an earlier version has no column for the coming-backs: its facts are read where
// it cannot be written, and once it can be, it takes the column and keeps them.
TEST_F(OwedFactsTest, AStoreOfAnEarlierVersionIsReadAndKeepsComingBacksOnceWritable) {
    testsupport::TempDir dir;
    const QString folder = dir.file(QStringLiteral("state"));
    const QString a = QStringLiteral("A");
    {
        OwedFacts facts(folder);
        facts.add(factOf(a, 1, at(9, 0)));
        facts.setAction(a, 1, at(9, 0), OwedAction::Later, at(9, 5));
    }
    {
        testsupport::OtherConnection other(storeOf(folder));
        ASSERT_TRUE(other.run("ALTER TABLE OwedFacts DROP COLUMN ComingBacks")) << other.error().toStdString();
    }
    {
        testsupport::ReadOnlyFolder readOnly(folder);
        if (!readOnly.active()) GTEST_SKIP() << readOnly.why().toStdString();
        OwedFacts facts(folder);
        ASSERT_NE(facts.find(a, 1, at(9, 0)), nullptr) << "read where it cannot be written";
        EXPECT_EQ(facts.find(a, 1, at(9, 0))->laterTo, at(9, 5));
        EXPECT_EQ(facts.takeNews().notKept, storeOf(folder)) << "and nothing else told of it";
    }
    {
        OwedFacts facts(folder);
        ASSERT_EQ(facts.takeComingBack(at(9, 5)).size(), 1);
        facts.setAction(a, 1, at(9, 0), OwedAction::Later, at(9, 9));
        EXPECT_TRUE(facts.isSaved());
        EXPECT_FALSE(facts.takeNews().any());
    }
    EXPECT_EQ(comingBacksOf(OwedFacts(folder).find(a, 1, at(9, 0))), "2025-03-10 09:05:00");
}

/// Writes into `path` until its volume is full.
void fillUp(const QString& path) {
    QFile fill(path);
    ASSERT_TRUE(fill.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    while (fill.write(block) == block.size() && fill.flush()) {
    }
}

QString keptLine(qint32 task, const char* action = "none") {
    return QStringLiteral("A %1 09:00 %2").arg(task).arg(QLatin1String(action));
}

QStringList sorted(QStringList lines) {
    lines.sort();
    return lines;
}

// The store never loses what it took: a change it cannot take (a read-only folder; a full disk
// once the room the store keeps is spent) leaves the file as it was, stays in memory, is told
// once, and is written with the next change once the store takes it again.
TEST_F(OwedFactsTest, AChangeTheStoreCannotTakeLeavesItWholeAndIsWrittenOnceItCan) {
    enum class Trouble { ReadOnlyFolder, FullDisk };
    for (const Trouble trouble : {Trouble::ReadOnlyFolder, Trouble::FullDisk}) {
        SCOPED_TRACE(trouble == Trouble::FullDisk ? "a full disk" : "a read-only folder");
        testsupport::TempDir dir;
        testsupport::SecondFileSystem small(dir.path(), 256 * 1024);
        if (trouble == Trouble::FullDisk && !small.ownMount()) GTEST_SKIP() << small.how().toStdString();
        const QString folder = (trouble == Trouble::FullDisk ? small.path() : dir.path()) + QStringLiteral("/state");
        OwedFacts facts(folder);
        facts.add(factOf(QStringLiteral("A"), 1, at(9, 0)));
        QByteArray before = contentOf(storeOf(folder));
        ASSERT_FALSE(before.isEmpty());
        QStringList kept{keptLine(1)};
        const QString filler = small.path() + QStringLiteral("/filler");
        qint32 refused = 0;
        {
            std::optional<testsupport::ReadOnlyFolder> readOnly;
            if (trouble == Trouble::ReadOnlyFolder) {
                readOnly.emplace(folder);
                if (!readOnly->active()) GTEST_SKIP() << readOnly->why().toStdString();
            } else {
                fillUp(filler);
            }
            // Occurrences come due, one write each, until the store cannot take one.
            for (qint32 task = 2; refused == 0 && task < 100000; ++task) {
                facts.add(factOf(QStringLiteral("A"), task, at(9, 0)));
                if (!facts.isSaved()) {
                    refused = task;
                    break;
                }
                kept << keptLine(task);
                before = contentOf(storeOf(folder));
            }
            ASSERT_NE(refused, 0);
            facts.setAction(QStringLiteral("A"), 1, at(9, 0), OwedAction::Ok);
            EXPECT_FALSE(facts.isSaved());
            EXPECT_EQ(contentOf(storeOf(folder)), before) << "the file is never left half written";
            EXPECT_EQ(keptIn(folder), sorted(kept)) << "what it held, whole";
            EXPECT_NE(facts.find(QStringLiteral("A"), refused, at(9, 0)), nullptr) << "memory keeps it meanwhile";
            EXPECT_EQ(facts.takeNews().notKept, storeOf(folder)) << "the user is told";
            facts.add(factOf(QStringLiteral("A"), refused + 1, at(9, 0)));
            EXPECT_FALSE(facts.takeNews().any()) << "once";
            if (trouble == Trouble::FullDisk) {
                ASSERT_TRUE(QFile::remove(filler));
            }
        }
        facts.refresh();
        EXPECT_TRUE(facts.isSaved());
        EXPECT_TRUE(facts.takeNews().keptAgain) << "what the user was told is over";
        kept[0] = keptLine(1, "ok");
        kept << keptLine(refused) << keptLine(refused + 1);
        EXPECT_EQ(keptIn(folder), sorted(kept));
    }
}

// The database and the state folder on one volume that fills up: what comes due while it is
// full (hours of a minutely task) and what the user does meanwhile reach the store from the
// room it keeps, nobody is told of trouble, and after a log-off the reminder the user
// dismissed is not due again.
TEST_F(OwedFactsTest, AFullVolumeLeavesRoomForTheFactsOfItsHours) {
    testsupport::TempDir dir;
    testsupport::SecondFileSystem volume(dir.path(), 4 * 1024 * 1024);
    if (!volume.ownMount()) GTEST_SKIP() << volume.how().toStdString();
    const QString folder = volume.path() + QStringLiteral("/state");
    constexpr qint64 kMinutes = 3 * 60;
    {
        OwedFacts facts(folder);
        facts.add(factOf(QStringLiteral("A"), 1, at(9, 0)));
        fillUp(volume.path() + QStringLiteral("/filler"));
        facts.setAction(QStringLiteral("A"), 1, at(9, 0), OwedAction::Ok);
        for (qint64 minute = 1; minute <= kMinutes; ++minute)
            facts.add(factOf(QStringLiteral("A"), 2, minutesAfter(at(9, 0), minute)));
        EXPECT_TRUE(facts.isSaved());
        EXPECT_FALSE(facts.takeNews().any());
    }
    OwedFacts afterLogOff(folder);
    EXPECT_EQ(afterLogOff.size(), kMinutes + 1);
    ASSERT_NE(afterLogOff.find(QStringLiteral("A"), 1, at(9, 0)), nullptr);
    EXPECT_EQ(afterLogOff.find(QStringLiteral("A"), 1, at(9, 0))->action, OwedAction::Ok);
    EXPECT_FALSE(afterLogOff.takeNews().any());
}

// Two copies of the program on one state folder (two sessions of one user, a shared home):
// each adds, changes and removes the rows of its own occurrences; none writes the other's over.
TEST_F(OwedFactsTest, TwoCopiesSharingTheStoreKeepEachOthersFacts) {
    testsupport::TempDir dir;
    const QString folder = dir.file(QStringLiteral("state"));
    OwedFacts first(folder);
    OwedFacts second(folder);
    first.add(factOf(QStringLiteral("A"), 1, at(9, 0)));
    second.add(factOf(QStringLiteral("A"), 1, at(9, 0)));  // both carried it out
    first.setAction(QStringLiteral("A"), 1, at(9, 0), OwedAction::Ok);
    second.add(factOf(QStringLiteral("A"), 2, at(9, 1)));  // the second alone, after the first's OK
    first.add(factOf(QStringLiteral("A"), 3, at(9, 2)));
    second.add(factOf(QStringLiteral("A"), 4, at(9, 3)));
    second.remove(QStringLiteral("A"), 4, at(9, 3));
    EXPECT_TRUE(first.isSaved());
    EXPECT_TRUE(second.isSaved());
    EXPECT_EQ(keptIn(folder), (QStringList{QStringLiteral("A 1 09:00 ok"), QStringLiteral("A 2 09:01 none"),
                                           QStringLiteral("A 3 09:02 none")}))
        << "the first's OK stays, and both copies' facts are there";

    // Each takes in what the other left, with what the user did there.
    second.refresh();
    EXPECT_EQ(second.find(QStringLiteral("A"), 1, at(9, 0))->action, OwedAction::Ok);
    EXPECT_NE(second.find(QStringLiteral("A"), 3, at(9, 2)), nullptr);
    first.refresh();
    EXPECT_NE(first.find(QStringLiteral("A"), 2, at(9, 1)), nullptr);
    EXPECT_EQ(first.find(QStringLiteral("A"), 4, at(9, 3)), nullptr);
    // One records the occurrence and forgets it; the other still holds it in memory, and the
    // history decides there (scheduler/OwedRecording.h).
    first.remove(QStringLiteral("A"), 2, at(9, 1));
    second.refresh();
    EXPECT_NE(second.find(QStringLiteral("A"), 2, at(9, 1)), nullptr);
    EXPECT_EQ(keptIn(folder).size(), 2);
}

// A copy looks only at what the others wrote since it last looked: that has to be all of it,
// also a row written after another copy removed its newest one.
TEST_F(OwedFactsTest, ARefreshTakesInEveryChangeAnotherCopyMadeSinceItLastLooked) {
    testsupport::TempDir dir;
    const QString folder = dir.file(QStringLiteral("state"));
    OwedFacts first(folder);
    OwedFacts second(folder);
    first.add(factOf(QStringLiteral("A"), 1, at(9, 0)));
    second.refresh();
    ASSERT_NE(second.find(QStringLiteral("A"), 1, at(9, 0)), nullptr);
    // The newest row recorded and removed, and another written after it.
    first.remove(QStringLiteral("A"), 1, at(9, 0));
    first.add(factOf(QStringLiteral("A"), 2, at(9, 1)));
    second.refresh();
    EXPECT_NE(second.find(QStringLiteral("A"), 2, at(9, 1)), nullptr);
    // What the user did there, on a fact read before.
    first.setAction(QStringLiteral("A"), 2, at(9, 1), OwedAction::Ok);
    second.refresh();
    EXPECT_EQ(second.find(QStringLiteral("A"), 2, at(9, 1))->action, OwedAction::Ok);
    // And the other way, after each wrote rows of its own in between.
    second.add(factOf(QStringLiteral("A"), 3, at(9, 2)));
    first.add(factOf(QStringLiteral("A"), 4, at(9, 3)));
    second.add(factOf(QStringLiteral("A"), 5, at(9, 4)));
    first.refresh();
    EXPECT_NE(first.find(QStringLiteral("A"), 3, at(9, 2)), nullptr);
    EXPECT_NE(first.find(QStringLiteral("A"), 5, at(9, 4)), nullptr);
    second.refresh();
    EXPECT_NE(second.find(QStringLiteral("A"), 4, at(9, 3)), nullptr);
    EXPECT_FALSE(first.takeNews().any());
    EXPECT_FALSE(second.takeNews().any());
}

// The user gives a database up that will not come back: its facts go, also those another copy
// left in the store; another database's stay.
TEST_F(OwedFactsTest, TheFactsOfADatabaseTheUserGaveUpAreLetGo) {
    testsupport::TempDir dir;
    const QString folder = dir.file(QStringLiteral("state"));
    OwedFacts facts(folder);
    OwedFacts otherCopy(folder);
    facts.add(factOf(QStringLiteral("gone"), 1, at(9, 0)));
    facts.add(factOf(QStringLiteral("kept"), 1, at(9, 0)));
    otherCopy.add(factOf(QStringLiteral("gone"), 2, at(9, 5)));
    EXPECT_EQ(facts.letGo(QStringLiteral("gone")), 2);
    EXPECT_EQ(facts.countOf(QStringLiteral("gone")), 0);
    EXPECT_TRUE(facts.isSaved());
    EXPECT_EQ(keptIn(folder), QStringList{QStringLiteral("kept 1 09:00 none")});
}

// A fact is kept for a bound of days: one older when it is read (its database never came
// back) is set aside in the store, neither shown nor recorded, and told once.
TEST_F(OwedFactsTest, FactsOlderThanTheBoundAreSetAsideAndToldOnce) {
    testsupport::TempDir dir;
    const QString folder = dir.file(QStringLiteral("state"));
    const vb::VbDate now = at(12, 0);
    const auto daysBefore = [&](qint64 days) { return minutesAfter(now, -days * 24 * 60); };
    {
        OwedFacts facts(folder);
        facts.add(factOf(QStringLiteral("A"), 1, daysBefore(OwedFacts::kKeptDays + 1)));
        facts.add(factOf(QStringLiteral("A"), 2, daysBefore(OwedFacts::kKeptDays - 1)));
        facts.add(factOf(QStringLiteral("A"), 3, vb::DateTimeSerial(1850, 3, 10, 9, 0, 0)));
    }
    OwedFacts facts(folder);
    EXPECT_EQ(facts.size(), 1);
    EXPECT_NE(facts.find(QStringLiteral("A"), 2, daysBefore(OwedFacts::kKeptDays - 1)), nullptr);
    const OwedFacts::News news = facts.takeNews();
    EXPECT_EQ(news.factsTooOld, 2);
    EXPECT_EQ(news.tooOldIn, storeOf(folder));
    EXPECT_EQ(news.factsSetAside, 0) << "no fault of the store";
    EXPECT_EQ(testsupport::OtherConnection(storeOf(folder)).texts("SELECT count(*) FROM OwedFacts WHERE SetAside <> 0"),
              QStringList{QStringLiteral("2")})
        << "kept, for whoever looks";
    EXPECT_FALSE(OwedFacts(folder).takeNews().any()) << "told once";
}

// Another program changed the store's table so that it refuses every row (a column that takes
// no Null): what it refuses is kept in memory and told, as for a full disk.
TEST_F(OwedFactsTest, AStoreThatRefusesTheRowsIsToldAndTheFactsStayInMemory) {
    testsupport::TempDir dir;
    const QString folder = dir.file(QStringLiteral("state"));
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        testsupport::OtherConnection other(storeOf(folder));
        ASSERT_TRUE(other.run("CREATE TABLE OwedFacts (DatabaseKey TEXT, TaskID INTEGER, EventTime TEXT, "
                              "ExecutedTime TEXT, PlannedTime TEXT, Missed INTEGER, UserAction TEXT, LaterTo TEXT, "
                              "LaterEachStartup INTEGER, DatabasePath TEXT, DatabaseFile TEXT, "
                              "SetAside INTEGER NOT NULL DEFAULT 0, Extra TEXT NOT NULL)"))
            << other.error().toStdString();
    }
    OwedFacts facts(folder);
    facts.add(factOf(QStringLiteral("A"), 1, at(9, 0)));
    facts.setAction(QStringLiteral("A"), 1, at(9, 0), OwedAction::Ok);
    EXPECT_FALSE(facts.isSaved());
    ASSERT_NE(facts.find(QStringLiteral("A"), 1, at(9, 0)), nullptr) << "memory keeps it";
    EXPECT_EQ(facts.find(QStringLiteral("A"), 1, at(9, 0))->action, OwedAction::Ok);
    EXPECT_EQ(facts.takeNews().notKept, storeOf(folder)) << "the user is told";
    EXPECT_TRUE(keptIn(folder).isEmpty());
}

TEST_F(OwedFactsTest, AStoreThatIsNotAStoreOfFactsIsSetAsideWithItsBytesAndANewOneTakesItsPlace) {
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"bytes of no database", QByteArrayLiteral("\x00\x01\xff\xfe not a database at all")},
        {"text", QByteArray("task 7 at nine\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const QString folder = dir.file(QStringLiteral("state"));
        ASSERT_TRUE(QDir().mkpath(folder));
        writeFile(storeOf(folder), c.bytes);
        OwedFacts facts(folder);
        const OwedFacts::News news = facts.takeNews();
        ASSERT_EQ(news.setAside.size(), 1);
        EXPECT_EQ(contentOf(news.setAside.first()), c.bytes) << "kept as it was, for whoever looks";
        facts.add(factOf(QStringLiteral("A"), 1, at(9, 0)));
        EXPECT_TRUE(facts.isSaved());
        EXPECT_EQ(keptIn(folder), QStringList{QStringLiteral("A 1 09:00 none")});
    }
    // A store cut off after its first pages: its header still says database.
    testsupport::TempDir dir;
    const QString folder = dir.file(QStringLiteral("state"));
    {
        OwedFacts facts(folder);
        const OwedFacts::WritesTogether oneWrite(&facts);
        for (qint32 task = 1; task <= 300; ++task) facts.add(factOf(QStringLiteral("A"), task, at(9, 0)));
    }
    ASSERT_TRUE(QFile::resize(storeOf(folder), 2 * 4096));
    OwedFacts facts(folder);
    EXPECT_EQ(facts.takeNews().setAside.size(), 1);
    EXPECT_TRUE(facts.isEmpty());
}

// Earlier versions made the store where it stands: another copy starting at that moment finds
// an empty file, or a database without tables yet. It is completed, not taken for damaged.
TEST_F(OwedFactsTest, AStoreBeingMadeWhereItStandsIsCompletedNotSetAside) {
    struct Case {
        const char* what;
        const char* sql;  ///< what makes the file, nothing: left empty
    };
    const Case cases[] = {
        {"an empty file", nullptr},
        {"a database without tables", "PRAGMA application_id = 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const QString folder = dir.file(QStringLiteral("state"));
        ASSERT_TRUE(QDir().mkpath(folder));
        writeFile(storeOf(folder), QByteArray());
        if (c.sql != nullptr) {
            ASSERT_TRUE(testsupport::OtherConnection(storeOf(folder)).run(c.sql));
        }
        {
            OwedFacts facts(folder);
            EXPECT_FALSE(facts.takeNews().any());
            facts.add(factOf(QStringLiteral("A"), 1, at(9, 0)));
            EXPECT_TRUE(facts.isSaved());
        }
        EXPECT_EQ(keptIn(folder), QStringList{keptLine(1)});
        EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.damaged-*")}, QDir::Files).isEmpty());
    }
}

// Nothing the user does not own, or that is not what it should be, is used: it stays as it
// is, the user is told once, and the facts are kept in memory meanwhile.
TEST_F(OwedFactsTest, AStoreOrFolderThatIsNotTheUsersOwnIsLeftAsItIs) {
    struct Case {
        const char* what;
        /// Puts the thing in place of the folder's store (or the folder); false: cannot here.
        std::function<bool(const QString& folder, const QString& target)> make;
        bool refusesTheFolder;
    };
    const auto asAnotherUser = [](const QString& path) {
        return ::geteuid() == 0 && ::lchown(QFile::encodeName(path).constData(), 12345, 12345) == 0;
    };
    const Case cases[] = {
        {"a link to another file",
         [](const QString& folder, const QString& target) { return QFile::link(target, storeOf(folder)); }, false},
        {"a folder", [](const QString& folder, const QString&) { return QDir().mkdir(storeOf(folder)); }, false},
        {"another user's file",
         [&](const QString& folder, const QString& target) {
             return QFile::copy(target, storeOf(folder)) && asAnotherUser(storeOf(folder));
         },
         false},
        {"the folder a link",
         [](const QString& folder, const QString& target) {
             return QDir().rmdir(folder) && QFile::link(QFileInfo(target).absolutePath(), folder);
         },
         true},
        {"another user's folder", [&](const QString& folder, const QString&) { return asAnotherUser(folder); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const QString folder = dir.file(QStringLiteral("state"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString target = dir.file(QStringLiteral("elsewhere/kept.txt"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(target).absolutePath()));
        writeFile(target, "the user's own notes");
        ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        if (!c.make(folder, target)) {
            std::cout << "skipped (needs root): " << c.what << '\n';
            continue;
        }
        OwedFacts facts(folder);
        EXPECT_EQ(facts.takeNews().refused, c.refusesTheFolder ? folder : storeOf(folder));
        facts.add(factOf(QStringLiteral("A"), 1, at(9, 0)));
        facts.refresh();
        EXPECT_NE(facts.find(QStringLiteral("A"), 1, at(9, 0)), nullptr);
        EXPECT_FALSE(facts.takeNews().any()) << "told once";
        EXPECT_EQ(contentOf(target), QByteArray("the user's own notes"));
        namespace fs = std::filesystem;
        EXPECT_EQ(fs::status(target.toStdString()).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
            << "not made private either";
        EXPECT_EQ(QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files),
                  QStringList{QStringLiteral("kept.txt")});
    }
}

// A fact the store holds that names a time no date holds, a task that is no positive number or
// an action this program does not know is set aside: never carried out or recorded, kept in the
// store, and told once.
TEST_F(OwedFactsTest, AStoredFactThatIsNotWhatAFactHoldsIsSetAsideAndToldOnce) {
    struct Case {
        const char* what;
        const char* column;
        const char* value;
    };
    const Case cases[] = {
        {"the year 10000", "EventTime", "'10000-01-01 00:00:00'"},
        {"a huge number for a time", "EventTime", "1e300"},
        {"the zero date", "EventTime", "'1899-12-30 00:00:00'"},
        {"a serial number for a time", "EventTime", "0"},
        {"no such day", "ExecutedTime", "'2025-02-30 09:00:00'"},
        {"a time of another form", "EventTime", "'2025-03-10T09:00'"},
        {"a planned time out of range", "PlannedTime", "'0099-12-31 23:59:59'"},
        {"task 0", "TaskID", "0"},
        {"a negative task", "TaskID", "-3"},
        {"a task beyond any ID", "TaskID", "4294967296"},
        {"a task as text", "TaskID", "'seven'"},
        {"an action it does not know", "UserAction", "'snooze'"},
        {"missed as another number", "Missed", "2"},
        {"no database", "DatabaseKey", "NULL"},
        {"an empty database key", "DatabaseKey", "''"},
        {"a later time out of range", "LaterTo", "'10000-01-01 00:00:00'"},
        {"a key longer than any path", "DatabaseKey", "hex(zeroblob(4097))"},
        {"a path of a megabyte", "DatabasePath", "hex(zeroblob(500000))"},
        {"a file of a megabyte", "DatabaseFile", "hex(zeroblob(500000))"},
        {"a coming-back out of range", "ComingBacks", "'10000-01-01 00:00:00'"},
        {"coming-backs of another form", "ComingBacks", "'2025-03-10 09:05:00;2025-03-10 09:07:00'"},
    };
    testsupport::TempDir dir;
    const QString folder = dir.file(QStringLiteral("state"));
    {
        OwedFacts facts(folder);
        facts.add(factOf(QStringLiteral("A"), 1, at(9, 0)));
        facts.setAction(QStringLiteral("A"), 1, at(9, 0), OwedAction::Later, at(9, 30));
    }
    testsupport::OtherConnection other(storeOf(folder));
    int task = 10;
    for (const Case& c : cases) {
        // A good fact of its own occurrence with one field changed.
        const QString sql =
            QStringLiteral("INSERT INTO OwedFacts (DatabaseKey, TaskID, EventTime, ExecutedTime, PlannedTime, "
                           "Missed, UserAction, LaterTo, LaterEachStartup) SELECT DatabaseKey, %1, EventTime, "
                           "ExecutedTime, PlannedTime, Missed, UserAction, LaterTo, LaterEachStartup FROM OwedFacts "
                           "WHERE TaskID = 1; UPDATE OwedFacts SET %2 = %3 WHERE TaskID = %1")
                .arg(task++)
                .arg(QLatin1String(c.column), QLatin1String(c.value));
        ASSERT_TRUE(other.run(sql.toUtf8().constData())) << c.what << ": " << other.error().toStdString();
    }
    OwedFacts facts(folder);
    EXPECT_EQ(keptIn(folder), QStringList{QStringLiteral("A 1 09:00 later")}) << "only the good fact is read";
    const OwedFacts::News news = facts.takeNews();
    EXPECT_EQ(news.factsSetAside, qsizetype(std::size(cases)));
    EXPECT_EQ(news.setAsideIn, storeOf(folder));
    EXPECT_EQ(other.texts("SELECT count(*) FROM OwedFacts WHERE SetAside = 1"),
              QStringList{QString::number(std::size(cases))})
        << "kept in the store, for whoever looks";
    EXPECT_EQ(OwedFacts(folder).takeNews().factsSetAside, 0) << "told once";
}

// The file an earlier version kept the facts in is read once: its facts move into the store
// (those the check refuses set aside there), and it goes.
TEST_F(OwedFactsTest, TheFileOfAnEarlierVersionIsMovedIntoTheStoreOnce) {
    testsupport::TempDir dir;
    const QString folder = dir.file(QStringLiteral("state"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString legacy = folder + QStringLiteral("/owed-facts.json");
    const qint64 nine = at(9, 0).serialSeconds();
    writeFile(legacy, QStringLiteral(R"({"format":1,"facts":[)"
                                     R"({"database":"A","task":3,"event":%1,"executed":%1,"planned":0,"missed":false,)"
                                     R"("action":"ok","laterTo":0,"laterEachStartup":false},)"
                                     R"({"database":"A","task":4,"event":%1,"executed":%1,"planned":0,"missed":true,)"
                                     R"("action":"later","laterTo":%2,"laterEachStartup":false},)"
                                     R"({"database":"A","task":5,"event":1e300,"executed":%1,"planned":0,)"
                                     R"("missed":false,)"
                                     R"("action":"none","laterTo":0,"laterEachStartup":false}]})")
                          .arg(nine)
                          .arg(nine + 1800)
                          .toUtf8());
    {
        OwedFacts facts(folder);
        EXPECT_EQ(facts.takeNews().factsSetAside, 1) << "the time no date holds";
        EXPECT_FALSE(QFile::exists(legacy));
        EXPECT_TRUE(facts.isSaved());
    }
    EXPECT_EQ(keptIn(folder), (QStringList{QStringLiteral("A 3 09:00 ok"), QStringLiteral("A 4 09:00 later")}));
    OwedFacts again(folder);
    EXPECT_EQ(again.find(QStringLiteral("A"), 4, at(9, 0))->laterTo, at(9, 30));
    EXPECT_TRUE(again.find(QStringLiteral("A"), 4, at(9, 0))->missed);
    EXPECT_FALSE(again.takeNews().any());
}

// A file without an identity kept its facts under its path and noted no file: moved in, they
// name that path and the file found there now, so that they go into that file once it can be
// written, and the user is told the database they belong to where they cannot.
TEST_F(OwedFactsTest, FactsOfAnEarlierVersionKeptByPathNameTheFileAtThatPath) {
    testsupport::TempDir dir;
    const QString folder = dir.file(QStringLiteral("state"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString database = dir.file(QStringLiteral("tasks.qlby"));
    writeFile(database, "a task database");
    const QString key = storage::OwedFactsKey(QString(), database);
    writeFile(folder + QStringLiteral("/owed-facts.json"),
              QStringLiteral(R"({"format":1,"facts":[{"database":"%1","task":3,"event":%2,"executed":%2,)"
                             R"("planned":0,"missed":false,"action":"ok","laterTo":0,"laterEachStartup":false}]})")
                  .arg(key)
                  .arg(at(9, 0).serialSeconds())
                  .toUtf8());
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(database).constData(), &info), 0);
    // Once moved in, and as the store keeps them.
    for (int start = 0; start < 2; ++start) {
        const OwedFacts facts(folder);
        const OwedFact* fact = facts.find(key, 3, at(9, 0));
        ASSERT_NE(fact, nullptr);
        EXPECT_EQ(fact->path, database);
        EXPECT_EQ(fact->file, QStringLiteral("%1:%2").arg(info.st_dev).arg(info.st_ino));
        EXPECT_EQ(facts.databases(), (QList<std::pair<QString, QString>>{{key, database}}));
    }
}

/// The rights by which root reads any file, given up by the calling thread while this lives.
class WithoutReadingAnyFile {
public:
    WithoutReadingAnyFile() {
        ::syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH));
        ::syscall(SYS_capset, &header_, reduced);
    }
    ~WithoutReadingAnyFile() { ::syscall(SYS_capset, &header_, saved_); }
    WithoutReadingAnyFile(const WithoutReadingAnyFile&) = delete;
    WithoutReadingAnyFile& operator=(const WithoutReadingAnyFile&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] = {};
};

TEST_F(OwedFactsTest, AFileOfAnEarlierVersionThatCannotBeReadIsToldAndLeftAsItIs) {
    testsupport::TempDir dir;
    const QString folder = dir.file(QStringLiteral("state"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString legacy = folder + QStringLiteral("/owed-facts.json");
    writeFile(legacy, R"({"format":1,"facts":[]})");
    ASSERT_TRUE(QFile::setPermissions(legacy, QFileDevice::Permissions()));
    const WithoutReadingAnyFile limited;
    if (QFile(legacy).open(QIODevice::ReadOnly)) GTEST_SKIP() << "this user reads any file";
    OwedFacts facts(folder);
    EXPECT_EQ(facts.takeNews().unreadable, QStringList{legacy});
    EXPECT_TRUE(QFile::exists(legacy)) << "left as it is";
}

TEST_F(OwedFactsTest, AFileOfAnEarlierVersionThatIsNotOfFactsIsSetAsideWithItsText) {
    struct Case {
        const char* what;
        QByteArray text;
    };
    const QByteArray good =
        R"({"format":1,"facts":[{"database":"A","task":3,"event":1000,"executed":1000,"planned":0,)"
        R"("missed":false,"action":"none","laterTo":0,"laterEachStartup":false}]})";
    const Case cases[] = {
        {"cut off in the middle (a disk that filled up under another writer)", good.left(good.size() / 2)},
        {"not text at all", QByteArray("\x00\x01\xff\xfe", 4)},
        {"another format's file", R"({"format":2,"facts":[]})"},
        {"an entry that is no object", R"({"format":1,"facts":[7]})"},
        {"empty", QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const QString folder = dir.file(QStringLiteral("state"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString legacy = folder + QStringLiteral("/owed-facts.json");
        writeFile(legacy, c.text);
        OwedFacts facts(folder);
        EXPECT_TRUE(facts.isEmpty());
        const OwedFacts::News news = facts.takeNews();
        ASSERT_EQ(news.setAside.size(), 1);
        EXPECT_EQ(contentOf(news.setAside.first()), c.text) << "kept as it was, for whoever looks";
        EXPECT_FALSE(QFile::exists(legacy));
    }
}

}  // namespace
