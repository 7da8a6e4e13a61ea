// Compaction and whole-file copies: complete results, private files, and source files that
// survive every failing step.

#include "DaoFixture.h"

#include "tests/support/FileStepHook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

using daotest::DaoTest;
using daotest::errorNumberOf;

namespace {

// Copies whole database files by compaction, backup and plain copy, then judges the outcome on
// disk: bytes, permission bits and the names left in the folder. FilesTest leaves a closed
// database and keeps its bytes in `original`, so a test can show that the source did not change.
// FailingStep breaks a copy at a chosen step through the file step hook for as long as it is in
// scope. A test that needs a connection opens one itself.
int permissionsOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    // Drops the file type bits: a regular file with mode 0100600 gives 0600.
    return static_cast<int>(info.st_mode & 0777);
}

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Fails the given step of every file operation while it lives.
class FailingStep {
public:
    explicit FailingStep(dao::FileStep failing) {
        // The hook in place before is kept and put back by the destructor, so a loop that makes
        // one FailingStep per pass starts each pass with the earlier hook.
        previous_ = testsupport::setFileStepHook([failing](dao::FileStep step, const QString&) {
            if (step == failing)
                vb::Raise(vb::err::kDiskFull);
        });
    }
    ~FailingStep() { testsupport::setFileStepHook(previous_); }
    // A copy would restore the earlier hook a second time, possibly while another one is meant to
    // be active.
    FailingStep(const FailingStep&) = delete;
    FailingStep& operator=(const FailingStep&) = delete;

private:
    testsupport::FileStepHook previous_;
};

class FilesTest : public DaoTest {
protected:
    void SetUp() override {
        // Must come first: it creates the database and the table that the rows below go into.
        DaoTest::SetUp();
        for (int i = 0; i < 50; ++i)
            addTask(1, QStringLiteral("task %1").arg(i));
        // Rows 1 to 10 stay while the counter has reached 50, which lets a test tell a kept
        // counter from one rebuilt from the highest ID.
        db.Execute(QStringLiteral("DELETE FROM Tasks WHERE ID > 10"));
        db.Close();
        original = contentsOf(path);
    }
    /// Only the given files are in the folder: no temporary file was left behind.
    void expectFolderHolds(const QStringList& names) {
        // Hidden files are listed too, because unfinished copies have names starting with a dot.
        QStringList present = QDir(temp.path()).entryList(QDir::Files | QDir::Hidden);
        present.sort();
        QStringList expected = names;
        expected.sort();
        EXPECT_EQ(present, expected);
    }
    QByteArray original;
};

TEST_F(FilesTest, CompactionWritesACompleteCopyAndLeavesTheSourceAsItWas) {
    const QString target = temp.file("tasks_Temp.qlby");
    dao::DBEngine::CompactDatabase(path, target, dao::dbLangGeneral, 0, QStringLiteral(";pwd=x"));
    EXPECT_EQ(contentsOf(path), original);
    EXPECT_EQ(permissionsOf(target), 0600);
    // Equal size is allowed, since deleting forty short rows need not free a whole page.
    EXPECT_LE(QFileInfo(target).size(), QFileInfo(path).size());
    dao::Database copy = workspace.OpenDatabase(target);
    dao::Recordset rs = copy.OpenRecordset(QStringLiteral("SELECT count(*) AS n, max(ID) AS m FROM Tasks"), dao::dbOpenSnapshot);
    EXPECT_EQ(rs.Value(u"n").toLong(), 10);
    // The compacted file still never reuses the numbers of deleted rows.
    dao::Recordset add = copy.OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID = 0"));
    add.AddNew();
    // The counter came along with the copy: 50 was the last number given, so 51 follows. Counting
    // on from the highest remaining ID would give 11. AddNew hands out the number before any
    // Update.
    EXPECT_EQ(add.Value(u"ID").toLong(), 51);
    add.CancelUpdate();
    copy.Close();
    expectFolderHolds({"tasks.qlby", "tasks_Temp.qlby"});
}

TEST_F(FilesTest, CompactionRefusesAnExistingDestinationAndFailedStepsLeaveNothing) {
    const QString target = temp.file("tasks_Temp.qlby");
    QFile::copy(path, target);
    const QByteArray before = contentsOf(target);
    EXPECT_EQ(errorNumberOf([&] { dao::DBEngine::CompactDatabase(path, target); }), dao::err::kDatabaseExists);
    EXPECT_EQ(contentsOf(target), before);
    // Frees the name, so that the failures below come from the chosen step and not from an
    // existing destination.
    QFile::remove(target);

    for (const auto step : {dao::FileStep::CopyWritten, dao::FileStep::BeforeRename}) {
        FailingStep failing(step);
        EXPECT_EQ(errorNumberOf([&] { dao::DBEngine::CompactDatabase(path, target); }), vb::err::kDiskFull);
        EXPECT_EQ(contentsOf(path), original);
        expectFolderHolds({"tasks.qlby"});
    }
    EXPECT_EQ(errorNumberOf([&] { dao::DBEngine::CompactDatabase(temp.file("missing.qlby"), target); }),
              dao::err::kCouldNotFindFile);
}

// A crash in the middle of a copy leaves its unfinished file; the next copy to the same
// place removes it instead of leaving the task data behind in a hidden file.
TEST_F(FilesTest, UnfinishedCopyLeftByACrashIsRemovedByTheNextCopy) {
    const QString target = temp.file("tasks_Temp.qlby");
    // The name is the target's own with a prefix, which is how the next copy to that target can
    // find it.
    QFile leftover(temp.file(".qbtmp-tasks_Temp.qlby"));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write("half a copy");
    leftover.close();
    dao::DBEngine::CompactDatabase(path, target);
    expectFolderHolds({"tasks.qlby", "tasks_Temp.qlby"});
}

TEST_F(FilesTest, BackupCopiesReplaceTheDestinationOnlyWhenComplete) {
    const QString backup = temp.file("20240101-1200_tasks.qlby");
    db = workspace.OpenDatabase(path);
    db.BackupTo(backup);
    EXPECT_EQ(permissionsOf(backup), 0600);

    // Makes the database differ from the first backup, so a failed attempt that touched the backup
    // would show in its bytes.
    addTask(2, QStringLiteral("after the first copy"));
    const QByteArray firstCopy = contentsOf(backup);
    for (const auto step : {dao::FileStep::CopyWritten, dao::FileStep::BeforeRename}) {
        FailingStep failing(step);
        EXPECT_EQ(errorNumberOf([&] { db.BackupTo(backup); }), vb::err::kDiskFull);
        EXPECT_EQ(contentsOf(backup), firstCopy);
    }
    workspace.BeginTrans();
    // A backup is refused while a transaction is open.
    EXPECT_EQ(errorNumberOf([&] { db.BackupTo(backup); }), dao::err::kInvalidOperation);
    workspace.Rollback();
    db.Close();
    expectFolderHolds({"tasks.qlby", "20240101-1200_tasks.qlby"});

    // Unlike CompactDatabase, this replaces an existing destination. The row of type 2 was added
    // after the first backup, so finding it below proves the replacement.
    dao::DBEngine::CopyDatabase(path, backup);
    dao::Database copy = workspace.OpenDatabase(backup, false, true);
    dao::Recordset rs = copy.OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE Type = 2"), dao::dbOpenSnapshot);
    EXPECT_EQ(rs.RecordCount(), 1);
}

TEST_F(FilesTest, NewDatabasesArePrivateAndAreDatabasesAtOnce) {
    const QString fresh = temp.file("fresh.qlby");
    dao::Database created = workspace.CreateDatabase(fresh);
    created.Close();
    EXPECT_EQ(permissionsOf(fresh), 0600);
    EXPECT_EQ(errorNumberOf([&] { workspace.OpenDatabase(fresh).Close(); }), 0);
    // SQLite puts off writing a new file until something is stored in it. The header must be there
    // already, since an empty file is refused on opening.
    EXPECT_TRUE(contentsOf(fresh).startsWith("SQLite format 3"));
}

}  // namespace
