// The lock of the running copy when something else is in the way: a process that holds the
// folder's turn for long says nothing of a running copy, and a lock file whose mode was changed
// while a copy holds it keeps that copy the only one.

#include "runtime/os/FileDescriptor.h"
#include "runtime/os/InstanceLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Outcome = os::InstanceLock::Outcome;

QByteArray native(const QString& path) { return QFile::encodeName(path); }

/// Files the lock left beside `lock` when it moved something aside.
QStringList movedAside(const QString& lock) {
    const QFileInfo info(lock);
    return info.dir().entryList({info.fileName() + QStringLiteral(".moved-*")}, QDir::AllEntries | QDir::System);
}

/// Root may open any file: where the test runs as root, it acts as another user for a scope,
/// so that a file's mode counts. Elsewhere the test's own user is that user.
class ActingUser {
public:
    static constexpr uid_t kOtherUser = 12345;
    static uid_t uid() { return ::getuid() == 0 ? kOtherUser : ::getuid(); }

    ActingUser() : switched_(::geteuid() == 0) {
        if (switched_) switched_ = ::setegid(kOtherUser) == 0 && ::seteuid(kOtherUser) == 0;
    }
    ~ActingUser() {
        if (::getuid() == 0) {
            static_cast<void>(::seteuid(0));
            static_cast<void>(::setegid(0));
        }
    }
    ActingUser(const ActingUser&) = delete;
    ActingUser& operator=(const ActingUser&) = delete;
    bool ready() const { return switched_ || ::getuid() != 0; }

private:
    bool switched_;
};

TEST(InstanceLock, AFolderWhoseTurnStaysTakenFailsTheStartInsteadOfNamingARunningCopy) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const os::FileDescriptor holder(::open(native(folder.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_EQ(::flock(holder.get(), LOCK_EX), 0);
    os::InstanceLock lock;
    EXPECT_EQ(lock.take(folder.filePath(QStringLiteral("qbtest.lock"))), Outcome::Failed);
}

// The start moved the running copy's lock file aside when its mode had been changed, and a
// second copy ran beside the first.
TEST(InstanceLock, ALockFileMadeUnreadableWhileItsCopyRunsKeepsTheSecondStartOut) {
    // A folder the acting user owns and can reach: the isolated scratch folder is root's alone.
    QTemporaryDir folder(::getuid() == 0 ? QStringLiteral("/tmp/qbtest-lock.XXXXXX") : QString());
    ASSERT_TRUE(folder.isValid());
    ASSERT_EQ(::chown(native(folder.path()).constData(), ActingUser::uid(), ActingUser::uid()), 0);
    const QString path = folder.filePath(QStringLiteral("qbtest.lock"));

    os::InstanceLock running;
    {
        const ActingUser user;
        ASSERT_TRUE(user.ready());
        ASSERT_EQ(running.take(path), Outcome::Taken);
    }
    ASSERT_EQ(::chmod(native(path).constData(), 0), 0);
    os::InstanceLock second;
    {
        const ActingUser user;
        ASSERT_TRUE(user.ready());
        EXPECT_EQ(second.take(path), Outcome::HeldElsewhere);
    }
    EXPECT_TRUE(movedAside(path).isEmpty()) << movedAside(path).join(QLatin1Char(' ')).toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(native(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the lock file has its mode back";
}

}  // namespace
