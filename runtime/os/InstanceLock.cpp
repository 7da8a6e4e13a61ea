#include "runtime/os/InstanceLock.h"

#include "runtime/os/FileDescriptor.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QtDebug>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace os {

namespace {

/// Starting copies hold the folder's flock only for a look and a rename; a process that keeps
/// it longer does not keep the start waiting, and says nothing of a running copy.
constexpr int kTurnWaitMs = 3000;
constexpr int kTurnPollMs = 20;

bool takeTurn(const FileDescriptor& folder) {
    const QDeadlineTimer deadline(kTurnWaitMs);
    while (::flock(folder.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK || deadline.hasExpired()) return false;
        QThread::msleep(kTurnPollMs);
    }
    return true;
}

/// Nothing, or a regular file of the user's own: what a lock path may hold.
bool mayHoldLock(const QByteArray& path) {
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

/// Opens the lock file, made when missing, without following a link and without waiting on
/// whatever might have been put there since the look; -1 when it is not a regular file.
int openLockFile(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

/// Gives a lock file of the user's own, whose mode was changed, back the mode the program makes
/// it with (a link there is never followed).
bool restoreLockFileMode(const QByteArray& path) {
    return ::fchmodat(AT_FDCWD, path.constData(), S_IRUSR | S_IWUSR, AT_SYMLINK_NOFOLLOW) == 0;
}

/// The lock file's text names the process that holds it, for whoever looks.
void writeHolder(int fd) {
    const QByteArray pid = QByteArray::number(::getpid()) + '\n';
    if (::ftruncate(fd, 0) != 0) return;
    const ssize_t written = ::pwrite(fd, pid.constData(), size_t(pid.size()), 0);
    static_cast<void>(written);  // only a note: the flock is the lock
}

}  // namespace

InstanceLock::InstanceLock() = default;
InstanceLock::~InstanceLock() = default;

bool moveAside(const QString& path) {
    const QString aside = path + QStringLiteral(".moved-") + QString::number(QDateTime::currentMSecsSinceEpoch());
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) != 0) return false;
    qWarning().noquote() << QStringLiteral("%1 was not ours to use; it was moved to %2").arg(path, aside);
    return true;
}

InstanceLock::Outcome InstanceLock::take(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    const FileDescriptor folder(::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                                       O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) return Outcome::Failed;
    if (!takeTurn(folder)) return Outcome::Failed;
    if (!mayHoldLock(native) && !moveAside(path)) return Outcome::Failed;
    int fd = openLockFile(native);
    // A file of ours that we may not open had its mode changed: the running copy may still
    // hold its flock, so it stays where it is and gets its mode back; the flock then decides.
    if (fd < 0 && errno == EACCES && restoreLockFileMode(native)) fd = openLockFile(native);
    if (fd < 0) return Outcome::Failed;
    auto lock = std::make_unique<FileDescriptor>(fd);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return errno == EWOULDBLOCK ? Outcome::HeldElsewhere : Outcome::Failed;
    writeHolder(fd);
    held_ = std::move(lock);
    return Outcome::Taken;
}

}  // namespace os
