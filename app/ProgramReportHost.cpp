/*
 * Supplies the program's own part of an error report, handing it line by line to the writer it is
 * given. It keeps no state: paths come from globals and settings at the moment of the call, so a
 * report shows the values in force then.
 */
#include "app/ProgramReportHost.h"

#include "app/mCommonSizes.h"
#include "app/mRegSettings.h"
#include "core/ErrTrap.h"
#include "platform/mDrive.h"
#include "platform/mOSVersion.h"
#include "runtime/os/ProgramFolder.h"
#include "runtime/vb/Settings.h"
#include "storage/StorageState.h"
#include "texts/InterfaceTexts.h"

namespace ErrTrap {

QString ProgramReportHost::requestLine() const { return lggPleaseSendThisFileTo; }

void ProgramReportHost::writeFacts(const LineWriter& writeLine) const {
    // Both folders are fetched once, since each serves a path line here and a free space line
    // further down.
    const QString programFolder = os::programFolder();
    const QString reportFolder = ReportFolder();
    // Without a stored AppPath the line reads "Empty", which tells a missing setting from a blank
    // one.
    writeLine(QStringLiteral("Program previous path: ") +
              vb::GetSetting(storage::kProgramTitle, QStringLiteral("Path"), QStringLiteral("AppPath"),
                             QStringLiteral("Empty")));
    writeLine(QStringLiteral("Program path: ") + programFolder);
    writeLine(QStringLiteral("Database path: ") + gDatabasePath);
    writeLine(QStringLiteral("Backup path: ") + gBackupFolder);
    writeLine(QStringLiteral("Error report path: ") + reportFolder);
    writeLine(QStringLiteral("Free space (Program): ") + mCommon::GetFreeSpace(programFolder));
    writeLine(QStringLiteral("Free space (Database): ") + mCommon::GetFreeSpace(gDatabasePath));
    writeLine(QStringLiteral("Free space (Backup): ") + mCommon::GetFreeSpace(gBackupFolder));
    writeLine(QStringLiteral("Free space (Error): ") + mCommon::GetFreeSpace(reportFolder));
    writeLine(QStringLiteral("File name : ") + os::executableName());
    writeLine(QStringLiteral("File size : ") + mCommon::GetFileExeSize(true));
    writeLine(QStringLiteral("Database size : ") + mCommon::GetFileDBSize(true));
    // The listing goes to the writer in a single call, without a label of its own.
    writeLine(mDrive::GetErrorFileList());
    mOSVersion::OSInfo os;
    mOSVersion::GetOSVersion(os);
    // The brackets are written even when ServicePack is empty, so the line then ends in "()".
    writeLine(QStringLiteral("OS: ") + os.OSName + QLatin1Char(' ') + os.VersionText +
              QStringLiteral(" build ") + os.BuildText + QStringLiteral(" (") + os.ServicePack +
              QLatin1Char(')'));
    // Two empty lines set the facts apart from whatever is written next.
    writeLine(QString());
    writeLine(QString());
}

}  // namespace ErrTrap
