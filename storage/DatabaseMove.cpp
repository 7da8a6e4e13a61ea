#include "storage/DatabaseMove.h"

#include "core/ErrTrap.h"
#include "runtime/dao/DaoErrors.h"
#include "runtime/dao/FileAccess.h"
#include "storage/FileWriteLock.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <unistd.h>

namespace storage {

namespace {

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
        // gone: such a commit would be in neither the copy nor a file anyone opens again. The
        // lock's own connection reads the copy (never onto an existing name, nor through a link
        // at the target): a descriptor of the file opened and closed here would let it go.
        const FileWriteLock noCommitsMeanwhile(source);
        noCommitsMeanwhile.copyFileTo(target);
        MadeCopy made(target);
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
