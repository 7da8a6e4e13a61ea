#include "storage/StorageFiles.h"

#include "core/mCommonPaths.h"

#include "runtime/dao/DaoErrors.h"
#include "runtime/dao/FileAccess.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace storage::files {

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

/// Makes a rename onto `target` survive a crash.
void syncFolderOf(const QString& target) {
    dao::files::syncFolderQuietly(mCommon::SplitingParentFolder(target));
}

}  // namespace

QString fileName(const QString& path) {
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool folderExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

bool fileOrFolderExists(const QString& path) { return dao::files::fileExists(path); }

QString resolvedFile(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

bool replaceableFile(const QString& path) {
    struct stat info {};
    return ::lstat(native(path).constData(), &info) == 0 && S_ISREG(info.st_mode) &&
           (info.st_mode & S_IWUSR) != 0 && info.st_nlink == 1;
}

bool regularFileExists(const QString& path) {
    struct stat info {};
    return ::lstat(native(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

namespace {

/// Where a name leads: the file it finally reaches; for a name that reaches no file, that name
/// in the folder its folder finally reaches; the whole name where not even the folder is there.
QString placeOf(const QString& path) {
    const QFileInfo info(path);
    const QString file = info.canonicalFilePath();
    if (!file.isEmpty()) return file;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty()) return QDir::cleanPath(info.absoluteFilePath());
    return folder + QLatin1Char('/') + info.fileName();
}

}  // namespace

bool sameFile(const QString& first, const QString& second) {
    if (first.isEmpty() || second.isEmpty()) return false;
    std::error_code error;
    if (std::filesystem::equivalent(native(first).toStdString(), native(second).toStdString(), error) && !error)
        return true;
    // A file that is not there (yet, or for now) is known by its place.
    return placeOf(first) == placeOf(second);
}

void removeFile(const QString& path) {
    if (::unlink(native(path).constData()) != 0) dao::raiseErrno(errno, path);
}

void makeFolder(const QString& path) {
    if (::mkdir(native(path).constData(), 0700) != 0) dao::raiseErrno(errno, path);
}

void replaceFile(const QString& source, const QString& target) {
    if (::rename(native(source).constData(), native(target).constData()) != 0)
        dao::raiseErrno(errno, target);
    syncFolderOf(target);
}

void renameNoReplace(const QString& source, const QString& target) {
    if (const int error = dao::files::renameWithoutReplacing(source, target); error != 0)
        dao::raiseErrno(error, target);
    syncFolderOf(target);
}

}  // namespace storage::files
