#include "runtime/dao/FileAccess.h"

#include "runtime/dao/DaoErrors.h"
#include "runtime/dao/FileSteps.h"

#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace dao::files {
namespace {

QByteArray nativePath(const QString& path) { return QFile::encodeName(path); }

QString folderOf(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    return folder.isEmpty() ? QStringLiteral(".") : folder;
}

bool folderExists(const QString& path) {
    struct stat info {};
    return ::stat(nativePath(folderOf(path)).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

/// Closes a descriptor when the scope ends.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

void syncFolderQuietly(const QString& folder) {
    const QString name = folder.isEmpty() ? QStringLiteral(".") : folder;
    FileDescriptor fd(::open(nativePath(name).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        ::fsync(fd.get());
}

int renameWithoutReplacing(const QString& source, const QString& target) {
    const QByteArray from = nativePath(source);
    const QByteArray to = nativePath(target);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // The file system cannot rename without replacing: a hard link fails as well when the
    // target exists.
    if (::link(from.constData(), to.constData()) != 0)
        return errno;
    ::unlink(from.constData());
    return 0;
}

bool fileExists(const QString& path) {
    struct stat info {};
    return ::lstat(nativePath(path).constData(), &info) == 0;
}

void requireNoFile(const QString& path) {
    if (fileExists(path))
        raise(err::kDatabaseExists, path);
}

void createEmptyFile(const QString& path) {
    if (!folderExists(path))
        raise(err::kInvalidPath, path);
    FileDescriptor fd(::open(nativePath(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd.get() >= 0)
        return;
    if (errno == EEXIST)
        raise(err::kDatabaseExists, path);
    raiseErrno(errno, path);
}

void requireExistingFile(const QString& path) {
    struct stat info {};
    if (::stat(nativePath(path).constData(), &info) == 0) {
        // SQLite takes an empty file for an empty database; the engine never made one, so
        // an empty file is a damaged file, not a database without tables.
        if (info.st_size == 0)
            raise(err::kUnrecognizedFormat, QStringLiteral("the file is empty: %1").arg(path));
        return;
    }
    if (!folderExists(path))
        raise(err::kInvalidPath, path);
    raise(err::kCouldNotFindFile, path);
}

void probeFolderWritable(const QString& path) {
    QByteArray probe = nativePath(folderOf(path) + QStringLiteral("/.qb-write-probe-XXXXXX"));
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        const int error = errno;
        if (error == ENOSPC || error == EDQUOT)
            raise(err::kNotEnoughSpace, folderOf(path));
        raise(err::kCannotOpenFile, QStringLiteral("the folder cannot be written: %1").arg(folderOf(path)));
    }
    ::close(fd);
    ::unlink(probe.constData());
}

void removeFileQuietly(const QString& path) { ::unlink(nativePath(path).constData()); }

NewFile::NewFile(const QString& path)
    : path_(path), fd_(::open(nativePath(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)) {
    if (fd_ < 0)
        raiseErrno(errno, path);
}

NewFile::~NewFile() {
    if (fd_ < 0)
        return;
    ::close(fd_);
    removeFileQuietly(path_);
}

void NewFile::write(const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t written = ::write(fd_, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            raiseErrno(errno, path_);
        }
        data += written;
        size -= written;
    }
}

void NewFile::keep() {
    const int fd = std::exchange(fd_, -1);
    int error = ::fsync(fd) == 0 ? 0 : errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        removeFileQuietly(path_);
        raiseErrno(error, path_);
    }
}

TemporarySibling::TemporarySibling(const QString& destination) : destination_(destination) {
    // Hidden, with one fixed name per destination: a copy left over by a crash is removed by
    // the next copy to the same place instead of staying behind with the task data in it.
    const QFileInfo target(destination);
    path_ = target.absolutePath() + QStringLiteral("/.qbtmp-") + target.fileName();
    const QByteArray native = nativePath(path_);
    ::unlink(native.constData());
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        raiseErrno(errno, destination);
    ::close(fd);
}

TemporarySibling::~TemporarySibling() {
    if (!moved_)
        removeFileQuietly(path_);
}

void TemporarySibling::moveOntoDestination(bool replace) {
    reachFileStep(FileStep::BeforeRename, path_);
    if (replace) {
        if (::rename(nativePath(path_).constData(), nativePath(destination_).constData()) != 0)
            raiseErrno(errno, destination_);
    } else if (const int error = renameWithoutReplacing(path_, destination_); error != 0) {
        if (error == EEXIST)
            raise(err::kDatabaseExists, destination_);
        raiseErrno(error, destination_);
    }
    moved_ = true;
    // The rename is done; syncing the folder only makes it durable sooner, so a failure here
    // is no failure of the move.
    syncFolderQuietly(folderOf(destination_));
}

}  // namespace dao::files
