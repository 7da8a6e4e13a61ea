// Another program shares the task database and commits while this program holds the file's
// write lock: compacting, moving or copying the file, upgrading its layout, or writing a
// transaction, with the file opened once more meanwhile (a later start naming it by another
// spelling, a backup). The other program runs in a process of its own: it is refused at once,
// commits again once the lock is gone, and nothing it was told it saved is missing afterwards.

#include "StorageFixture.h"

#include "core/PreferenceState.h"
#include "storage/DatabaseFileWatch.h"
#include "storage/DatabaseMove.h"
#include "storage/mAccessCompact.h"
#include "storage/mAccessUpgrade.h"
#include "storage/mBackup.h"
#include "tests/support/FileStepHook.h"
#include "tests/support/OtherConnection.h"
#include "tests/support/OtherProgram.h"

#include <QFile>
#include <functional>

namespace storagetest {
namespace {

using testsupport::OtherProgramRun;
using testsupport::runOtherProgram;

/// Called at the moment the other program tries to commit.
using Meanwhile = std::function<void()>;

class OtherProgramTest : public StorageTest {
protected:
    void TearDown() override {
        testsupport::setFileStepHook({});
        StorageTest::TearDown();
    }

    /// A closed task database of its own folder with a task in it, and a table of the other
    /// program's notes with its first note (which shows that the other program runs).
    QString closedDatabase(const QString& folder) {
        QDir(dir.path()).mkdir(folder);
        connectNew(folder + QStringLiteral("/tasks.qlby"));
        gDatabase.Execute(QStringLiteral("INSERT INTO Tasks (Type, Note) VALUES (5, 'mine')"));
        storage::closeConnection();
        const OtherProgramRun first = runOtherProgram(
            gDatabasePath, QStringLiteral("CREATE TABLE OtherNotes (Note TEXT); INSERT INTO OtherNotes VALUES ('before')"));
        EXPECT_TRUE(first.saved) << first.said.toStdString();
        return gDatabasePath;
    }

    static OtherProgramRun otherSaves(const QString& file, const char* note) {
        return runOtherProgram(file, QStringLiteral("INSERT INTO OtherNotes VALUES ('%1')").arg(QLatin1String(note)));
    }

    /// A name of the same file by way of a link beside it.
    static QString otherSpelling(const QString& file) {
        const QString link = file + QStringLiteral("-link.qlby");
        EXPECT_TRUE(QFile::link(file, link));
        return link;
    }

    /// The window's connection writes a task in a transaction around `step`.
    static void whileTheWindowWrites(const QString& file, const std::function<void()>& step) {
        gDatabasePath = file;
        ASSERT_TRUE(mLogin::LoginCnn(false));
        gWorkspace.BeginTrans();
        gDatabase.Execute(QStringLiteral("INSERT INTO Tasks (Type, Note) VALUES (5, 'written meanwhile')"));
        step();
        gWorkspace.CommitTrans();
        storage::closeConnection();
    }
};

struct Moment {
    const char* name;
    bool windowWrites;  // the window's transaction writes a task across it
    /// Runs the program's work on `file`, calling `meanwhile` inside it; the file's path after.
    std::function<QString(const QString& file, const Meanwhile& meanwhile)> run;
};

TEST_F(OtherProgramTest, IsRefusedWhileTheFileIsHeldAndLosesNothing) {
    const Moment moments[] = {
        {"the compaction, the copy complete", false,
         [](const QString& file, const Meanwhile& meanwhile) {
             storagetest::setStepHook([&](storage::MaintenanceStep step) {
                 if (step == storage::MaintenanceStep::CompactBeforeReplace) meanwhile();
             });
             EXPECT_TRUE(mAccess::CompactDB(file, false, false));
             storagetest::setStepHook({});
             return file;
         }},
        {"the move by copy, the copy written", false,
         [](const QString& file, const Meanwhile& meanwhile) {
             testsupport::setFileStepHook([&](dao::FileStep step, const QString&) {
                 if (step == dao::FileStep::CopyWritten) meanwhile();
             });
             const QString target = file + QStringLiteral("-moved.qlby");
             storage::MoveDatabaseFileByCopy(file, target);
             testsupport::setFileStepHook({});
             return target;
         }},
        {"the upgrade of the layout, a later start naming the file by another spelling", false,
         [](const QString& file, const Meanwhile& meanwhile) {
             // The upgrade's connection of its own holds the write lock from its first step to
             // its last, whatever the steps find to do.
             const QString spelling = otherSpelling(file);
             dao::Workspace workspace = dao::DBEngine::CreateWorkspace(QString(), QStringLiteral("admin"), QString());
             dao::Database database = workspace.OpenDatabase(file, false, false);
             bool first = true;
             mAccess::RunUpgradeStepsOn(workspace, database, vb::Now(), [&] {
                 if (!std::exchange(first, false)) return;
                 EXPECT_EQ(storage::KindOfFile(spelling), storage::FileKind::TaskDatabase);
                 meanwhile();
             });
             database.Close();
             workspace.Close();
             return file;
         }},
        {"a backup", true,
         [this](const QString& file, const Meanwhile& meanwhile) {
             gBackupFolder = path(QStringLiteral("Backup"));
             gBackupCopyNumber = 3;
             storagetest::setStepHook([&](storage::MaintenanceStep step) {
                 if (step == storage::MaintenanceStep::BackupCopied) meanwhile();
             });
             whileTheWindowWrites(file, [] { EXPECT_TRUE(mBackup::MakeBackup()); });
             storagetest::setStepHook({});
             return file;
         }},
        {"a later start naming the file by another spelling", true,
         [](const QString& file, const Meanwhile& meanwhile) {
             const QString spelling = otherSpelling(file);
             whileTheWindowWrites(file, [&] {
                 EXPECT_EQ(storage::KindOfFile(spelling), storage::FileKind::TaskDatabase);
                 meanwhile();
             });
             return file;
         }},
    };
    int round = 0;
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.name);
        const QString file = closedDatabase(QStringLiteral("round%1").arg(++round));
        OtherProgramRun during;
        bool tried = false;
        QString holder;
        try {
            holder = moment.run(file, [&] {
                tried = true;
                during = otherSaves(file, "during");
            });
        } catch (const vb::VbError& error) {
            ADD_FAILURE() << "the program's work failed: " << error.description().toStdString();
            resetConnectionState();
            continue;
        }
        if (!tried) {
            ADD_FAILURE() << "the moment never came";
            continue;
        }
        EXPECT_TRUE(during.refusedForLock())
            << (during.saved ? "told saved while this program held the lock" : qPrintable(during.said));
        const OtherProgramRun after = otherSaves(holder, "after");
        EXPECT_TRUE(after.saved) << "once the lock is gone: " << after.said.toStdString();

        QStringList toldSaved{QStringLiteral("before")};
        if (during.saved) toldSaved << QStringLiteral("during");
        if (after.saved) toldSaved << QStringLiteral("after");
        QStringList tasks{QStringLiteral("mine")};
        if (moment.windowWrites) tasks << QStringLiteral("written meanwhile");
        testsupport::OtherConnection reader(holder);
        const auto listed = [](const QStringList& texts) { return texts.join(QStringLiteral(", ")).toStdString(); };
        EXPECT_EQ(listed(reader.texts("PRAGMA quick_check")), "ok");
        EXPECT_EQ(listed(reader.texts("SELECT Note FROM OtherNotes ORDER BY rowid")), listed(toldSaved));
        EXPECT_EQ(listed(reader.texts("SELECT Note FROM Tasks ORDER BY ID")), listed(tasks));
    }
}

}  // namespace
}  // namespace storagetest
