#include "core/StateFolder.h"

#include <QDir>
#include <QFile>

namespace core {

QString stateFolder() {
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // As the desktop's folder rules say: a relative path is ignored.
    if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/quillaby");
}

bool makeStateFolder() {
    const QString folder = stateFolder();
    if (!QDir().mkpath(folder)) return false;
    return QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace core
