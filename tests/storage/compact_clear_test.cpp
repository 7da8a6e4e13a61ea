// Compacting the task database never loses it, and clearing empties exactly the task tables.

#include "StorageFixture.h"

#include "runtime/dao/DaoErrors.h"
#include "tests/support/FileStepHook.h"
#include "runtime/dao/TableDefs.h"
#include "storage/mAccessClear.h"
#include "storage/mAccessCompact.h"
#include "texts/InterfaceTexts.h"

#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace storagetest {
namespace {

// Compacts and clears real database files and checks what is left of the data, which messages
// appear and what the host is asked to do. The compaction tests mostly build a file, close it,
// call mAccess::CompactDB and reopen the file in a separate workspace to count its tasks. Errors
// are injected through two hooks, one for the steps of copying a file and one for the maintenance
// steps. The clearing tests start from a live connection instead, because ClearAndCompactDB
// deletes rows, compacts the file and then connects again.
class CompactTest : public StorageTest {
protected:
    void TearDown() override {
        // The hooks capture locals of the test body, which are gone by now, so this one is removed
        // before the base class does its own cleaning up.
        testsupport::setFileStepHook({});
        StorageTest::TearDown();
    }

    /// A closed database holding `tasks` tasks.
    QString closedDatabaseWithTasks(int tasks) {
        connectNew();
        for (int i = 0; i < tasks; ++i)
            gDatabase.Execute("INSERT INTO Tasks (Type, Note) VALUES (5, ?)", {QStringLiteral("task %1").arg(i)});
        // The file has to be closed before it is compacted; gDatabasePath still holds its path
        // afterwards.
        storage::closeConnection();
        return gDatabasePath;
    }

    /// The number of tasks in the file at `file`, opened read-only.
    static qint32 tasksIn(const QString& file) {
        dao::Workspace workspace = dao::DBEngine::CreateWorkspace("", "admin", "");
        dao::Database database = workspace.OpenDatabase(file, false, true);
        dao::Recordset rs = database.OpenRecordset("SELECT COUNT(*) FROM Tasks", dao::dbOpenSnapshot);
        const qint32 n = rs.Fields(0).Value().toLong();
        rs.Close();
        database.Close();
        workspace.Close();
        return n;
    }
};

TEST(CompactionTempName, InsertsTempFiveCharactersBeforeTheEnd) {
    EXPECT_EQ(mAccess::CompactionTempName("/data/reminders.qlby"), "/data/reminders_Temp.qlby");
    // The position is counted from the end and takes no notice of the extension: the last five
    // characters of tasks.db are "ks.db", so "_Temp" lands inside the name.
    EXPECT_EQ(mAccess::CompactionTempName("/data/tasks.db"), "/data/tas_Tempks.db");
    // Exactly five characters is the shortest name that works, with nothing left in front of
    // "_Temp"; four characters raise an error.
    EXPECT_EQ(mAccess::CompactionTempName("a.qlb"), "_Tempa.qlb");
    EXPECT_THROW(mAccess::CompactionTempName("a.db"), vb::VbError);
}

TEST_F(CompactTest, CompactionKeepsTheDataAndLeavesNoTemporaryFile) {
    const QString file = closedDatabaseWithTasks(50);
    gDatabasePath = file;
    EXPECT_TRUE(mAccess::CompactDB(file, false, false));
    EXPECT_EQ(tasksIn(file), 50);
    EXPECT_FALSE(storage::files::fileOrFolderExists(mAccess::CompactionTempName(file)));
    EXPECT_TRUE(messages.messages.empty());
    // The busy display appears once and is taken back again, so its depth returns to 0.
    EXPECT_EQ(messages.busyShown, 1);
    EXPECT_EQ(messages.busyDepth, 0);
}

TEST_F(CompactTest, OddExtensionIsRestoredExactly) {
    const QString file = closedDatabaseWithTasks(3);
    // The temporary name splits this file name in the middle, so the result must get its name from
    // the path that was passed in.
    const QString odd = path("tasks.db");
    ASSERT_TRUE(QFile::rename(file, odd));
    EXPECT_TRUE(mAccess::CompactDB(odd, false, false));
    EXPECT_EQ(tasksIn(odd), 3);
    EXPECT_FALSE(storage::files::fileOrFolderExists(path("tas_Tempks.db")));
}

TEST_F(CompactTest, LeftoverTemporaryFileIsReplaced) {
    const QString file = closedDatabaseWithTasks(4);
    // The leftover sits at exactly the name the compaction will use and is no database, so it can
    // be neither reused nor allowed to stop the run.
    QFile leftover(mAccess::CompactionTempName(file));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write("half a copy");
    leftover.close();
    EXPECT_TRUE(mAccess::CompactDB(file, false, false));
    EXPECT_EQ(tasksIn(file), 4);
    EXPECT_FALSE(storage::files::fileOrFolderExists(mAccess::CompactionTempName(file)));
}

// Whatever step fails, the database file stays complete and opens with every task.
TEST_F(CompactTest, FailureAtAnyStepLeavesTheDatabaseFileIntact) {
    // `step` selects which hook raises the error: the first two cases fail while the copy is being
    // written, the third just before the compacted file replaces the original.
    struct Case {
        const char* step;
        qint32 error;
        QString expectedMessage;
    };
    const Case cases[] = {
        {"copy written", dao::err::kNotEnoughSpace, lggF5Mess2 + QChar(13) + lggModMainMess3 + " 1.50 GB"},
        {"copy about to be renamed", dao::err::kDiskFull, lggF5Mess2 + QChar(13) + lggModMainMess3 + " 1.50 GB"},
        {"compacted file about to replace the database file", dao::err::kPermissionDenied, lggAccessDenied},
    };
    const QString file = closedDatabaseWithTasks(20);
    QFile original(file);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // The original bytes are kept because an equal task count alone would not show that the file
    // had been rewritten.
    const QByteArray before = original.readAll();
    original.close();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        messages.messages.clear();
        const QString step = QString::fromLatin1(c.step);
        testsupport::setFileStepHook([&](dao::FileStep s, const QString&) {
            if ((s == dao::FileStep::CopyWritten && step == "copy written") ||
                (s == dao::FileStep::BeforeRename && step == "copy about to be renamed"))
                dao::raise(c.error);
        });
        // Both hooks are installed in each case, but only the one whose step matches the text
        // raises anything.
        storagetest::setStepHook([&](storage::MaintenanceStep s) {
            if (s == storage::MaintenanceStep::CompactBeforeReplace && step.startsWith("compacted"))
                dao::raise(c.error);
        });
        EXPECT_FALSE(mAccess::CompactDB(file, false, false));
        EXPECT_EQ(messages.texts(), QStringList{c.expectedMessage});
        EXPECT_EQ(messages.busyDepth, 0);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        EXPECT_EQ(original.readAll(), before);
        original.close();
        EXPECT_EQ(tasksIn(file), 20);
    }
    // Both hooks refer to `step` and `c` of the loop, which no longer exist here, so they must be
    // removed before CompactDB runs again.
    testsupport::setFileStepHook({});
    storagetest::setStepHook({});
    // After three failures the same file still compacts, so nothing they left behind stands in the
    // way.
    EXPECT_TRUE(mAccess::CompactDB(file, false, false));
    EXPECT_EQ(tasksIn(file), 20);
    EXPECT_FALSE(storage::files::fileOrFolderExists(mAccess::CompactionTempName(file)));
}

TEST_F(CompactTest, ErrorOutsideTheThreeClassesGoesOnToTheCaller) {
    // The name has four characters, too few for CompactionTempName, and the error reaches the
    // caller instead of becoming a message. The busy display must be balanced on this way out as
    // well.
    EXPECT_THROW(mAccess::CompactDB("a.db", false, false), vb::VbError);
    EXPECT_EQ(messages.busyDepth, 0);
}

TEST_F(CompactTest, FileThatIsNoDatabaseShowsTheFormatMessage) {
    QFile junk(path("junk.qlby"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // At 1700 bytes the file is longer than SQLite's 100-byte header, so it is turned down for its
    // contents and not for being short.
    junk.write(QByteArray("no database here ").repeated(100));
    junk.close();
    EXPECT_FALSE(mAccess::CompactDB(path("junk.qlby"), false, false));
    EXPECT_EQ(messages.texts(), QStringList{lggProMess7});
}

class ClearTest : public StorageTest {
protected:
    // Gives three rows to each table that clearing must empty, and marks two tables that it must
    // leave alone with values that can be recognised afterwards.
    void fillDatabase() {
        connectNew();
        gDatabase.Execute("INSERT INTO Options (FirstDayOfWeek) VALUES (2)");
        // An update is enough because a new database already has its row in AccessMode; 'verifier'
        // is read back after the clearing.
        gDatabase.Execute("UPDATE AccessMode SET FullPW = 'verifier'");
        for (const char* table : {"Tasks", "TasksShow", "TasksLog"})
            for (int i = 0; i < 3; ++i)
                gDatabase.Execute(QStringLiteral("INSERT INTO %1 (Type) VALUES (1)").arg(QLatin1String(table)));
    }
};

TEST_F(ClearTest, AnsweringNoChangesNothing) {
    fillDatabase();
    messages.answerYes = false;
    mAccess::ClearAndCompactDB();
    EXPECT_EQ(messages.questions, QStringList{lggModClearMess1});
    // The question comes before any window is touched, so a refusal leaves nothing to undo.
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_EQ(count("Tasks"), 3);
    EXPECT_TRUE(gDatabaseOpen);
}

TEST_F(ClearTest, ClearingEmptiesTheTaskTablesKeepsTheRestAndReconnects) {
    fillDatabase();
    mAccess::ClearAndCompactDB();
    // The order is part of the contract: the program is marked as not connected before its lists
    // are emptied, the mark is lifted once the connection is back, and the visible tab is
    // refreshed last.
    EXPECT_EQ(host.calls, (QStringList{"closeTaskEditors", "NotConnected(True)", "emptyLists", "closePopups",
                                       "unloadReminderWindows", "NotConnected(False)", "updateSelectedTab"}));
    EXPECT_EQ(messages.texts(), QStringList{lggModClearMess2});
    ASSERT_TRUE(gDatabaseOpen);
    EXPECT_FALSE(gNotConnected);
    for (const char* table : {"Tasks", "TasksShow", "TasksLog"}) EXPECT_EQ(count(QString::fromLatin1(table)), 0);
    EXPECT_EQ(scalar("SELECT FirstDayOfWeek FROM Options").toLong(), 2);
    EXPECT_EQ(scalar("SELECT FullPW FROM AccessMode").toString(), "verifier");
    // This row came with the new database and not from fillDatabase; clearing has to spare it too.
    EXPECT_EQ(count("WorkTime"), 1);
    EXPECT_FALSE(storage::files::fileOrFolderExists(mAccess::CompactionTempName(gDatabasePath)));
}

TEST_F(ClearTest, FailedReconnectionUnloadsTheMainWindow) {
    fillDatabase();
    storagetest::setStepHook([&](storage::MaintenanceStep s) {
        if (s == storage::MaintenanceStep::CompactBeforeReplace) {
            // The folder vanishes while the file is closed: the compaction reports it, and
            // the reconnection cannot succeed.
            QDir(dir.path()).removeRecursively();
            // CompactDB reports this error itself and returns false, so ClearAndCompactDB carries
            // on to the reconnection instead of being left by an exception.
            dao::raise(dao::err::kPermissionDenied);
        }
    });
    mAccess::ClearAndCompactDB();
    ASSERT_FALSE(host.calls.isEmpty());
    EXPECT_EQ(host.calls.last(), "unloadMainWindow");
    EXPECT_TRUE(gNotConnected);
}

TEST_F(ClearTest, FailedDeletionIsRolledBackAndPassedOn) {
    fillDatabase();
    // With one of the three tables missing, the deletion fails part of the way. Both remaining
    // tables must have their rows again, whichever was emptied first.
    gDatabase.TableDefs().Delete(u"TasksShow");
    EXPECT_THROW(mAccess::ClearAndCompactDB(), vb::VbError);
    // A transaction left open would swallow later changes, so the depth must be back at 0 even
    // though an error was passed on.
    EXPECT_EQ(gWorkspace.TransactionDepth(), 0);
    EXPECT_EQ(count("Tasks"), 3);
    EXPECT_EQ(count("TasksLog"), 3);
    EXPECT_EQ(messages.busyDepth, 0);
}

TEST_F(ClearTest, ReadOnlyAccessNeverClears) {
    fillDatabase();
    gAccessReadOnly = true;
    mAccess::ClearAndCompactDB();
    // Read-only access ends the call before the user is even asked.
    EXPECT_TRUE(messages.questions.isEmpty());
    EXPECT_EQ(count("Tasks"), 3);
}

TEST_F(CompactTest, CompactionThroughALinkCompactsTheFileItReachesAndKeepsTheLink) {
    const QString file = closedDatabaseWithTasks(20);
    const QString link = path("link.qlby");
    ASSERT_TRUE(QFile::link(file, link));
    gDatabasePath = link;
    EXPECT_TRUE(mAccess::CompactDB(link, false, false));
    // Putting the new file at the link's own path would turn the link into a regular file and
    // leave the real database uncompacted.
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), QFileInfo(file).absoluteFilePath());
    EXPECT_EQ(tasksIn(link), 20);
}

TEST_F(CompactTest, ReadOnlyOrHardLinkedFilesAreLeftAsTheyAre) {
    const QString file = closedDatabaseWithTasks(5);
    const auto bytesOf = [](const QString& name) {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytesOf(file);

    QFile::setPermissions(file, QFileDevice::ReadOwner);
    // Leaving a read-only file alone counts as success, with its mode and bytes unchanged.
    EXPECT_TRUE(mAccess::CompactDB(file, false, false));
    // Qt also reports flags for the current user, which repeat the owner's rights here; the mask
    // removes them before the comparison.
    const auto modeBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                          QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                          QFileDevice::WriteOther;
    EXPECT_EQ(QFile::permissions(file) & modeBits, QFileDevice::ReadOwner);
    EXPECT_EQ(bytesOf(file), before);

    // Write access is given back so that the second name is the only reason left for not replacing
    // the file.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString second = path("second-name.qlby");
    // A hard link is a second name for the same file. Replacing the file under one name would
    // leave the other with the old contents and part the two for good.
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(second).constData()), 0);
    EXPECT_TRUE(mAccess::CompactDB(file, false, false));
    EXPECT_EQ(QFileInfo(second).size(), QFileInfo(file).size());
    EXPECT_EQ(bytesOf(second), bytesOf(file));  // still one file under two names
}

}  // namespace
}  // namespace storagetest
