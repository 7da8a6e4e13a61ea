/*
 * Answers the questions the error report asks about its surroundings, such as machine, program,
 * version and folders, with defaults drawn from Qt and the core folders. The request line and
 * extra facts are empty here, and reportHost() gives the report code its host through the
 * registry.
 */
#include "core/ErrorReportHost.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSysInfo>
#include <cstring>

#include "core/DataFolder.h"
#include "core/StateFolder.h"
#include "runtime/dao/DBEngine.h"
#include "runtime/registry/Registry.h"

namespace ErrTrap {

QString ErrorReportHost::computerName() const { return QSysInfo::machineHostName(); }

QString ErrorReportHost::appName() const {
    const QString exe = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    // The fallback name serves errors raised before the application object exists. Only the last
    // suffix is cut: "tool.v2.exe" gives "tool.v2".
    return exe.isEmpty() ? QStringLiteral("quillaby") : QFileInfo(exe).completeBaseName();
}

QString ErrorReportHost::versionText() const { return QStringLiteral(QB_VERSION_TEXT); }

QString ErrorReportHost::dataAccessVersion() const { return dao::DBEngine::EngineVersion(); }

QString ErrorReportHost::systemMessage(quint32 code) const {
    return QString::fromLocal8Bit(std::strerror(static_cast<int>(code)));
}

QString ErrorReportHost::dataFolder() const { return core::dataFolder(); }

QString ErrorReportHost::stateFolder() const { return core::stateFolder(); }

QString ErrorReportHost::requestLine() const { return {}; }

void ErrorReportHost::writeFacts(const LineWriter&) const {}

ErrorReportHost& reportHost() {
    return registry::get<ErrorReportHost>([] { return std::make_shared<ErrorReportHost>(); });
}

}  // namespace ErrTrap
