// Moving the closed task database file: within a file system, across file systems (a tmpfs
// of the test's own, else /dev/shm), and every refusal, each leaving the file where it was.

#include "storage/DatabaseMove.h"
#include "runtime/dao/DaoErrors.h"
#include "tests/storage/StorageFixture.h"
#include "tests/support/SecondFileSystem.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

using storagetest::StorageTest;

/// The database stays private to the user wherever it goes.
const QFileDevice::Permissions kGroupAndOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                                 QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

QByteArray hashOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

class DatabaseMoveTest : public StorageTest {
protected:
    /// A closed task database with a task in it; its hash.
    QByteArray makeDatabase(const QString& name = QStringLiteral("tasks.qlby")) {
        connectNew(name);
        gDatabase.Execute(QStringLiteral("INSERT INTO Tasks (Type, Active, Note) VALUES (5, 1, 'moved along')"));
        storage::closeConnection();
        return hashOf(gDatabasePath);
    }
    static qint32 errorOf(const std::function<void()>& step) {
        try {
            step();
        } catch (const vb::VbError& error) {
            return error.number();
        }
        return 0;
    }
};

TEST_F(DatabaseMoveTest, WithinAFileSystemTheFileIsRenamedWhole) {
    const QByteArray before = makeDatabase();
    QDir(dir.path()).mkdir(QStringLiteral("elsewhere"));
    const QString target = path(QStringLiteral("elsewhere/tasks.qlby"));
    storage::MoveDatabaseFile(gDatabasePath, target);
    EXPECT_FALSE(QFileInfo::exists(gDatabasePath));
    EXPECT_EQ(hashOf(target), before);
    EXPECT_EQ(int(QFileInfo(target).permissions() & kGroupAndOthers), 0);
}

TEST_F(DatabaseMoveTest, AnythingAtTheTargetRefusesTheMoveAndStaysUntouched) {
    const QByteArray before = makeDatabase();
    const QString other = path(QStringLiteral("other.txt"));
    QFile otherFile(other);
    ASSERT_TRUE(otherFile.open(QIODevice::WriteOnly));
    otherFile.write("not yours");
    otherFile.close();
    const struct {
        const char* name;
        std::function<void(const QString&)> make;
    } targets[] = {
        {"a file", [&](const QString& t) { QFile::copy(other, t); }},
        {"a folder", [&](const QString& t) { QDir().mkdir(t); }},
        {"a link to another file", [&](const QString& t) { QFile::link(other, t); }},
        {"a dangling link", [&](const QString& t) { QFile::link(path(QStringLiteral("nowhere")), t); }},
    };
    int n = 0;
    for (const auto& c : targets) {
        SCOPED_TRACE(c.name);
        const QString target = path(QStringLiteral("target%1.qlby").arg(++n));
        c.make(target);
        EXPECT_EQ(errorOf([&] { storage::MoveDatabaseFile(gDatabasePath, target); }), vb::err::kFileAlreadyExists);
        EXPECT_EQ(hashOf(gDatabasePath), before);
        EXPECT_EQ(hashOf(other), QCryptographicHash::hash("not yours", QCryptographicHash::Sha256));
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("nowhere"))));
    }
    // The copy across file systems refuses the same way: it never opens an existing name.
    const QString target = path(QStringLiteral("linked.qlby"));
    QFile::link(other, target);
    EXPECT_EQ(errorOf([&] { storage::MoveDatabaseFileByCopy(gDatabasePath, target); }), vb::err::kFileAlreadyExists);
    EXPECT_EQ(hashOf(gDatabasePath), before);
    EXPECT_EQ(hashOf(other), QCryptographicHash::hash("not yours", QCryptographicHash::Sha256));
}

TEST_F(DatabaseMoveTest, AJournalBesideTheFileKeepsItInPlace) {
    const QByteArray before = makeDatabase();
    QFile journal(gDatabasePath + QStringLiteral("-journal"));
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    journal.close();
    const QString target = path(QStringLiteral("moved.qlby"));
    EXPECT_EQ(errorOf([&] { storage::MoveDatabaseFile(gDatabasePath, target); }), vb::err::kPathFileAccessError);
    EXPECT_EQ(hashOf(gDatabasePath), before);
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(DatabaseMoveTest, TheCopyStepLeavesOneCompleteFile) {
    // The copy that a move across file systems makes, here within one file system.
    const QByteArray before = makeDatabase();
    const QString target = path(QStringLiteral("copied.qlby"));
    storage::MoveDatabaseFileByCopy(gDatabasePath, target);
    EXPECT_FALSE(QFileInfo::exists(gDatabasePath));
    EXPECT_EQ(hashOf(target), before);
    EXPECT_EQ(int(QFileInfo(target).permissions() & kGroupAndOthers), 0);
}

TEST_F(DatabaseMoveTest, ASourceThatCannotBeRemovedTakesItsCopyBack) {
    const QByteArray before = makeDatabase();
    const QString target = path(QStringLiteral("copied.qlby"));
    // An immutable file cannot be unlinked, not even by root.
    if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), gDatabasePath}) != 0)
        GTEST_SKIP() << "chattr +i is not available on this file system";
    const qint32 error = errorOf([&] { storage::MoveDatabaseFileByCopy(gDatabasePath, target); });
    QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), gDatabasePath});
    // Refused as access refused: an immutable file cannot be opened for writing either, so the
    // move may stop before its copy is made.
    EXPECT_TRUE(error == vb::err::kPermissionDenied || error == dao::err::kCannotOpenFile) << error;
    EXPECT_EQ(hashOf(gDatabasePath), before);
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(DatabaseMoveTest, AcrossFileSystemsTheFileArrivesWholeAndLeavesItsOldPlace) {
    testsupport::SecondFileSystem other(dir.path());
    if (other.path().isEmpty()) GTEST_SKIP() << other.how().toStdString();
    const QByteArray before = makeDatabase();
    const QString target = other.path() + QStringLiteral("/tasks.qlby");
    storage::MoveDatabaseFile(gDatabasePath, target);
    EXPECT_FALSE(QFileInfo::exists(gDatabasePath)) << other.how().toStdString();
    EXPECT_EQ(hashOf(target), before);
    // It is a task database there, with its task.
    gDatabasePath = target;
    ASSERT_TRUE(mLogin::LoginCnn(false));
    EXPECT_EQ(count(QStringLiteral("Tasks")), 1);
}

TEST_F(DatabaseMoveTest, AFullFileSystemKeepsTheFileWhereItWas) {
    testsupport::SecondFileSystem small(dir.path(), 8 * 1024);
    if (!small.ownMount()) GTEST_SKIP() << "no tmpfs of a chosen size: " << small.how().toStdString();
    const QByteArray before = makeDatabase();
    const QString target = small.path() + QStringLiteral("/tasks.qlby");
    EXPECT_EQ(errorOf([&] { storage::MoveDatabaseFile(gDatabasePath, target); }), vb::err::kDiskFull);
    EXPECT_EQ(hashOf(gDatabasePath), before);
    EXPECT_FALSE(QFileInfo::exists(target));
}

}  // namespace
