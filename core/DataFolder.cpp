#include "core/DataFolder.h"

#include "runtime/os/Services.h"
#include "runtime/os/SpecialFolders.h"
#include "runtime/vb/AppFacts.h"

namespace core {

QString dataFolder() {
    return os::services().specialFolders().documents() + QLatin1Char('/') + vb::kProgramTitle;
}

QString defaultBackupFolder() { return dataFolder() + QStringLiteral("/Backup"); }

}  // namespace core
