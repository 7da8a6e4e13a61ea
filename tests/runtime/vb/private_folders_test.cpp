// Private folders: every level the program makes is its owner's alone from the moment it exists,
// whatever the umask; what exists is left alone, and a parent that must exist is never made.

#include "tests/support/TempDir.h"

#include "runtime/vb/PrivateFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Each case builds a small tree in its own temporary folder, calls makePrivateFolders on a path
// inside it, and compares the error number and the modes of the folders with the table. QFileInfo
// reports the owner's rights and the current user's rights as separate flags, so the expected mode
// names both sets.
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadUser |
                                                QFileDevice::WriteUser | QFileDevice::ExeUser;

// One hex digit each for owner, user, group and others, where 7 is read, write and execute.
const QFileDevice::Permissions kOpenToAll = QFileDevice::Permissions::fromInt(0x7777);

QFileDevice::Permissions modeOf(const QString& path) { return QFileInfo(path).permissions() & 0x7777; }

TEST(PrivateFoldersTest, MadeLevelsAreOwnerOnlyAndAMissingParentIsMadeOnlyWhenAsked) {
    const struct {
        const char* name;
        const char* existing;  // a folder there before, open to all
        const char* file;      // a file there before
        const char* path;
        // Says whether missing levels above the last may be made: for "a/b" with no "a", MustExist
        // gives ENOENT.
        vb::Parents parents;
        int error;
        const char* made;  // the levels made, each owner-only
    } cases[] = {
        {"every level", nullptr, nullptr, "a/b/c", vb::Parents::Make, 0, "a,a/b,a/b/c"},
        {"the last level", "a", nullptr, "a/b", vb::Parents::MustExist, 0, "a/b"},
        {"below an existing one", "a", nullptr, "a/b/c", vb::Parents::Make, 0, "a/b,a/b/c"},
        {"there already", "a", nullptr, "a", vb::Parents::MustExist, 0, ""},
        {"the parent has gone", nullptr, nullptr, "a/b", vb::Parents::MustExist, ENOENT, ""},
        {"a file in its place", nullptr, "a", "a", vb::Parents::Make, ENOTDIR, ""},
        {"a file above it", nullptr, "a", "a/b", vb::Parents::Make, ENOTDIR, ""},
    };
    // With no mask, the modes found are those the code asked for. A mask such as 077 would strip
    // group and other rights and hide a folder made too open.
    const mode_t previous = ::umask(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::TempDir root;
        const QDir dir(root.path());
        if (c.existing) {
            ASSERT_TRUE(dir.mkdir(QString::fromLatin1(c.existing)));
            QFile::setPermissions(dir.filePath(QString::fromLatin1(c.existing)), kOpenToAll);
        }
        if (c.file) {
            QFile file(dir.filePath(QString::fromLatin1(c.file)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        const QString path = dir.filePath(QString::fromLatin1(c.path));
        EXPECT_EQ(vb::makePrivateFolders(path, c.parents), c.error);
        // Skipping empty parts turns "" into no levels at all, rather than one level without a
        // name.
        const QStringList made = QString::fromLatin1(c.made).split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString& level : made)
            EXPECT_EQ(modeOf(dir.filePath(level)), kOwnerOnly) << qPrintable(level);
        if (c.existing) {
            EXPECT_EQ(modeOf(dir.filePath(QString::fromLatin1(c.existing))), kOpenToAll) << "left alone";
        }
        if (c.error != 0) {
            // Tests for a folder, not for existence, because in the ENOTDIR case "a" the file
            // itself is still there.
            EXPECT_FALSE(QFileInfo(path).isDir());
        }
        if (c.error == ENOENT) {
            EXPECT_FALSE(QFileInfo::exists(QFileInfo(path).absolutePath())) << "no parent is made";
        }
    }
    ::umask(previous);
}

}  // namespace
