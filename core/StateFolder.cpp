/*
 * Names the state folder without touching the disk; a separate step makes such a folder and checks
 * its type, owner and mode.
 */
#include "core/StateFolder.h"

#include "runtime/os/Services.h"
#include "runtime/os/SpecialFolders.h"
#include "runtime/vb/PrivateFolders.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

QString stateFolder() {
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // An unset variable reads as empty, which is not absolute, so it takes the fallback too.
    if (!QDir::isAbsolutePath(base)) base = os::services().specialFolders().home() + QStringLiteral("/.local/state");
    return QDir::cleanPath(base + QStringLiteral("/quillaby"));
}

bool makeOwnPrivateFolder(const QString& folder) {
    vb::makePrivateFolders(folder);
    const QByteArray native = QFile::encodeName(folder);
    struct stat info {};
    // The folder itself, not what a link there leads to.
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) return false;
    constexpr mode_t kOthersMayUse = S_IRWXG | S_IRWXO;
    // Mode 0755 has group and other bits, so it becomes 0700; 0700 needs no chmod.
    return (info.st_mode & kOthersMayUse) == 0 || ::chmod(native.constData(), S_IRWXU) == 0;
}

}  // namespace core
