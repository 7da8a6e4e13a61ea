#include "storage/DatabaseMove.h"

#include "core/ErrTrap.h"
#include "runtime/dao/DaoErrors.h"
#include "runtime/dao/FileAccess.h"
#include "runtime/os/FileDescriptor.h"
#include "storage/FileWriteLock.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace storage {

namespace {

constexpr qsizetype kCopyBlock = 1 << 16;

QByteArray native(const QString& path) { return QFile::encodeName(path); }

QString folderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

/// The copy at the target is removed unless the move completed.
class MadeCopy {
public:
    explicit MadeCopy(QString path) : path_(std::move(path)) {}
    ~MadeCopy() {
        if (!kept_) dao::files::removeFileQuietly(path_);
    }
    MadeCopy(const MadeCopy&) = delete;
    MadeCopy& operator=(const MadeCopy&) = delete;
    void keep() { kept_ = true; }

private:
    QString path_;
    bool kept_ = false;
};

void writeAll(int fd, const char* data, qsizetype size, const QString& target) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR) continue;
            dao::raiseErrno(errno, target);
        }
        data += written;
        size -= written;
    }
}

void copyContents(int from, int to, const QString& source, const QString& target) {
    QByteArray block(kCopyBlock, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(from, block.data(), static_cast<size_t>(block.size()));
        if (got < 0) {
            if (errno == EINTR) continue;
            dao::raiseErrno(errno, source);
        }
        if (got == 0) return;
        writeAll(to, block.constData(), got, target);
    }
}

void refuseWithJournal(const QString& source) {
    const QString journal = source + QStringLiteral("-journal");
    if (dao::files::fileExists(journal))
        dao::raise(dao::err::kPathFileAccessError,
                   QStringLiteral("an unfinished transaction is kept in %1").arg(journal));
}

}  // namespace

void MoveDatabaseFileByCopy(const QString& source, const QString& target) {
    ErrTrap::passOn("storage.MoveDatabaseFileByCopy(source,target)", ErrTrap::args(source, target), [&] {
        // Another program sharing the file commits nothing while it is copied and until it has
        // gone: such a commit would be in neither the copy nor a file anyone opens again.
        const FileWriteLock noCommitsMeanwhile(source);
        os::FileDescriptor from(::open(native(source).constData(), O_RDONLY | O_CLOEXEC));
        if (from.get() < 0) dao::raiseErrno(errno, source);
        // O_EXCL: never onto an existing name, and a link at the target is not followed.
        os::FileDescriptor to(::open(native(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (to.get() < 0) dao::raiseErrno(errno, target);
        MadeCopy made(target);
        copyContents(from.get(), to.get(), source, target);
        if (::fsync(to.get()) != 0 || to.close() != 0) dao::raiseErrno(errno, target);
        dao::files::syncFolderQuietly(folderOf(target));
        // Only a complete, durable copy lets the source file go; if it cannot go, the copy does.
        if (::unlink(native(source).constData()) != 0) dao::raiseErrno(errno, source);
        made.keep();
        dao::files::syncFolderQuietly(folderOf(source));
    });
}

void MoveDatabaseFile(const QString& source, const QString& target) {
    ErrTrap::passOn("storage.MoveDatabaseFile(source,target)", ErrTrap::args(source, target), [&] {
        refuseWithJournal(source);
        const int error = dao::files::renameWithoutReplacing(source, target);
        if (error == 0) {
            dao::files::syncFolderQuietly(folderOf(target));
            dao::files::syncFolderQuietly(folderOf(source));
            return;
        }
        if (error != EXDEV) dao::raiseErrno(error, target);
        MoveDatabaseFileByCopy(source, target);
    });
}

}  // namespace storage
