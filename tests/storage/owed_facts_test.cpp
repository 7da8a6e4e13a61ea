// The owed facts: one per occurrence and database, kept in a private store of the state folder
// that only ever takes the rows a change changes: a full disk, a read-only folder or a second
// copy of the program never empties or overwrites it; what it holds is checked when read, and
// a store, a folder or a file of an earlier version that is not what it should be is set aside
// or left alone, and told.

#include "storage/OwedFacts.h"
#include "storage/OwedFactsStore.h"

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
#include <sys/stat.h>
#include <unistd.h>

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

TEST(OwedFacts, AnOccurrenceIsOwedOncePerDatabaseAndItsActionOutlivesTheProgram) {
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

TEST(OwedFacts, EachFactHasANumberOfItsOwnForTheRun) {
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

TEST(OwedFacts, ARemindLaterComesBackOnceAtItsTimeAndOneForTheNextStartAtTheNextStart) {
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

// The store never loses what it took: a change it cannot take leaves the file as it was, stays
// in memory, is told once, and is written with the next change once the store takes it again.
TEST(OwedFacts, AChangeTheStoreCannotTakeLeavesItWholeAndIsWrittenOnceItCan) {
    enum class Trouble { ReadOnlyFolder, FullDisk };
    for (const Trouble trouble : {Trouble::ReadOnlyFolder, Trouble::FullDisk}) {
        SCOPED_TRACE(trouble == Trouble::FullDisk ? "a full disk" : "a read-only folder");
        testsupport::TempDir dir;
        testsupport::SecondFileSystem small(dir.path(), 256 * 1024);
        if (trouble == Trouble::FullDisk && !small.ownMount()) GTEST_SKIP() << small.how().toStdString();
        const QString folder = (trouble == Trouble::FullDisk ? small.path() : dir.path()) + QStringLiteral("/state");
        OwedFacts facts(folder);
        facts.add(factOf(QStringLiteral("A"), 1, at(9, 0)));
        const QByteArray before = contentOf(storeOf(folder));
        ASSERT_FALSE(before.isEmpty());
        const QString filler = small.path() + QStringLiteral("/filler");
        {
            std::optional<testsupport::ReadOnlyFolder> readOnly;
            if (trouble == Trouble::ReadOnlyFolder) {
                readOnly.emplace(folder);
                if (!readOnly->active()) GTEST_SKIP() << readOnly->why().toStdString();
            } else {
                QFile fill(filler);
                ASSERT_TRUE(fill.open(QIODevice::WriteOnly));
                const QByteArray block(4096, 'x');
                while (fill.write(block) == block.size() && fill.flush()) {
                }
            }
            facts.add(factOf(QStringLiteral("A"), 2, at(9, 0)));
            facts.setAction(QStringLiteral("A"), 1, at(9, 0), OwedAction::Ok);
            EXPECT_FALSE(facts.isSaved());
            EXPECT_EQ(contentOf(storeOf(folder)), before) << "the file is never left half written";
            EXPECT_EQ(keptIn(folder), QStringList{QStringLiteral("A 1 09:00 none")}) << "what it held, whole";
            EXPECT_NE(facts.find(QStringLiteral("A"), 2, at(9, 0)), nullptr) << "memory keeps it meanwhile";
            EXPECT_EQ(facts.takeNews().notKept, storeOf(folder)) << "the user is told";
            facts.add(factOf(QStringLiteral("A"), 3, at(9, 0)));
            EXPECT_FALSE(facts.takeNews().any()) << "once";
            if (trouble == Trouble::FullDisk) {
                ASSERT_TRUE(QFile::remove(filler));
            }
        }
        facts.refresh();
        EXPECT_TRUE(facts.isSaved());
        EXPECT_EQ(keptIn(folder), (QStringList{QStringLiteral("A 1 09:00 ok"), QStringLiteral("A 2 09:00 none"),
                                               QStringLiteral("A 3 09:00 none")}));
    }
}

// Two copies of the program on one state folder (two sessions of one user, a shared home):
// each adds, changes and removes the rows of its own occurrences; none writes the other's over.
TEST(OwedFacts, TwoCopiesSharingTheStoreKeepEachOthersFacts) {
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

TEST(OwedFacts, AStoreThatIsNotAStoreOfFactsIsSetAsideWithItsBytesAndANewOneTakesItsPlace) {
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"bytes of no database", QByteArray("\x00\x01\xff\xfe not a database at all", 28)},
        {"an empty file", QByteArray()},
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

// Nothing the user does not own, or that is not what it should be, is used: it stays as it
// is, the user is told once, and the facts are kept in memory meanwhile.
TEST(OwedFacts, AStoreOrFolderThatIsNotTheUsersOwnIsLeftAsItIs) {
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
TEST(OwedFacts, AStoredFactThatIsNotWhatAFactHoldsIsSetAsideAndToldOnce) {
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
        {"a later time out of range", "LaterTo", "'10000-01-01 00:00:00'"},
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
TEST(OwedFacts, TheFileOfAnEarlierVersionIsMovedIntoTheStoreOnce) {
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

TEST(OwedFacts, AFileOfAnEarlierVersionThatIsNotOfFactsIsSetAsideWithItsText) {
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
