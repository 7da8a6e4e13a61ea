// Connecting to the task database and testing it for completeness.

#include "StorageFixture.h"

#include "runtime/dao/DaoErrors.h"
#include "runtime/dao/TableDefs.h"
#include "storage/DatabaseAvailability.h"
#include "storage/StorageMessages.h"
#include "storage/mAccessCheck.h"
#include "texts/InterfaceTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace storagetest {
namespace {

// Points gDatabasePath at paths of different kinds (missing, good, foreign, held by another or a
// folder) and checks what mLogin::LoginCnn returns, which global marks it sets and what it tells
// the user. Its argument says whether the program is starting, which decides whether a missing
// file is created and whether a problem is spoken of. The later tests take a connected database,
// change its tables or its damaged mark and call mAccess::DatabaseIsOk.
class ConnectTest : public StorageTest {
protected:
    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

TEST_F(ConnectTest, MissingDefaultFileIsCreatedAtStartUp) {
    // Only the file is created by the connection, not its folder, so the folder has to exist
    // beforehand.
    QDir().mkpath(QFileInfo(storage::defaultDatabasePath()).path());
    gDatabasePath = storage::defaultDatabasePath();
    EXPECT_TRUE(mLogin::LoginCnn(true));
    EXPECT_TRUE(gDatabaseOpen);
    EXPECT_TRUE(gWorkspaceOpen);
    EXPECT_FALSE(gDatabaseReadOnly);
    EXPECT_TRUE(gDatabase.Updatable());
    EXPECT_TRUE(mAccess::DatabaseIsOk());
}

TEST_F(ConnectTest, MissingFileAtAnotherPathIsNotCreatedAtStartUp) {
    gDatabasePath = path("other.qlby");
    EXPECT_FALSE(mLogin::LoginCnn(true));
    EXPECT_FALSE(storage::files::fileOrFolderExists(gDatabasePath));
    EXPECT_FALSE(gDatabaseOpen);
    // A failed connection leaves no workspace open either.
    EXPECT_FALSE(gWorkspaceOpen);
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(ConnectTest, MissingFileIsCreatedLaterAndAnExistingOneReconnected) {
    connectNew("later.qlby");
    gDatabase.Execute("INSERT INTO Tasks (Type) VALUES (?)", {qint16(1)});
    storage::closeConnection();
    // The second login must open the file and not make a new one; the row stored before it was
    // closed proves that.
    ASSERT_TRUE(mLogin::LoginCnn(false));
    EXPECT_EQ(count("Tasks"), 1);
    EXPECT_FALSE(gDatabaseReadOnly);
}

TEST_F(ConnectTest, MissingFolderGivesFalseWithoutMessage) {
    gDatabasePath = path("nowhere/tasks.qlby");
    EXPECT_FALSE(mLogin::LoginCnn(false));
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(ConnectTest, EngineOptionsAreSetOnEveryConnection) {
    // Both options are first set to a wrong value, so the numbers read below can only come from
    // the new connection and not from an earlier test in the same process.
    dao::DBEngine::SetOption(dao::dbMaxLocksPerFile, qint32(1));
    dao::DBEngine::SetOption(dao::dbMaxBufferSize, qint32(1));
    connectNew();
    EXPECT_EQ(dao::DBEngine::GetOption(dao::dbMaxLocksPerFile).toLong(), 200000);
    EXPECT_EQ(dao::DBEngine::GetOption(dao::dbMaxBufferSize).toLong(), 15360);
}

TEST_F(ConnectTest, FileThatIsNoDatabaseMarksItDamagedSilently) {
    writeFile("notes.qlby", QByteArray("This is a text file, not a database at all.").repeated(200));
    gDatabasePath = path("notes.qlby");
    EXPECT_FALSE(mLogin::LoginCnn(false));
    // Nothing is shown, so this mark is what tells a damaged file from the other reasons for a
    // false result.
    EXPECT_TRUE(gDatabaseDamaged);
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(ConnectTest, FileHeldExclusivelyElsewhereIsWaitedForWithoutAMessage) {
    connectNew("held.qlby");
    storage::closeConnection();
    dao::Workspace other = dao::DBEngine::CreateWorkspace("", "admin", "");
    // The second argument asks for exclusive use, and the separate workspace plays the part of
    // another program.
    dao::Database holder = other.OpenDatabase(path("held.qlby"), true, false);
    gDatabasePath = path("held.qlby");
    // Another program holds it: not connected, nothing said, and the program waits for it.
    for (const bool fromStart : {true, false}) {
        EXPECT_FALSE(mLogin::LoginCnn(fromStart));
        EXPECT_TRUE(messages.messages.empty());
        EXPECT_EQ(storage::availability().state(), storage::Availability::Busy);
    }
    EXPECT_FALSE(gDatabaseDamaged);
    // The availability object is shared by the whole process; without the reset its Busy state
    // would reach the next test.
    storage::availability().reset();
    holder.Close();
    other.Close();
}

// A folder as the database path is no program error: at start nothing is said here (the
// options window that follows names it), later the message names it and what to do.
TEST_F(ConnectTest, AFolderIsNoDatabaseAndIsNamedOutsideTheStart) {
    QDir().mkpath(path("folder.qlby"));
    gDatabasePath = path("folder.qlby");
    // The start comes first, while no message has been shown yet, so the single text expected
    // further down can only stem from the second login.
    EXPECT_FALSE(mLogin::LoginCnn(true));
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_FALSE(gDatabaseDamaged);
    EXPECT_FALSE(mLogin::LoginCnn(false));
    EXPECT_EQ(messages.texts(), QStringList{storage::UnusableDatabaseMessage(gDatabasePath, false)});
    EXPECT_TRUE(messages.texts().first().contains(gDatabasePath));
    EXPECT_TRUE(QFileInfo(gDatabasePath).isDir()) << "left as it was";
    EXPECT_FALSE(gDatabaseOpen);
}

// What the user reads about a path that gives no task database: the problem, the path on a
// line of its own, and what to do.
TEST_F(ConnectTest, TheMessageOfAnUnusableDatabaseNamesTheProblemAndThePath) {
    QDir().mkpath(path("folder.qlby"));
    writeFile("notes.qlby", QByteArray("not a database"));
    const QString paragraph = QStringLiteral("\r\n\r\n");
    // notes.qlby appears twice to show that the caller's `damaged` flag, not a look at the
    // contents, chooses between the last two problems. A folder is recognised from the path
    // itself.
    const struct Case { const char* name; bool damaged; const QString* problem; } cases[] = {
        {"folder.qlby", false, &lggDatabaseIsFolder},
        {"notes.qlby", true, &lggDatabaseNotReminders},
        {"notes.qlby", false, &lggDatabaseNoAccess},
    };
    for (const Case& c : cases)
        EXPECT_EQ(storage::UnusableDatabaseMessage(path(c.name), c.damaged),
                  *c.problem + paragraph + path(c.name) + paragraph + lggChooseOtherDatabase)
            << c.name << c.damaged;
    // The text of a missing file says already what to do.
    EXPECT_EQ(storage::UnusableDatabaseMessage(path("gone.qlby"), false),
              lggDatabaseNotFound + paragraph + path("gone.qlby"));
}

TEST_F(ConnectTest, CompletenessTestClearsTheDamagedMarkAfterAGoodFile) {
    connectNew();
    // The mark is set by hand, so only a successful test can have cleared it.
    gDatabaseDamaged = true;
    EXPECT_TRUE(mAccess::DatabaseIsOk());
    EXPECT_FALSE(gDatabaseDamaged);
}

TEST_F(ConnectTest, CompletenessTestPassesOnTheErrorOfAMissingTable) {
    connectNew();
    gDatabase.TableDefs().Delete(u"AccessMode");
    gDatabaseDamaged = true;
    // The error is caught here instead of with EXPECT_THROW because its number and description are
    // examined as well.
    try {
        mAccess::DatabaseIsOk();
        FAIL() << "a missing table must not give a result";
    } catch (const vb::VbError& error) {
        // A missing table must not look like a file of an unknown format, which is a different
        // kind of failure.
        EXPECT_NE(error.number(), dao::err::kUnrecognizedFormat);
        EXPECT_TRUE(error.description().contains("mAccess.DatabaseIsOk"));
    }
    // A test that ends in an error has proved nothing about the file, so the mark stays as it was.
    EXPECT_TRUE(gDatabaseDamaged);
}

TEST_F(ConnectTest, CompletenessTestLooksAtNoField) {
    connectNew();
    // Options is replaced by a table of the same name that has none of its usual fields. The test
    // still passes, so it depends on the tables being there and not on their structure.
    gDatabase.TableDefs().Delete(u"Options");
    dao::TableDef options = gDatabase.CreateTableDef("Options");
    options.Fields().Append(options.CreateField("Something", dao::dbText, 10));
    gDatabase.TableDefs().Append(options);
    EXPECT_TRUE(mAccess::DatabaseIsOk());
}

}  // namespace
}  // namespace storagetest
