/*
 * Gives tests a folder on a second file system, or one that refuses writes, by mounting in a
 * private mount namespace. Both classes first call privateMounts(), which makes one attempt per
 * process, and a failure is kept as text instead of being thrown. SecondFileSystem can fall back
 * to a folder in /dev/shm, while ReadOnlyFolder simply stays inactive. The destructors undo what
 * was mounted or made.
 */
#include "tests/support/SecondFileSystem.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

namespace {

constexpr qint64 kDefaultSize = 16 * 1024 * 1024;

/// This process gets mount points of its own once; false (with the reason) when it cannot.
bool privateMounts(QString& why) {
    // The static's initialiser runs on the first call alone. Later calls reuse the stored errno,
    // so a failure is not retried and a success does not unshare again.
    static int error = [] {
        if (::unshare(CLONE_NEWNS) != 0) return errno;
        // Nothing mounted here may reach the rest of the machine.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return errno;
        return 0;
    }();
    if (error != 0) why = QStringLiteral("no private mount namespace: %1").arg(QString::fromLocal8Bit(strerror(error)));
    return error == 0;
}

QString makeFolder(const QString& parent) {
    // mkdtemp() writes the real name over the X's, so it needs this buffer of its own.
    QByteArray name = QFile::encodeName(parent + QStringLiteral("/qbfs-XXXXXX"));
    if (::mkdtemp(name.data()) == nullptr) return {};
    return QFile::decodeName(name);
}

}  // namespace

bool onDifferentFileSystems(const QString& first, const QString& second) {
    struct stat a {}, b {};
    // A path that cannot be examined also gives false, so false does not prove one shared file
    // system.
    return ::stat(QFile::encodeName(first).constData(), &a) == 0 && ::stat(QFile::encodeName(second).constData(), &b) == 0 &&
           a.st_dev != b.st_dev;
}

SecondFileSystem::SecondFileSystem(const QString& near, qint64 sizeBytes) {
    QString why;
    if (privateMounts(why)) {
        const QString folder = makeFolder(QDir::tempPath());
        // Zero or a negative size takes the default, 16 * 1024 * 1024 = 16777216 bytes.
        const QByteArray options = QStringLiteral("size=%1,mode=0700").arg(sizeBytes > 0 ? sizeBytes : kDefaultSize).toLatin1();
        if (!folder.isEmpty() &&
            ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0) {
            path_ = folder;
            how_ = QStringLiteral("tmpfs");
            mounted_ = true;
            return;
        }
        // errno is turned into text before rmdir(), which could overwrite it.
        why = QStringLiteral("tmpfs not mounted: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        if (!folder.isEmpty()) QDir().rmdir(folder);
    }
    // A size cannot be asked of a shared file system.
    if (sizeBytes == 0 && QDir(QStringLiteral("/dev/shm")).exists() &&
        onDifferentFileSystems(QStringLiteral("/dev/shm"), near)) {
        path_ = makeFolder(QStringLiteral("/dev/shm"));
        if (!path_.isEmpty()) {
            how_ = QStringLiteral("/dev/shm");
            return;
        }
    }
    how_ = why.isEmpty() ? QStringLiteral("no second file system") : why;
}

ReadOnlyFolder::ReadOnlyFolder(const QString& folder) : folder_(folder) {
    if (!privateMounts(why_)) return;
    const QByteArray path = QFile::encodeName(folder);
    if (::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0) {
        why_ = QStringLiteral("no bind mount: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        return;
    }
    // The first bind call ignores the read-only flag, so a second call has to remount the bind
    // read-only.
    if (::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        why_ = QStringLiteral("bind mount not read-only: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        ::umount2(path.constData(), MNT_DETACH);
        return;
    }
    active_ = true;
}

ReadOnlyFolder::~ReadOnlyFolder() { release(); }

void ReadOnlyFolder::release() {
    // Makes a second call harmless: the destructor comes here again after an explicit release().
    if (!active_) return;
    ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
    active_ = false;
}

SecondFileSystem::~SecondFileSystem() {
    if (path_.isEmpty()) return;
    // Detaching works even while files in the folder are open. It must come first, so that the
    // mount point can then be removed.
    if (mounted_) ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
    QDir(path_).removeRecursively();
}

}  // namespace testsupport
