#pragma once
// Starting things on the desktop: opening a file, folder or link with the user's preferred
// program, running a program with an argument vector, and showing a file selected in the
// file manager. Nothing here builds a command string.

#include <QString>
#include <QStringList>
#include <QUrl>

namespace os {

/// How a launch ended.
enum class LaunchStatus {
    Started,
    NotFound,          // the program or file does not exist
    AccessDenied,      // it exists but may not be run or read
    NoAssociation,     // no program is registered for the file's type or the link's scheme
    Failed,            // any other failure
};

struct LaunchResult {
    LaunchStatus status = LaunchStatus::Failed;
    QString detail;  // the system's own words, for reports; may be empty
    bool ok() const { return status == LaunchStatus::Started; }
};

class Launcher {
public:
    virtual ~Launcher() = default;
    /// Opens a file, folder or link with the program the desktop associates with it.
    virtual LaunchResult openUrl(const QUrl& url) = 0;
    /// Runs `program` with `arguments`, each passed as one argument, without waiting.
    virtual LaunchResult run(const QString& program, const QStringList& arguments) = 0;
    /// Shows `path` selected in the file manager, or opens its folder when the file manager
    /// cannot select items.
    virtual LaunchResult showInFileManager(const QString& path) = 0;
};

/// QDesktopServices, QProcess and the FileManager1 D-Bus service.
class DesktopLauncher : public Launcher {
public:
    LaunchResult openUrl(const QUrl& url) override;
    LaunchResult run(const QString& program, const QStringList& arguments) override;
    LaunchResult showInFileManager(const QString& path) override;
};

}  // namespace os
