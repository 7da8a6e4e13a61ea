// One running copy per user: the lock in the runtime folder, held by the first claim, given up
// with it, and taken over from a copy that died or from a lock that names no owner; the
// running copy answers later starts, also after its socket failed.

#include "runtime/os/SingleInstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSysInfo>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

QString lockPathOf(const os::SingleInstance& instance, const char* name) {
    return QDir(instance.folder()).filePath(QString::fromLatin1(name) + QStringLiteral(".lock"));
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

/// A later start's request, answered by the running copy's event loop in this process.
bool requestShow(const os::SingleInstance& running, const char* name) {
    QLocalSocket socket;
    socket.connectToServer(QDir(running.folder()).filePath(QString::fromLatin1(name) + QStringLiteral(".socket")));
    socket.write("show\n");
    const QDeadlineTimer deadline(3000);
    while (!socket.canReadLine() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return socket.canReadLine() && socket.readLine() == "shown\n";
}

TEST(SingleInstance, TheFirstClaimHoldsTheLockUntilItGoes) {
    auto first = std::make_unique<os::SingleInstance>(QStringLiteral("qbtest"));
    ASSERT_TRUE(first->claim());
    os::SingleInstance second(QStringLiteral("qbtest"));
    EXPECT_FALSE(second.claim());
    os::SingleInstance otherProgram(QStringLiteral("qbtest-other"));
    EXPECT_TRUE(otherProgram.claim());
    first.reset();
    os::SingleInstance third(QStringLiteral("qbtest"));
    EXPECT_TRUE(third.claim());
}

TEST(SingleInstance, ALockLeftByACopyThatDiedIsTakenOver) {
    os::SingleInstance probe(QStringLiteral("qbtest"));
    QFile lock(QDir(probe.folder()).filePath(QStringLiteral("qbtest.lock")));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // The lock file's own form: the process, the program and the host (no process 0x7ffffffe).
    lock.write("2147483646\nquillaby\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    EXPECT_TRUE(probe.claim());
}

// A lock file without a readable owner kept every later start out until the next login.
TEST(SingleInstance, ALockThatNamesNoOwnerIsTakenOver) {
    const struct {
        const char* name;
        QByteArray content;
        QFileDevice::Permissions permissions;
    } cases[] = {
        {"empty", {}, QFileDevice::ReadOwner | QFileDevice::WriteOwner},
        {"garbage", "not a process\n", QFileDevice::ReadOwner | QFileDevice::WriteOwner},
        {"unreadable", "2147483646\nquillaby\n", {}},
    };
    for (const auto& c : cases) {
        os::SingleInstance probe(QStringLiteral("qbtest"));
        const QString lock = lockPathOf(probe, "qbtest");
        writeFile(lock, c.content);
        ASSERT_TRUE(QFile::setPermissions(lock, c.permissions));
        EXPECT_TRUE(probe.claim()) << c.name;
    }
}

// The running copy holds its lock from the instant it creates the file, before it writes its
// name into it: a start that comes in that instant must not take the lock from it.
TEST(SingleInstance, AnOwnerlessLockThatALiveCopyHoldsIsKept) {
    os::SingleInstance probe(QStringLiteral("qbtest"));
    const QByteArray lock = QFile::encodeName(lockPathOf(probe, "qbtest"));
    const int held = ::open(lock.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    EXPECT_FALSE(probe.claim());
    EXPECT_TRUE(QFile::exists(QFile::decodeName(lock)));
    ::close(held);
}

// A burst of connections that used up the open files closed the socket for good: later starts
// could no longer show the running copy.
TEST(SingleInstance, TheRunningCopyListensAgainAfterItsSocketFailed) {
    os::SingleInstance running(QStringLiteral("qbtest"));
    ASSERT_TRUE(running.claim());
    ASSERT_TRUE(requestShow(running, "qbtest"));

    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    const rlimit previous = limit;
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_cur, 256);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    QLocalSocket caller;
    caller.connectToServer(QDir(running.folder()).filePath(QStringLiteral("qbtest.socket")));
    std::vector<int> spent;  // every free descriptor taken: the copy cannot accept the caller
    for (int fd = ::dup(0); fd >= 0; fd = ::dup(0)) spent.push_back(fd);
    const QDeadlineTimer failing(3000);
    while (running.isListening() && !failing.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(running.isListening()) << "the accept did not fail; the test shows nothing";
    for (const int fd : spent) ::close(fd);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &previous), 0);

    const QDeadlineTimer relistening(6000);
    while (!running.isListening() && !relistening.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(running.isListening());
    EXPECT_TRUE(requestShow(running, "qbtest"));
}

TEST(SingleInstance, WithoutARunningCopyNobodyAnswers) {
    os::SingleInstance lonely(QStringLiteral("qbtest-alone"));
    EXPECT_FALSE(lonely.askRunningCopyToShow(200));
}

}  // namespace
