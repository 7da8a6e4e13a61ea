#pragma once
// Where the program is: its executable, and the folder of its resources (Sounds/, the
// language file, help pages), which is <prefix>/share/<executable name> when installed and
// the executable's own folder in the build tree.

#include <QString>

namespace os {

/// The folder of the program's resources.
QString programFolder();
/// The executable's full path, its folder, and its file name without extension.
QString executablePath();
QString executableFolder();
QString executableName();

/// Overrides the resource folder (tests); an empty text restores the real one.
void setProgramFolder(const QString& folder);

}  // namespace os
