// One running copy per user: the lock in the private runtime folder, held by the first claim,
// given up with it, and taken over from a copy that died or from a lock that names no owner;
// nothing at the lock path or in a folder of another user keeps a start out; the running copy
// answers later starts, takes their arguments, also after its socket failed, and no connection
// holds it.

#include "runtime/os/SingleInstance.h"

#include "tests/support/EventLoopWait.h"
#include "tests/support/InstanceProbe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSysInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using testsupport::kLoaded;
using testsupport::turnUntil;

QString lockPathOf(const os::SingleInstance& instance, const char* name) {
    return QDir(instance.folder()).filePath(QString::fromLatin1(name) + QStringLiteral(".lock"));
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

/// An environment variable set (or, without a value, unset) for one scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::optional<QString>& value)
        : name_(name), previous_(qEnvironmentVariableIsSet(name) ? std::optional(qEnvironmentVariable(name)) : std::nullopt) {
        set(value);
    }
    ~ScopedEnvironment() { set(previous_); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void set(const std::optional<QString>& value) {
        if (value) qputenv(name_, value->toLocal8Bit());
        else qunsetenv(name_);
    }
    const char* name_;
    std::optional<QString> previous_;
};

/// Another user's: only root may give a file away; false elsewhere (the case is then left out).
bool giveToAnotherUser(const QString& path) {
    return ::geteuid() == 0 && ::lchown(QFile::encodeName(path).constData(), 12345, 12345) == 0;
}

/// Why the cases named were not run (the other cases of the test ran).
std::string leftOutBecause(const QStringList& cases) {
    return "not run: " + cases.join(QStringLiteral(", ")).toStdString() +
           " (only root can give a file or folder to another user)";
}

/// What the claim moved aside from the lock path `lock`, removed; how many there were.
int removeMovedAside(const QString& lock) {
    const QFileInfo info(lock);
    const QStringList moved = info.dir().entryList({info.fileName() + QStringLiteral(".moved-*")},
                                                   QDir::AllEntries | QDir::System | QDir::Hidden);
    for (const QString& name : moved) std::remove(QFile::encodeName(info.dir().filePath(name)).constData());
    return int(moved.size());
}

/// A later start's request, answered by the running copy's event loop in this process.
bool requestShow(const os::SingleInstance& running, const char* name) {
    QLocalSocket socket;
    socket.connectToServer(QDir(running.folder()).filePath(QString::fromLatin1(name) + QStringLiteral(".socket")));
    socket.write("show\n");
    return turnUntil([&] { return socket.canReadLine(); }, 3000 * kLoaded) && socket.readLine() == "shown\n";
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
    EXPECT_TRUE(turnUntil([&] { return !testsupport::isListening(running); }, 3000 * kLoaded))
        << "the accept did not fail; the test shows nothing";
    for (const int fd : spent) ::close(fd);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &previous), 0);

    // The socket rests until the next check, every two seconds.
    EXPECT_TRUE(turnUntil([&] { return testsupport::isListening(running); }, 6000 * kLoaded));
    EXPECT_TRUE(requestShow(running, "qbtest"));
}

// A FIFO at the lock path kept the start waiting for ever; a folder or a dangling link there
// said "already running" for ever while nothing ran. A start that opened the FIFO would wait
// for a writer that never comes: a claim that comes back at all did not open it.
TEST(SingleInstance, WhatIsNoLockFileAtTheLockPathIsMovedAside) {
    const struct {
        const char* what;
        std::function<bool(const QByteArray&)> make;
    } cases[] = {
        {"a FIFO", [](const QByteArray& path) { return ::mkfifo(path.constData(), 0600) == 0; }},
        {"a folder", [](const QByteArray& path) { return ::mkdir(path.constData(), 0700) == 0; }},
        {"a dangling link", [](const QByteArray& path) { return ::symlink("/nonexistent/quillaby.lock", path.constData()) == 0; }},
        {"another user's file",
         [](const QByteArray& path) {
             writeFile(QFile::decodeName(path), "1\n");
             return giveToAnotherUser(QFile::decodeName(path));
         }},
    };
    QStringList leftOut;
    for (const auto& c : cases) {
        os::SingleInstance probe(QStringLiteral("qbtest"));
        const QString lock = lockPathOf(probe, "qbtest");
        QFile::remove(lock);
        if (!c.make(QFile::encodeName(lock))) {
            leftOut << QString::fromLatin1(c.what);
            continue;
        }
        EXPECT_TRUE(probe.claim()) << c.what;
        struct stat st {};
        EXPECT_EQ(::lstat(QFile::encodeName(lock).constData(), &st), 0) << c.what;
        EXPECT_TRUE(S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) << c.what;
        EXPECT_EQ(removeMovedAside(lock), 1) << c.what << ": kept beside the lock, not removed";
    }
    if (!leftOut.isEmpty()) GTEST_SKIP() << leftOutBecause(leftOut);
}

// Without a desktop runtime folder of the user's own, the guard used one it found, with the
// lock and socket another user had put there: the program said "already running" for ever.
TEST(SingleInstance, AFolderOthersMayUseIsNeverTheRuntimeFolder) {
    QTemporaryDir scratch;
    const ScopedEnvironment cache("XDG_CACHE_HOME", scratch.filePath(QStringLiteral("cache")));
    const QString own = QDir(scratch.filePath(QStringLiteral("cache"))).filePath(QStringLiteral("qbtest-runtime"));
    const QString foreign = scratch.filePath(QStringLiteral("foreign"));
    const struct {
        const char* what;
        std::optional<QString> runtime;
        std::function<bool()> make;
    } cases[] = {
        {"unset", std::nullopt, [] { return true; }},
        {"relative", QStringLiteral("run"), [] { return true; }},
        {"writable by others", foreign, [&] { return ::mkdir(QFile::encodeName(foreign).constData(), 0777) == 0 &&
                                                        ::chmod(QFile::encodeName(foreign).constData(), 0777) == 0; }},
        {"another user's", foreign, [&] { return QDir().mkdir(foreign) && giveToAnotherUser(foreign); }},
    };
    QStringList leftOut;
    for (const auto& c : cases) {
        QDir(foreign).removeRecursively();
        if (!c.make()) {
            leftOut << QString::fromLatin1(c.what);
            continue;
        }
        // A running copy of someone else's, as far as the lock there tells.
        const int held = c.runtime == foreign ? ::open(QFile::encodeName(foreign + QStringLiteral("/qbtest.lock")).constData(),
                                                       O_RDWR | O_CREAT | O_CLOEXEC, 0644)
                                              : -1;
        if (held >= 0) ::flock(held, LOCK_EX);
        const ScopedEnvironment runtime("XDG_RUNTIME_DIR", c.runtime);
        {
            os::SingleInstance probe(QStringLiteral("qbtest"));
            EXPECT_EQ(probe.folder(), own) << c.what;
            EXPECT_TRUE(probe.claim()) << c.what;
        }
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(own).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << c.what;
        if (held >= 0) ::close(held);
    }
    if (!leftOut.isEmpty()) GTEST_SKIP() << leftOutBecause(leftOut);
}

TEST(SingleInstance, WithoutAPrivateFolderNothingIsClaimed) {
    QTemporaryDir scratch;
    const ScopedEnvironment runtime("XDG_RUNTIME_DIR", std::nullopt);
    const ScopedEnvironment cache("XDG_CACHE_HOME", scratch.path());
    const QString own = scratch.filePath(QStringLiteral("qbtest-runtime"));
    const struct {
        const char* what;
        std::function<bool()> make;
    } cases[] = {
        {"a file in its place", [&] { return QFile(own).open(QIODevice::WriteOnly); }},
        {"another user's", [&] { return QDir().mkdir(own) && giveToAnotherUser(own); }},
    };
    QStringList leftOut;
    for (const auto& c : cases) {
        std::remove(QFile::encodeName(own).constData());
        if (!c.make()) {
            leftOut << QString::fromLatin1(c.what);
            continue;
        }
        os::SingleInstance probe(QStringLiteral("qbtest"));
        EXPECT_FALSE(probe.hasPrivateFolder()) << c.what;
        EXPECT_EQ(probe.folder(), own) << c.what;
        EXPECT_FALSE(probe.claim()) << c.what;
    }
    if (!leftOut.isEmpty()) GTEST_SKIP() << leftOutBecause(leftOut);
}

TEST(SingleInstance, TheArgumentsOfALaterStartReachTheRunningCopy) {
    os::SingleInstance running(QStringLiteral("qbtest"));
    ASSERT_TRUE(running.claim());
    QList<QStringList> requests;
    QObject::connect(&running, &os::SingleInstance::showRequested, [&](const QStringList& arguments) { requests.append(arguments); });
    const QStringList arguments{QStringLiteral("/home/u/Other Tasks.qlby")};
    auto answered = std::async(std::launch::async, [&] {
        os::SingleInstance later(QStringLiteral("qbtest"));
        return later.askRunningCopyToShow(arguments, 5000 * kLoaded);
    });
    while (answered.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(answered.get());
    EXPECT_EQ(requests, QList<QStringList>{arguments});
}

/// `count` connections to the running copy's socket, made at once.
std::vector<std::unique_ptr<QLocalSocket>> connectMany(const os::SingleInstance& running, int count) {
    const QString socket = QDir(running.folder()).filePath(QStringLiteral("qbtest.socket"));
    std::vector<std::unique_ptr<QLocalSocket>> callers;
    for (int i = 0; i < count; ++i) {
        callers.push_back(std::make_unique<QLocalSocket>());
        callers.back()->connectToServer(socket);
    }
    return callers;
}

/// How many of `callers` the running copy has closed.
qsizetype closedOf(const std::vector<std::unique_ptr<QLocalSocket>>& callers) {
    return std::count_if(callers.begin(), callers.end(),
                         [](const auto& caller) { return caller->state() == QLocalSocket::UnconnectedState; });
}

// A thousand idle connections used up the program's descriptors and froze its window; a line
// without an end was kept whole, however long.
TEST(SingleInstance, ConnectionsBeyondTheFewServedAndOverlongLinesAreClosed) {
    os::SingleInstance running(QStringLiteral("qbtest"));
    // No connection is closed for its wait while the test lives: each one closed was closed for
    // its line or for the callers already served.
    running.setRequestWaitMs(3600 * 1000);
    ASSERT_TRUE(running.claim());
    const auto callers = connectMany(running, 20);
    callers.front()->write(QByteArray(64 * 1024, 'x'));  // no line end
    const auto overlongClosed = [&] { return callers.front()->state() == QLocalSocket::UnconnectedState; };
    turnUntil([&] { return overlongClosed() && closedOf(callers) >= 16; }, 2000 * kLoaded);
    EXPECT_TRUE(overlongClosed()) << "the overlong line";
    EXPECT_GE(closedOf(callers), 16) << "the callers beyond the four served";
}

// An idle connection only holds a descriptor: it goes after its second.
TEST(SingleInstance, ConnectionsThatSendNoRequestAreClosed) {
    os::SingleInstance running(QStringLiteral("qbtest"));
    ASSERT_TRUE(running.claim());
    const auto callers = connectMany(running, 20);
    const auto allClosed = [&] { return closedOf(callers) == std::ssize(callers); };
    EXPECT_TRUE(turnUntil(allClosed, 2000 * kLoaded)) << "the four served, after their second";
    EXPECT_TRUE(requestShow(running, "qbtest"));
}

TEST(SingleInstance, WithoutARunningCopyNobodyAnswers) {
    os::SingleInstance lonely(QStringLiteral("qbtest-alone"));
    EXPECT_FALSE(lonely.askRunningCopyToShow({}, 200));
}

}  // namespace
