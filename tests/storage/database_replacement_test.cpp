// A new task database in place of a file the user chose: the extension rule, the old file
// intact until the new one is complete, and only a file ever replaced.

#include "runtime/dao/DaoErrors.h"
#include "storage/DatabaseReplacement.h"
#include "tests/storage/StorageFixture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace {

using storagetest::StorageTest;

// An unreadable or missing file gives an empty array, while even a zero-length file gives a
// 32-byte digest, so comparing with an earlier hash also fails when the file has vanished.
QByteArray hashOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// The extension counts only at the very end of the path and only in lower case: tasks.QLBY becomes
// tasks.QLBY.qlby, and an archive.qlby folder earlier in the path does not spare the file name
// tasks from getting it.
TEST(DatabaseExtensionTest, OnlyANameWithoutTheExtensionGetsIt) {
    const struct {
        const char* chosen;
        const char* expected;
    } cases[] = {
        {"/home/u/tasks", "/home/u/tasks.qlby"},
        {"/home/u/tasks.qlby", "/home/u/tasks.qlby"},
        {"/home/u/tasks.QLBY", "/home/u/tasks.QLBY.qlby"},
        {"/home/u/my.qlby.notes", "/home/u/my.qlby.notes.qlby"},
        {"/home/u/archive.qlby/tasks", "/home/u/archive.qlby/tasks.qlby"},
        {"/home/u/archive.qlby/tasks.qlby", "/home/u/archive.qlby/tasks.qlby"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(storage::WithDatabaseExtension(QString::fromUtf8(c.chosen)), QString::fromUtf8(c.expected)) << c.chosen;
}

// Each test works on closed files. The one task put into the old database tells it from a newly
// created one, which has none.
class DatabaseReplacementTest : public StorageTest {
protected:
    /// A task database with one task at `name`, closed; its hash.
    QByteArray existingDatabase(const QString& name) {
        connectNew(name);
        gDatabase.Execute(QStringLiteral("INSERT INTO Tasks (Type, Active, Note) VALUES (5, 1, 'keep me')"));
        // Closed before hashing, so that the digest is of the file at rest and no open connection
        // can change it afterwards.
        storage::closeConnection();
        return hashOf(gDatabasePath);
    }
    // Creation builds the database under a temporary name derived from the target; SQLite keeps
    // its rollback journal beside that name with the suffix -journal, so both must be gone.
    bool noLeftovers(const QString& target) const {
        return !QFileInfo::exists(storage::CreationTempName(target)) &&
               !QFileInfo::exists(storage::CreationTempName(target) + QStringLiteral("-journal"));
    }
};

TEST_F(DatabaseReplacementTest, ANewDatabaseTakesTheOldOnesPlaceOnlyWhenComplete) {
    const QString target = path(QStringLiteral("tasks.qlby"));
    existingDatabase(QStringLiteral("tasks.qlby"));
    ASSERT_TRUE(storage::CreateDatabaseInPlaceOf(target));
    // Creation leaves nothing connected, which is why the test sets the path and logs in itself
    // before counting rows.
    EXPECT_FALSE(gDatabaseOpen);
    EXPECT_TRUE(noLeftovers(target));
    gDatabasePath = target;
    ASSERT_TRUE(mLogin::LoginCnn(false));
    // Zero tasks proves that the old file, which held one, was really replaced.
    EXPECT_EQ(count(QStringLiteral("Tasks")), 0);
    EXPECT_EQ(count(QStringLiteral("AccessMode")), 1);
}

TEST_F(DatabaseReplacementTest, AFailureBeforeTheRenameLeavesTheOldFileIntact) {
    const QString target = path(QStringLiteral("tasks.qlby"));
    const QByteArray before = existingDatabase(QStringLiteral("tasks.qlby"));
    const struct {
        const char* name;
        storage::MaintenanceStep step;
        qint32 error;
        bool raised;  // else the creation reported it and answered False
    } cases[] = {
        {"disk full while the tables are made", storage::MaintenanceStep::CreateTablesMade, dao::err::kNotEnoughSpace, false},
        {"no access at the rename", storage::MaintenanceStep::CreateBeforeReplace, dao::err::kPermissionDenied, true},
        {"an engine failure at the rename", storage::MaintenanceStep::CreateBeforeReplace, dao::err::kDiskOrNetworkError, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The hook raises only at the step of the current case; other steps pass through
        // undisturbed.
        storagetest::setStepHook([&](storage::MaintenanceStep s) {
            if (s == c.step) dao::raise(c.error);
        });
        // Starts as true, so the check for a false answer passes only if the call really returned
        // false.
        bool answer = true;
        qint32 raised = 0;
        try {
            answer = storage::CreateDatabaseInPlaceOf(target);
        } catch (const vb::VbError& error) {
            raised = error.number();
        }
        // For the disk-full case the expected number is 0: the error raised in the hook must not
        // leave the creation, which answers false instead. The two cases at the rename must let
        // their own number through.
        EXPECT_EQ(raised, c.raised ? c.error : 0);
        if (!c.raised) {
            EXPECT_FALSE(answer);
        }
        // The cases share one old database, so each must leave it byte for byte as it was for the
        // next to start from the same state.
        EXPECT_EQ(hashOf(target), before);
        EXPECT_TRUE(noLeftovers(target));
        EXPECT_FALSE(gDatabaseOpen);
    }
}

TEST_F(DatabaseReplacementTest, OnlyAFileIsEverReplaced) {
    const QString other = path(QStringLiteral("other.qlby"));
    const QByteArray otherHash = existingDatabase(QStringLiteral("other.qlby"));
    const QString link = path(QStringLiteral("link.qlby"));
    // The first argument is the file pointed to, the second the name of the link.
    QFile::link(other, link);
    const QString folder = path(QStringLiteral("folder.qlby"));
    QDir().mkdir(folder);
    for (const QString& target : {link, folder}) {
        SCOPED_TRACE(target.toStdString());
        qint32 raised = 0;
        try {
            storage::CreateDatabaseInPlaceOf(target);
        } catch (const vb::VbError& error) {
            raised = error.number();
        }
        EXPECT_EQ(raised, vb::err::kPathFileAccessError);
        EXPECT_TRUE(noLeftovers(target));
    }
    // The link must survive as a link and its destination keep its hash: neither the name nor the
    // file behind it may be replaced.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(hashOf(other), otherHash);
}

TEST_F(DatabaseReplacementTest, AMissingFolderMakesNothing) {
    const QString target = path(QStringLiteral("missing/tasks.qlby"));
    // A missing folder is answered with false, not an exception, and the folder is not created on
    // the way.
    EXPECT_FALSE(storage::CreateDatabaseInPlaceOf(target));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("missing"))));
}

// No database exists at the target here, so this also covers creation where there is nothing to
// replace.
TEST_F(DatabaseReplacementTest, ALeftoverOfAnInterruptedCreationIsReplaced) {
    const QString target = path(QStringLiteral("tasks.qlby"));
    QFile leftover(storage::CreationTempName(target));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write("half a database");
    leftover.close();
    ASSERT_TRUE(storage::CreateDatabaseInPlaceOf(target));
    EXPECT_TRUE(noLeftovers(target));
    gDatabasePath = target;
    EXPECT_TRUE(mLogin::LoginCnn(false));
}

}  // namespace
