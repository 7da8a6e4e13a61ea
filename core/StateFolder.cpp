#include "core/StateFolder.h"

#include "runtime/os/Services.h"
#include "runtime/os/SpecialFolders.h"

#include <QDir>
#include <QFile>

namespace core {

QString stateFolder() {
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(base)) base = os::services().specialFolders().home() + QStringLiteral("/.local/state");
    return QDir::cleanPath(base + QStringLiteral("/quillaby"));
}

bool makeStateFolder() {
    const QString folder = stateFolder();
    if (!QDir().mkpath(folder)) return false;
    return QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace core
