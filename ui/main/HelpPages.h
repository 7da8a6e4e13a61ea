#pragma once
// Where the help, web and support commands lead: the help page in the resource folder and the
// project's addresses.

#include <QString>

namespace mainwindow {

extern const QString kWebSite;
extern const QString kFeedbackPage;
extern const QString kSupportAddress;

/// "help/index.html" in the resource folder.
QString HelpPagePath();
/// The program's title, " v", the major and the minor version number.
QString SupportSubject();

}  // namespace mainwindow
