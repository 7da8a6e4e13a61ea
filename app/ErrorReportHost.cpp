/*
 * Supplies the default facts for an error report, such as names, version, folder and request line,
 * and holds the one host object that is asked for them. reportHost() hands out the installed host,
 * and setReportHost() replaces it.
 */
#include "app/ErrorReportHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>
#include <cstring>

#if __has_include("texts/InterfaceTexts.h")
#include "texts/InterfaceTexts.h"
#define QB_HAVE_TEXTS 1
#endif

namespace ErrTrap {

QString ErrorReportHost::computerName() const { return QSysInfo::machineHostName(); }

QString ErrorReportHost::appName() const {
    // applicationFilePath() needs an application object, so the fixed name serves until one
    // exists. A path ending in /tool.v2.exe gives tool.v2, as only the last suffix is dropped.
    const QString exe = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    return exe.isEmpty() ? QStringLiteral("quillaby") : QFileInfo(exe).completeBaseName();
}

QString ErrorReportHost::versionText() const { return QStringLiteral(QB_VERSION_TEXT); }

QString ErrorReportHost::dataAccessVersion() const { return QStringLiteral("?"); }

QString ErrorReportHost::systemMessage(quint32 code) const {
    return QString::fromLocal8Bit(std::strerror(static_cast<int>(code)));
}

QString ErrorReportHost::dataFolder() const {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(QStringLiteral("Quillaby"));
}

QString ErrorReportHost::requestLine() const {
#ifdef QB_HAVE_TEXTS
    return lggPleaseSendThisFileTo;
#else
    return QStringLiteral("Please send this file to the support address.");
#endif
}

void ErrorReportHost::writeFacts(const LineWriter&) const {}

namespace {
std::shared_ptr<ErrorReportHost>& installedHost() {
    static std::shared_ptr<ErrorReportHost> host = std::make_shared<ErrorReportHost>();
    return host;
}
}  // namespace

// The reference carries no ownership: do not keep it across setReportHost(), which may destroy the
// host.
ErrorReportHost& reportHost() { return *installedHost(); }

void setReportHost(std::shared_ptr<ErrorReportHost> host) {
    // Null brings back the default host, so reportHost() has an object to dereference.
    installedHost() = host ? std::move(host) : std::make_shared<ErrorReportHost>();
}

}  // namespace ErrTrap
