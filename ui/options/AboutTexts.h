#pragma once
// The About window's texts that need no widget: the version line, the subject of a support
// message, and the program's web site and support addresses.

#include <QString>

namespace options {

inline const QString kWebSiteAddress = QStringLiteral("https://quillaby.example/");
inline const QString kSupportAddress = QStringLiteral("support@quillaby.example");

/// The running program's major and minor version numbers.
int programMajorVersion();
int programMinorVersion();

/// lggVersion, a blank, the major number and the minor number with at least two digits:
/// "Version 2.05" for 2 and 5, "Version 3.12" for 3 and 12.
QString aboutVersionText(int major, int minor);
/// The program's title, " v", and both numbers in plain decimal: "Quillaby v2.5".
QString supportSubject(int major, int minor);

}  // namespace options
