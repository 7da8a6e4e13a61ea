/*
 * Stores the program's version, split into its parts, and its folder in the settings;
 * IniPreferences later takes a stored Major as the sign that this is not a first run.
 */
#include "app/mRegSettings.h"

#include "core/ErrTrap.h"
#include "runtime/os/ProgramFolder.h"
#include "runtime/vb/Settings.h"

#include <QVersionNumber>

namespace mRegSettings {

void SaveVersion() {
    ErrTrap::passOn("mRegSettings.SaveVersion", {}, [&] {
        // Segments absent from the text read as 0, so "2.5" would be stored as 2, 5 and 0.
        const QVersionNumber version = QVersionNumber::fromString(QStringLiteral(QB_VERSION_TEXT));
        const QString section = QStringLiteral("Version");
        vb::SaveSetting(kProgramTitle, section, QStringLiteral("Major"), QString::number(version.majorVersion()));
        vb::SaveSetting(kProgramTitle, section, QStringLiteral("Minor"), QString::number(version.minorVersion()));
        vb::SaveSetting(kProgramTitle, section, QStringLiteral("Revision"), QString::number(version.microVersion()));
        vb::SaveSetting(kProgramTitle, QStringLiteral("Path"), QStringLiteral("AppPath"), os::programFolder());
    });
}

}  // namespace mRegSettings
