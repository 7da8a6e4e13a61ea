// The owed facts: one per occurrence and database, kept in a private file written atomically,
// and a file that cannot be read as facts set aside instead of failing.

#include "storage/OwedFacts.h"

#include "tests/support/SecondFileSystem.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using storage::OwedAction;
using storage::OwedFact;
using storage::OwedFacts;

vb::VbDate at(int h, int m) { return vb::DateTimeSerial(2025, 3, 10, h, m, 0); }

OwedFact factOf(const QString& identity, qint32 taskId, vb::VbDate eventTime) {
    OwedFact fact;
    fact.identity = identity;
    fact.taskId = taskId;
    fact.eventTime = eventTime;
    fact.executedTime = eventTime;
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

TEST(OwedFacts, AnOccurrenceIsOwedOncePerDatabaseAndItsActionOutlivesTheProgram) {
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("owed.json"));
    {
        OwedFacts facts(path);
        facts.load();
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
    }
    EXPECT_EQ(std::filesystem::status(path.toStdString()).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
        << "private to the user";

    OwedFacts read(path);
    const OwedFacts::Loaded loaded = read.load();
    EXPECT_TRUE(loaded.setAsideTo.isEmpty());
    ASSERT_EQ(read.facts().size(), 2);
    const OwedFact* first = read.find(QStringLiteral("A"), 7, at(9, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->missed);
    EXPECT_EQ(first->plannedTime, at(8, 45));
    EXPECT_EQ(first->action, OwedAction::Ok);
    const OwedFact* later = read.find(QStringLiteral("A"), 7, at(10, 0));
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->action, OwedAction::Later);
    EXPECT_EQ(later->laterTo, at(11, 30));
    EXPECT_TRUE(later->laterEachStartup);
    EXPECT_EQ(read.find(QStringLiteral("B"), 7, at(9, 0)), nullptr);
}

TEST(OwedFacts, AFileThatIsNotOfFactsIsSetAsideWithItsTextAndTheStartGoesOnEmpty) {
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
        {"a fact without its database", QByteArray(good).replace(R"("database":"A",)", "")},
        {"an action this program does not know", QByteArray(good).replace(R"("none")", R"("snooze")")},
        {"empty", QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const QString path = dir.file(QStringLiteral("owed.json"));
        writeFile(path, c.text);
        OwedFacts facts(path);
        const OwedFacts::Loaded loaded = facts.load();
        EXPECT_TRUE(facts.isEmpty());
        ASSERT_FALSE(loaded.setAsideTo.isEmpty());
        EXPECT_EQ(contentOf(loaded.setAsideTo), c.text) << "kept as it was, for whoever looks";
        EXPECT_FALSE(QFile::exists(path));
        facts.add(factOf(QStringLiteral("A"), 1, at(9, 0)));
        OwedFacts again(path);
        EXPECT_TRUE(again.load().setAsideTo.isEmpty());
        EXPECT_EQ(again.facts().size(), 1);
    }
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("owed.json"));
    writeFile(path, good);
    OwedFacts facts(path);
    EXPECT_TRUE(facts.load().setAsideTo.isEmpty());
    EXPECT_NE(facts.find(QStringLiteral("A"), 3, vb::VbDate::fromSerialSeconds(1000)), nullptr);
}

TEST(OwedFacts, AWriteThatCannotBeMadeLeavesTheLastFileWholeAndTheNextChangeWritesEverything) {
    testsupport::TempDir dir;
    const QString folder = dir.file(QStringLiteral("state"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/owed.json");
    OwedFacts facts(path);
    facts.load();
    facts.add(factOf(QStringLiteral("A"), 1, at(9, 0)));
    const QByteArray before = contentOf(path);
    {
        testsupport::ReadOnlyFolder readOnly(folder);
        if (!readOnly.active()) GTEST_SKIP() << readOnly.why().toStdString();
        facts.add(factOf(QStringLiteral("A"), 2, at(9, 0)));
        EXPECT_FALSE(facts.isSaved());
        EXPECT_EQ(contentOf(path), before) << "the file is never left half written";
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("owed.json")});
        EXPECT_NE(facts.find(QStringLiteral("A"), 2, at(9, 0)), nullptr) << "memory keeps it meanwhile";
    }
    facts.add(factOf(QStringLiteral("A"), 3, at(9, 0)));
    EXPECT_TRUE(facts.isSaved());
    OwedFacts read(path);
    read.load();
    EXPECT_EQ(read.facts().size(), 3);
}

}  // namespace
