#include "runtime/os/RuntimeFolder.h"

#include "runtime/vb/PrivateFolders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

namespace {

constexpr mode_t kOthersMayUse = S_IRWXG | S_IRWXO;

/// The folder at `path` (followed, if it is a link) belongs to the user.
bool ownFolder(const QByteArray& path, struct stat& st) {
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

/// The cache folder's own folder for the program; made when missing, and made private when
/// it is the user's own but open to others.
RuntimeFolder ownRuntimeFolder(const QString& name) {
    QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty()) cache = QDir::homePath() + QStringLiteral("/.cache");
    const QString path = QDir::cleanPath(cache + QLatin1Char('/') + name + QStringLiteral("-runtime"));
    vb::makePrivateFolders(path);
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (!ownFolder(native, st)) return {path, false};
    if ((st.st_mode & kOthersMayUse) != 0 && ::chmod(native.constData(), S_IRWXU) != 0) return {path, false};
    return {path, true};
}

/// `path` is a folder (or a link to one) of the user's own that no other user may enter or write to.
bool isPrivateFolder(const QString& path) {
    struct stat st {};
    return !path.isEmpty() && ownFolder(QFile::encodeName(path), st) && (st.st_mode & kOthersMayUse) == 0;
}

}  // namespace

RuntimeFolder privateRuntimeFolder(const QString& name) {
    const QString desktops = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(desktops) && isPrivateFolder(desktops)) return {QDir::cleanPath(desktops), true};
    return ownRuntimeFolder(name);
}

}  // namespace os
