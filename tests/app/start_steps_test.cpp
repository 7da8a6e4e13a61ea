// The start procedure's steps without windows: the data folder, the database path from the
// command line or the settings, connecting and testing the database, and the first run.

#include "tests/support/FakeOsServices.h"
#include "tests/support/TempDir.h"

#include "app/KnownDatabase.h"
#include "app/mMainStart.h"
#include "app/mRegSettings.h"
#include "core/DataFolder.h"
#include "core/ErrTrap.h"
#include "runtime/dao/Database.h"
#include "runtime/os/Services.h"
#include "runtime/vb/Settings.h"
#include "storage/StorageState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// Runs the start procedure's steps in order against temporary folders, with fake services for the
// special folders and message boxes. PrepareDataFolder settles and stores the data folder,
// ChooseDatabasePath sets gDatabasePath from the arguments, a kept path or the default, and
// ConnectDatabase then opens that path. The steps hand results on through the stored settings and
// the globals gDatabasePath and gDatabaseDamaged, so the tests reset these between cases, and a
// second call of a step stands for a later start.
class StartSteps : public ::testing::Test {
protected:
    StartSteps() {
        ErrTrap::reset();
        folders->documentsFolder = documents.path();
        gDatabaseDamaged = false;
    }
    // This body runs before the members are destroyed, so the connection is closed while the
    // documents folder and the fake services still exist.
    ~StartSteps() override { storage::closeConnection(); }

    QString dataFolder() const { return documents.file(QStringLiteral("Quillaby")); }
    // Read straight from the settings, so a test can tell what was stored apart from what the
    // program computes. Without a stored value the result is an empty string.
    static QString storedDataFolder() {
        return vb::GetSetting(mRegSettings::kProgramTitle, kDataFolderSection, QStringLiteral("Path"));
    }
    static inline const QString kDataFolderSection = QStringLiteral("DataFolder");
    /// Runs SQL on the database file with a connection of its own.
    void execute(const QString& path, const char* sql) {
        sqlite3* db = nullptr;
        // An ASSERT leaves only this function, which must therefore return void; the calling test
        // goes on after a failed open.
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
    }
    /// A new default database, made by a first connection and closed again.
    QString freshDatabase() {
        // The folder comes first because the default database lies in it. The checks here are
        // EXPECT, since ASSERT cannot be used in a function that returns a value.
        mMain::PrepareDataFolder();
        mMain::ChooseDatabasePath({});
        EXPECT_TRUE(mMain::ConnectDatabase());
        // Closed so that the tests can rename, replace or edit the file without an open connection
        // on it.
        storage::closeConnection();
        return gDatabasePath;
    }

    testsupport::TempDir documents;
    // Declared before the ScopedService that takes it, because members are initialised in order of
    // declaration. The shared pointer stays here so that tests can change the folders while the
    // fake is installed.
    std::shared_ptr<testsupport::FakeSpecialFolders> folders = std::make_shared<testsupport::FakeSpecialFolders>();
    os::ScopedService<os::SpecialFolders, &os::Services::setSpecialFolders> installed{folders};
    std::shared_ptr<testsupport::FakeMessageBoxes> boxes = std::make_shared<testsupport::FakeMessageBoxes>();
    os::ScopedService<os::MessageBoxes, &os::Services::setMessageBoxes> boxesInstalled{boxes};
};

TEST_F(StartSteps, TheDataFolderAndItsBackupFolderAreMadePrivateUnderAnyUmask) {
    // The parent folder "missing" does not exist either, so making the data folder would need more
    // than one new level.
    folders->documentsFolder = documents.file(QStringLiteral("missing/Documents"));
    EXPECT_THROW(mMain::PrepareDataFolder(), vb::VbError) << "only the last level is made";
    EXPECT_EQ(storedDataFolder(), QString()) << "a folder that could not be made is not kept";
    folders->documentsFolder = documents.path();
    // A zero umask removes no permission bits, so the private mode has to come from the program
    // itself and not from the environment.
    const mode_t previous = ::umask(0);
    mMain::PrepareDataFolder();
    ::umask(previous);
    // The mask 0x7777 covers owner, user, group and others. Only the owner and user bits may be
    // set, so one bit for group or others fails the comparison.
    for (const QString& folder : {dataFolder(), dataFolder() + QStringLiteral("/Backup")})
        EXPECT_EQ(QFileInfo(folder).permissions() & 0x7777, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                   QFileDevice::ExeOwner | QFileDevice::ReadUser |
                                                                   QFileDevice::WriteUser | QFileDevice::ExeUser)
            << qPrintable(folder);
    mMain::PrepareDataFolder();  // a second time changes nothing
}

// A documents folder that appears later (or another desktop setting) made the next start
// create an empty database there: the user's tasks seemed gone, backups and reports moved.
TEST_F(StartSteps, TheDataFolderOnceUsedStaysWhereItIs) {
    enum Place { InDocuments, InHome, Stored };
    const struct {
        const char* name;
        bool documentsHasOne, homeHasOne, storedOne;
        Place used;
    } cases[] = {
        {"a first start", false, false, false, InDocuments},
        {"an earlier start used the documents folder", true, false, false, InDocuments},
        {"an earlier start had no documents folder", false, true, false, InHome},
        {"both hold one: the documents folder's was in use", true, true, false, InDocuments},
        {"a stored folder wins", true, true, true, Stored},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The home folder is new for each case, while the documents folder belongs to the fixture
        // and is shared by all of them.
        const testsupport::TempDir home;
        const QString inDocuments = dataFolder();
        const QString inHome = home.file(QStringLiteral("Quillaby"));
        const QString stored = home.file(QStringLiteral("Elsewhere/Quillaby"));
        folders->homeFolder = home.path();
        // Removes what the case before left in the shared documents folder; otherwise "an earlier
        // start had no documents folder" would find one there.
        QDir(inDocuments).removeRecursively();
        if (c.documentsHasOne) QDir().mkpath(inDocuments);
        if (c.homeHasOne) QDir().mkpath(inHome);
        if (c.storedOne) QDir().mkpath(stored);
        // Only the last case begins with a stored path. In the others the first PrepareDataFolder
        // has to decide from the folders that exist, and stores its choice.
        if (c.storedOne) vb::SaveSetting(mRegSettings::kProgramTitle, kDataFolderSection, QStringLiteral("Path"), stored);
        const QString expected = c.used == InDocuments ? inDocuments : c.used == InHome ? inHome : stored;

        mMain::PrepareDataFolder();
        EXPECT_EQ(storedDataFolder(), expected);
        // The desktop now names another documents folder: nothing follows it.
        const testsupport::TempDir otherDocuments;
        folders->documentsFolder = otherDocuments.path();
        // The second call stands for a later start. The stored path now decides, so the new
        // documents folder is neither used nor given a data folder.
        mMain::PrepareDataFolder();
        EXPECT_EQ(core::dataFolder(), expected);
        EXPECT_EQ(core::defaultBackupFolder(), expected + QStringLiteral("/Backup"));
        EXPECT_EQ(storage::defaultDatabasePath(), expected + QStringLiteral("/reminders.qlby"));
        EXPECT_FALSE(QFileInfo::exists(otherDocuments.file(QStringLiteral("Quillaby"))));

        folders->documentsFolder = documents.path();
        // The setting outlives the loop pass; left in place, it would win over the folders of the
        // next case.
        vb::DeleteSetting(mRegSettings::kProgramTitle, kDataFolderSection);
    }
}

TEST_F(StartSteps, TheCommandLineNamesTheDatabaseByItsWholePath) {
    // The command line arrives split at the blanks. The parts "/home/u/My and Tasks.qlby" are
    // joined with one blank and lose the quotes around the whole, which gives /home/u/My
    // Tasks.qlby.
    EXPECT_EQ(mMain::CommandLineDatabasePath({QStringLiteral("\"/home/u/My"), QStringLiteral("Tasks.qlby\"")}),
              QStringLiteral("/home/u/My Tasks.qlby"));
    EXPECT_EQ(mMain::CommandLineDatabasePath({}), QString());
    // False says that the path did not come from the command line; with nothing stored, the
    // default database is chosen.
    EXPECT_FALSE(mMain::ChooseDatabasePath({}));
    EXPECT_EQ(gDatabasePath, dataFolder() + QStringLiteral("/reminders.qlby"));
    // A later start runs in another working folder: a relative path is made whole now.
    const QString working = QDir::currentPath();
    // The last case joins first and cleans afterwards: ./sub/../My Tasks.qlby loses "sub/.." and
    // is set under the working folder.
    const struct {
        QStringList arguments;
        QString path;
    } cases[] = {
        {{QStringLiteral("/nowhere/x.qlby")}, QStringLiteral("/nowhere/x.qlby")},
        {{QStringLiteral("tasks.qlby")}, working + QStringLiteral("/tasks.qlby")},
        {{QStringLiteral("./sub/../My"), QStringLiteral("Tasks.qlby")}, working + QStringLiteral("/My Tasks.qlby")},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(mMain::ChooseDatabasePath(c.arguments));
        EXPECT_EQ(gDatabasePath, c.path);
    }
}

// "quillaby --version" or a mistyped path was stored, and every later start came up without
// its database: the path is kept only once it connected.
TEST_F(StartSteps, ACommandLinePathIsKeptForLaterStartsOnlyWhenTheStartKeepsIt) {
    mMain::PrepareDataFolder();
    EXPECT_TRUE(mMain::ChooseDatabasePath({QStringLiteral("/nowhere/x.qlby")}));
    EXPECT_FALSE(mMain::ConnectDatabase());
    // Choosing again without arguments shows what a later start would use: the failed path left no
    // trace, so the default comes back.
    mMain::ChooseDatabasePath({});
    EXPECT_EQ(gDatabasePath, dataFolder() + QStringLiteral("/reminders.qlby")) << "nothing was stored";
    mMain::ChooseDatabasePath({QStringLiteral("/elsewhere/y.qlby")});
    // Choosing sets the path for this start only; KeepDatabasePath is the step that makes later
    // starts without arguments take it.
    mMain::KeepDatabasePath();
    mMain::ChooseDatabasePath({});
    EXPECT_EQ(gDatabasePath, QStringLiteral("/elsewhere/y.qlby")) << "kept for the next starts";
}

TEST_F(StartSteps, TheFirstStartCreatesTheDefaultDatabase) {
    const QString path = freshDatabase();
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_FALSE(gDatabaseDamaged);
}

// Only the default database is created when it is missing. For another path the connection fails
// without making a file, and a missing file does not count as damaged.
TEST_F(StartSteps, AMissingFileElsewhereIsNotCreated) {
    mMain::PrepareDataFolder();
    mMain::ChooseDatabasePath({documents.file(QStringLiteral("other.qlby"))});
    EXPECT_FALSE(mMain::ConnectDatabase());
    EXPECT_FALSE(gDatabaseDamaged);
    EXPECT_FALSE(QFileInfo::exists(gDatabasePath));
}

// A home share mounted a few seconds after log-in: the database the last run used is not at its
// path, or does not read yet. The start waits for it and makes no empty database in its place; a
// path that held no database of a run here is asked about as before.
TEST_F(StartSteps, TheDatabaseOfTheLastRunMissingOrUnreadableAtStartIsWaitedForNotMadeAnew) {
    // The successful connection in freshDatabase makes this path one that held a database of a run
    // here, on which the answers of KnownDatabaseWait below depend.
    const QString path = freshDatabase();
    const QString away = documents.file(QStringLiteral("away.qlby"));
    ASSERT_TRUE(QFile::rename(path, away));
    // This is the default path, which a first start would fill with a new database; having been
    // used before, it is left empty.
    EXPECT_FALSE(mMain::ConnectDatabase());
    EXPECT_FALSE(QFileInfo::exists(path)) << "no empty database in its place";
    EXPECT_EQ(mMain::KnownDatabaseWait(), storage::Availability::Missing);

    // Now a file exists at the path but is no SQLite database, so the answer changes from Missing
    // to Damaged.
    QFile text(path);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("the share's placeholder, no database");
    text.close();
    EXPECT_FALSE(mMain::ConnectDatabase());
    EXPECT_EQ(mMain::KnownDatabaseWait(), storage::Availability::Damaged);

    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(away, path));
    // The attempt on the text file counts as damage, so the flag is cleared before the real
    // database is tried.
    gDatabaseDamaged = false;
    EXPECT_TRUE(mMain::ConnectDatabase()) << "connected once it is there";
    storage::closeConnection();

    // Missing as well, but never connected to, so there is nothing to wait for and the result is
    // empty.
    mMain::ChooseDatabasePath({documents.file(QStringLiteral("never-used.qlby"))});
    EXPECT_FALSE(mMain::ConnectDatabase());
    EXPECT_EQ(mMain::KnownDatabaseWait(), std::nullopt) << "a path that never held it is asked about";
}

TEST_F(StartSteps, ADatabaseLackingATableOrItsAccessRowOrNotADatabaseAtAllIsDamaged) {
    const struct {
        const char* name;
        const char* sql;
    } damages[] = {
        {"no WorkTime table", "DROP TABLE WorkTime"},
        {"no TasksShow table", "DROP TABLE TasksShow"},
        {"no AccessMode row", "DELETE FROM AccessMode"},
    };
    const QString path = freshDatabase();
    const QString copy = documents.file(QStringLiteral("pristine.qlby"));
    ASSERT_TRUE(QFile::copy(path, copy));
    for (const auto& damage : damages) {
        // QFile::copy does not overwrite an existing file, so the damaged one has to go first.
        // Each case then starts from the undamaged copy and carries one damage only.
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(copy, path));
        execute(path, damage.sql);
        // Cleared for each case, so that a flag set by the case before cannot satisfy the check.
        gDatabaseDamaged = false;
        EXPECT_FALSE(mMain::ConnectDatabase()) << damage.name;
        EXPECT_TRUE(gDatabaseDamaged) << damage.name;
        storage::closeConnection();
    }
    QFile text(path);
    // Truncate drops the whole database of the last case, leaving nothing but the words in the
    // file.
    ASSERT_TRUE(text.open(QIODevice::WriteOnly | QIODevice::Truncate));
    text.write("not a database, only words");
    text.close();
    gDatabaseDamaged = false;
    EXPECT_FALSE(mMain::ConnectDatabase());
    EXPECT_TRUE(gDatabaseDamaged);
}

TEST_F(StartSteps, TheFirstRunIsAMissingOrZeroVersion) {
    // Nothing is stored yet, which counts as a first run just as a zero does.
    EXPECT_TRUE(mMain::IsFirstRun());
    // Text that is no number, such as "abc", counts as zero. The first element is written as
    // std::pair because the type of the list is deduced from it.
    for (const auto& [stored, first] : {std::pair{"0", true}, {"abc", true}, {"1", false}}) {
        vb::SaveSetting(mRegSettings::kProgramTitle, QStringLiteral("Version"), QStringLiteral("Major"),
                        QString::fromLatin1(stored));
        EXPECT_EQ(mMain::IsFirstRun(), first) << stored;
    }
}

}  // namespace
