/*
 * Starts programs, opens links and shows files on a Linux desktop, turning each outcome into a
 * LaunchResult. Opening goes through QDesktopServices and running through a detached QProcess,
 * whose failure programProblem sorts by looking at the file. showInFileManager first asks the file
 * manager over D-Bus and otherwise falls back on openUrl for the folder.
 */
#include "runtime/os/Launcher.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

namespace os {
namespace {

LaunchResult started() { return {LaunchStatus::Started, {}}; }

/// Why a program could not be started, judged from the file itself.
LaunchResult programProblem(const QString& program, const QString& detail) {
    const QFileInfo info(program);
    // Only a name with a slash is a path whose absence proves anything; a bare name is searched
    // for along PATH. So a missing "/opt/tool" gives NotFound, while an unknown "tool" ends as
    // Failed.
    if (program.contains(QLatin1Char('/')) && !info.exists()) return {LaunchStatus::NotFound, detail};
    if (info.exists() && (!info.isExecutable() || info.isDir()))
        return {LaunchStatus::AccessDenied, detail};
    return {LaunchStatus::Failed, detail};
}

bool askFileManagerToSelect(const QString& path) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << QString();
    // Blocks the caller for at most 5 seconds. An error or a timeout comes back as a message of
    // another type, so the caller then opens the folder.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace

LaunchResult DesktopLauncher::openUrl(const QUrl& url) {
    if (!url.isValid()) return {LaunchStatus::Failed, url.errorString()};
    // Checked beforehand because QDesktopServices reports only a bool, which could not tell a
    // missing file from a missing association.
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) return {LaunchStatus::NotFound, {}};
    if (QDesktopServices::openUrl(url)) return started();
    return {LaunchStatus::NoAssociation, {}};
}

LaunchResult DesktopLauncher::run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    if (process.startDetached()) return started();
    return programProblem(program, process.errorString());
}

LaunchResult DesktopLauncher::showInFileManager(const QString& path) {
    if (!QFileInfo::exists(path)) return {LaunchStatus::NotFound, {}};
    if (askFileManagerToSelect(path)) return started();
    // Without selection, the folder that holds the item (a folder is shown inside its parent).
    const QString folder = QFileInfo(path).absolutePath();
    return openUrl(QUrl::fromLocalFile(folder));
}

}  // namespace os
