/*
 * Finds the data folder by a stored path first and by what exists on disk second. A lookup never
 * stores its answer; only keepDataFolder writes the setting.
 */
#include "core/DataFolder.h"

#include "runtime/os/Services.h"
#include "runtime/os/SpecialFolders.h"
#include "runtime/vb/AppFacts.h"
#include "runtime/vb/Settings.h"

#include <QFileInfo>

namespace core {

namespace {

const QString kSection = QStringLiteral("DataFolder");
const QString kPathKey = QStringLiteral("Path");

QString storedDataFolder() { return vb::GetSetting(vb::kProgramTitle, kSection, kPathKey); }

QString programFolderIn(const QString& parent) { return parent + QLatin1Char('/') + vb::kProgramTitle; }

}  // namespace

QString dataFolder() {
    if (const QString stored = storedDataFolder(); !stored.isEmpty()) return stored;
    const os::SpecialFolders& folders = os::services().specialFolders();
    const QString inDocuments = programFolderIn(folders.documents());
    const QString inHome = programFolderIn(folders.home());
    // The home folder wins only when its program folder exists and the documents one does not.
    // With both or neither present the documents path is returned, so the result may name a folder
    // that does not exist yet.
    if (!QFileInfo(inDocuments).isDir() && QFileInfo(inHome).isDir()) return inHome;
    return inDocuments;
}

void keepDataFolder(const QString& folder) {
    if (storedDataFolder().isEmpty()) vb::SaveSetting(vb::kProgramTitle, kSection, kPathKey, folder);
}

QString defaultBackupFolder() { return dataFolder() + QStringLiteral("/Backup"); }

}  // namespace core
