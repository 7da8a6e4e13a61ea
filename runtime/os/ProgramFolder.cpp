/*
 * Works out where the program's resources lie from the path of its executable, on each call anew.
 * Only the override is kept, so setting it takes effect at the next programFolder().
 */
#include "runtime/os/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace os {
namespace {

QString& overriddenFolder() {
    static QString folder;
    return folder;
}

}  // namespace

QString executablePath() {
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

QString executableFolder() { return QFileInfo(executablePath()).absolutePath(); }

// Drops only the last suffix: "tool.v2.exe" gives "tool.v2".
QString executableName() { return QFileInfo(executablePath()).completeBaseName(); }

QString programFolder() {
    if (!overriddenFolder().isEmpty()) return overriddenFolder();
    // For /usr/bin/app this is /usr/bin/../share/app, returned cleaned as /usr/share/app.
    const QString installed =
        QDir(executableFolder()).absoluteFilePath(QStringLiteral("../share/") + executableName());
    if (QFileInfo(installed).isDir()) return QDir::cleanPath(installed);
    return executableFolder();
}

void setProgramFolder(const QString& folder) { overriddenFolder() = folder; }

}  // namespace os
