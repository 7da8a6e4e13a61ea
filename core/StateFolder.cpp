#include "core/StateFolder.h"

#include "runtime/os/Services.h"
#include "runtime/os/SpecialFolders.h"

#include <QDir>

namespace core {

QString stateFolder() {
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(base)) base = os::services().specialFolders().home() + QStringLiteral("/.local/state");
    return QDir::cleanPath(base + QStringLiteral("/quillaby"));
}

}  // namespace core
