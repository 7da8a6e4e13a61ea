// Timed backups: the copy's name, its consistency, and the pruning that keeps the number of
// copies bounded without ever deleting anything but an earlier copy of this database.

#include "StorageFixture.h"

#include "app/mRegSettings.h"
#include "core/DataFolder.h"
#include "runtime/dao/DaoErrors.h"
#include "storage/mBackup.h"
#include "texts/InterfaceTexts.h"

#include <QFile>

namespace storagetest {
namespace {

// Runs mBackup::MakeBackup on a freshly made database and then judges it by the files left in the
// backup folder and by the balloons shown. The fixture connects the database, stores one task and
// points the global backup settings at a folder of its own. Tests plant files there first, as
// earlier copies or as strangers, and list the folder afterwards. The clock decides the copy's
// name, which is 20240303-0905 unless a test moves the time. Failures are raised from a step hook
// at a chosen point of the backup, or come from a taken name, an unusable folder or a damaged
// page.
class BackupTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        connectNew("reminders.qlby");
        // The one committed row of every test here: its note is read back from a copy, and two
        // tests expect a count of exactly 1.
        gDatabase.Execute("INSERT INTO Tasks (Type, Note) VALUES (5, 'keep me')");
        backupFolder = path("Backup");
        gBackupFolder = backupFolder;
        // With this limit, 24 planted copies fill the folder, so the next successful backup has to
        // delete one.
        gBackupCopyNumber = 24;
    }

    // Creates the folder when needed and replaces a file that has the same name. A failed
    // assertion leaves only this helper, not the calling test.
    void touch(const QString& name, const QByteArray& content = "old copy") {
        QDir().mkpath(backupFolder);
        QFile file(backupFolder + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    /// `n` earlier copies, one a day from 1 January 2024 at 08:00.
    void earlierCopies(int n) {
        for (int i = 0; i < n; ++i) {
            // Date arithmetic carries over the end of a month: i = 30 gives 20240131, i = 31 gives
            // 20240201.
            const vb::VbDate when = vb::DateAdd(vb::Interval::Day, i, vb::DateTimeSerial(2024, 1, 1, 8, 0));
            // Month and day are padded to two digits so that the order of names is the order of
            // dates, with 20240101-0800 as the oldest.
            touch(QStringLiteral("%1%2%3-0800_reminders.qlby")
                      .arg(vb::Year(when))
                      .arg(vb::Month(when), 2, 10, QLatin1Char('0'))
                      .arg(vb::Day(when), 2, 10, QLatin1Char('0')));
        }
    }

    QStringList folderEntries() const {
        // Hidden files are listed too, since an unfinished copy has a name that starts with a dot;
        // without the flag a leftover would go unnoticed. Folders are included because some tests
        // plant one.
        return QDir(backupFolder).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot,
                                            QDir::Name);
    }

    QString backupFolder;
};

TEST_F(BackupTest, CopyIsNamedByTheMinuteAndHoldsTheData) {
    mBackup::MakeBackup();
    EXPECT_TRUE(messages.balloons.isEmpty());
    // Comparing the whole list also shows that no temporary file stays beside the copy.
    ASSERT_EQ(folderEntries(), QStringList{"20240303-0905_reminders.qlby"});
    const QString copy = backupFolder + "/20240303-0905_reminders.qlby";
    dao::Workspace workspace = dao::DBEngine::CreateWorkspace("", "admin", "");
    // The copy is opened read-only in a workspace of its own, so the program's global connection
    // plays no part in what is read.
    dao::Database database = workspace.OpenDatabase(copy, false, true);
    EXPECT_EQ(database.OpenRecordset("SELECT Note FROM Tasks", dao::dbOpenSnapshot).Fields(0).Value().toString(),
              "keep me");
    database.Close();
    workspace.Close();
    // The backup works beside the live connection and must not close it.
    EXPECT_TRUE(gDatabaseOpen);
}

TEST_F(BackupTest, CopyInsideAnOpenTransactionHoldsOnlyCommittedRows) {
    gWorkspace.BeginTrans();
    gDatabase.Execute("INSERT INTO Tasks (Type, Note) VALUES (5, 'not yet')");
    // The transaction is still open while the copy is made; the rollback comes only afterwards, so
    // the copy cannot owe its contents to it. A copy that took the pending row would count 2
    // instead of 1.
    mBackup::MakeBackup();
    gWorkspace.Rollback();
    dao::Workspace workspace = dao::DBEngine::CreateWorkspace("", "admin", "");
    dao::Database database = workspace.OpenDatabase(backupFolder + "/20240303-0905_reminders.qlby", false, true);
    EXPECT_EQ(database.OpenRecordset("SELECT COUNT(*) FROM Tasks", dao::dbOpenSnapshot).Fields(0).Value().toLong(), 1);
    database.Close();
    workspace.Close();
}

TEST_F(BackupTest, PruningKeepsTheNumberOfCopies) {
    // One run deletes one copy at most. With 5 kept and 8 present the folder goes from 8 to 7 and
    // back to 8; it does not shrink to 5 at once.
    struct Case {
        qint16 kept;
        int present;
        int expectedAfter;
        bool oldestDeleted;
    };
    const Case cases[] = {
        {24, 24, 24, true},   // full: the oldest gives way to the new one
        {24, 23, 24, false},  // not yet full
        {5, 8, 8, true},      // fewer kept than present: one out, one in
        {0, 2, 2, true},      // none kept: every run deletes the oldest
        {0, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("kept %1, present %2").arg(c.kept).arg(c.present).toStdString());
        // Each case starts without a folder. When no copies are planted nothing recreates it here,
        // so MakeBackup has to.
        QDir(backupFolder).removeRecursively();
        earlierCopies(c.present);
        gBackupCopyNumber = c.kept;
        mBackup::MakeBackup();
        const QStringList entries = folderEntries();
        EXPECT_EQ(entries.size(), c.expectedAfter);
        EXPECT_TRUE(entries.contains("20240303-0905_reminders.qlby"));
        // With nothing planted the oldest name is missing anyway, which would look like a
        // deletion.
        if (c.present > 0) {
            EXPECT_EQ(!entries.contains("20240101-0800_reminders.qlby"), c.oldestDeleted);
        }
        if (c.present > 1) {
            // The second oldest copy must survive in every case, which shows that no run deletes
            // two.
            EXPECT_TRUE(entries.contains("20240102-0800_reminders.qlby"));
        }
    }
    EXPECT_TRUE(messages.balloons.isEmpty());
}

// Only earlier copies of this database are ever counted or deleted: other files of the folder,
// copies of other databases, folders and the database itself stay whatever their names.
TEST_F(BackupTest, PruningTouchesNothingButEarlierCopiesOfThisDatabase) {
    // A limit of 0 makes each run look for something to delete, the hardest condition for the
    // files planted below.
    gBackupCopyNumber = 0;
    touch("_first.txt");
    // The planted names come close to a copy's name without being one: this has the right time
    // stamp but another database's name, while 2024-01-01_reminders.qlby has the right database
    // but another date form.
    touch("00000000-0000_other.qlby");
    touch("notes_old.txt");
    touch("2024-01-01_reminders.qlby");
    // The name fits the pattern of a copy completely and sorts before the real ones; only being a
    // folder protects it.
    QDir(backupFolder).mkpath("00000000-0001_reminders.qlby");
    for (int run = 0; run < 3; ++run) {
        // Each run needs a minute of its own, as a name already taken makes the backup fail. The
        // runs write 0906, 0907 and 0908.
        clock->advanceSeconds(60);
        mBackup::MakeBackup();
    }
    const QStringList entries = folderEntries();
    for (const char* kept : {"_first.txt", "00000000-0000_other.qlby", "notes_old.txt",
                             "2024-01-01_reminders.qlby", "00000000-0001_reminders.qlby"})
        EXPECT_TRUE(entries.contains(kept)) << kept;
    // The second run deletes 0906 and the third 0907, so just the newest copy remains.
    EXPECT_TRUE(entries.contains("20240303-0908_reminders.qlby"));
    EXPECT_FALSE(entries.contains("20240303-0906_reminders.qlby"));
    EXPECT_FALSE(entries.contains("20240303-0907_reminders.qlby"));
}

TEST_F(BackupTest, TheDatabaseInTheBackupFolderIsNeverCounted) {
    // The connection is closed before the file is moved, and LoginCnn then opens it at its new
    // place.
    storage::closeConnection();
    QDir().mkpath(backupFolder);
    // The database itself now bears the name of an old copy and lies where copies are looked for.
    const QString inside = backupFolder + "/20240101-0800_reminders.qlby";
    ASSERT_TRUE(QFile::rename(gDatabasePath, inside));
    gDatabasePath = inside;
    ASSERT_TRUE(mLogin::LoginCnn(false));
    gBackupCopyNumber = 0;
    mBackup::MakeBackup();
    // The path is spelt with a double slash here, so comparing it as plain text with the file's
    // path would not recognise the database.
    mBackup::ShowDir3_KillMinBackup(backupFolder + "/", 0, backupFolder + "//20240101-0800_reminders.qlby");
    EXPECT_TRUE(storage::files::regularFileExists(inside));
    EXPECT_EQ(count("Tasks"), 1);
}

// A copy that cannot be made deletes nothing: earlier copies are lost only for a new one.
TEST_F(BackupTest, FailedCopyDeletesNothing) {
    struct Case {
        const char* what;
        qint32 error;  // 0: the copy's name is taken already
    };
    const Case cases[] = {{"disk full", dao::err::kDiskFull},
                          {"no rights", dao::err::kPermissionDenied},
                          {"same minute", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(backupFolder).removeRecursively();
        messages.balloons.clear();
        // The folder is full, so a successful backup would delete 20240101-0800. That file still
        // being there shows that pruning did not start.
        earlierCopies(24);
        if (c.error == 0) touch("20240303-0905_reminders.qlby", "the earlier copy of this minute");
        // The error is raised once the copy has been written, which leaves a temporary file to be
        // cleaned up. For error 0 the hook does nothing and the taken name alone causes the
        // failure.
        storagetest::setStepHook([&](storage::MaintenanceStep s) {
            if (s == storage::MaintenanceStep::BackupCopied && c.error != 0) dao::raise(c.error);
        });
        mBackup::MakeBackup();
        EXPECT_EQ(messages.balloons, QStringList{lggQuillaby + "|" + lggCannotBackup + "|2"});
        const QStringList entries = folderEntries();
        // The 25 are the 24 planted copies and the one that had taken the name; the failed run
        // adds none.
        EXPECT_EQ(entries.size(), c.error == 0 ? 25 : 24);
        EXPECT_TRUE(entries.contains("20240101-0800_reminders.qlby"));
        for (const QString& entry : entries) EXPECT_FALSE(entry.endsWith(".partial")) << entry.toStdString();
        if (c.error == 0) {
            QFile kept(backupFolder + "/20240303-0905_reminders.qlby");
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            // The contents are compared because a copy written over the earlier one would leave
            // the same number of files.
            EXPECT_EQ(kept.readAll(), QByteArray("the earlier copy of this minute"));
        }
    }
}

TEST_F(BackupTest, UnfinishedCopyLeftByACrashIsRemovedByTheNextBackup) {
    QDir().mkpath(backupFolder);
    // The name is hidden from ordinary listings, but folderEntries shows it, so the exact list
    // below proves its removal.
    touch(".qb-backup.partial", "half a copy");
    mBackup::MakeBackup();
    EXPECT_EQ(folderEntries(), QStringList{"20240303-0905_reminders.qlby"});
}

TEST_F(BackupTest, FailedPruningKeepsTheNewCopy) {
    earlierCopies(24);
    storagetest::setStepHook([&](storage::MaintenanceStep s) {
        // At this step the new copy is already in place and nothing has been deleted: 24 + 1 = 25
        // files, and the user still gets one balloon.
        if (s == storage::MaintenanceStep::BackupBeforePrune) dao::raise(dao::err::kPermissionDenied);
    });
    mBackup::MakeBackup();
    EXPECT_EQ(messages.balloons.size(), 1);
    EXPECT_EQ(folderEntries().size(), 25);
}

TEST_F(BackupTest, MissingFoldersAreCreatedLevelByLevel) {
    gBackupFolder = path("a/b/c");
    mBackup::MakeBackup();
    EXPECT_TRUE(messages.balloons.isEmpty());
    EXPECT_TRUE(storage::files::regularFileExists(path("a/b/c/20240303-0905_reminders.qlby")));
    // In Qt's permission flags 0x0070 stands for the group and 0x0007 for others, so the mask
    // demands that neither has any right.
    EXPECT_EQ(QFileInfo(path("a/b")).permissions() & 0x0077, 0) << "folders are private";
    EXPECT_EQ(QFileInfo(path("a/b/c/20240303-0905_reminders.qlby")).permissions() & 0x0077, 0)
        << "the copy is private";
}

TEST_F(BackupTest, FolderThatCannotBeMadeShowsTheReason) {
    struct Case {
        QString folder;
        QString reason;
    };
    // An ordinary file stands where the second case needs a folder, so creating the path below it
    // must fail.
    touch("a-file");
    const Case cases[] = {
        {QStringLiteral("relative/Backup"), lggMessNoDrive},
        {backupFolder + "/a-file/Backup", QString()},  // the platform's own error text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        messages.balloons.clear();
        gBackupFolder = c.folder;
        mBackup::MakeBackup();
        ASSERT_EQ(messages.balloons.size(), 1);
        const QString expectedStart = lggQuillaby + "|" + lggCannotBackup2 + "\r\n";
        EXPECT_TRUE(messages.balloons[0].startsWith(expectedStart));
        if (!c.reason.isEmpty()) {
            EXPECT_EQ(messages.balloons[0], expectedStart + c.reason + "|2");
        }
        // The suffix "|2" takes two characters; anything longer means that a reason stands between
        // the start and the suffix, even where its wording is not known here.
        EXPECT_GT(messages.balloons[0].size(), expectedStart.size() + 2);
    }
}

// A database whose pages fail the integrity check: each copy is kept apart under a name that
// says so, the user is told, and no good copy is ever pruned for it.
TEST_F(BackupTest, ACopyOfADamagedDatabaseIsKeptApartAndPrunesNoGoodCopy) {
    // The notes alone make 80,000 bytes, more than SQLite's largest page of 65,536, so the table
    // spreads over several pages.
    for (int i = 0; i < 400; ++i)
        gDatabase.Execute("INSERT INTO TasksLog (TaskID, Note) VALUES (?, ?)", {i, QString(200, QLatin1Char('n'))});
    const qint64 root = scalar("SELECT rootpage FROM sqlite_master WHERE name = 'TasksLog'").toLong();
    const qint64 pageSize = scalar("PRAGMA page_size").toLong();
    // Closed before the bytes are changed, so that no page held in memory hides the damage or is
    // written over it.
    gDatabase.Close();
    {
        QFile file(gDatabasePath);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // SQLite counts pages from 1: with pages of 4096 bytes, page 5 starts at 4 * 4096 = 16384.
        // The bytes written there destroy the header of the table's root page, while the file's
        // own header on page 1 stays readable.
        ASSERT_TRUE(file.seek((root - 1) * pageSize));
        file.write(QByteArray(64, '\xff'));
    }
    // Opened as it stands: a connection's own steps would find the damage and let go of the
    // file, and the backup's check is what this looks at.
    gDatabase = gWorkspace.OpenDatabase(gDatabasePath, false, false);
    earlierCopies(24);
    for (int run = 0; run < 3; ++run) {
        // The runs happen at 10:00, 11:00 and 12:00, which gives three different names.
        clock->set(vb::DateTimeSerial(2024, 3, 3, 10 + run, 0, 0));
        mBackup::MakeBackup();
    }
    // The pattern wants the database's name right after the time, so the names with "_damaged_"
    // are not counted as good copies.
    const QStringList good = QDir(backupFolder).entryList({"2024[0-9][0-9][0-9][0-9]-[0-9][0-9][0-9][0-9]_reminders.qlby"}, QDir::Files);
    EXPECT_EQ(good.size(), 24);
    EXPECT_TRUE(good.contains("20240101-0800_reminders.qlby"));
    EXPECT_EQ(QDir(backupFolder).entryList({"*_damaged_reminders.qlby"}, QDir::Files),
              (QStringList{"20240303-1000_damaged_reminders.qlby", "20240303-1100_damaged_reminders.qlby",
                           "20240303-1200_damaged_reminders.qlby"}));
    ASSERT_EQ(messages.balloons.size(), 3);
    EXPECT_EQ(messages.balloons[0], lggQuillaby + "|" + lggCannotBackup2 + "\r\n" + lggProMess7 + "|2");
}

TEST_F(BackupTest, AnEmptyBackupFolderSettingMeansTheDefaultFolder) {
    // The copy must land in core::defaultBackupFolder() and not in the folder chosen by SetUp.
    gBackupFolder.clear();
    mBackup::MakeBackup();
    EXPECT_TRUE(messages.balloons.isEmpty());
    EXPECT_TRUE(QFile::exists(core::defaultBackupFolder() + "/20240303-0905_reminders.qlby"));
}

}  // namespace
}  // namespace storagetest
