/*
 * Launches a path or shows it in the file manager, and turns a failure into a text for the caller.
 * Both entry points first put the path through mDrive::FileManager and return its text at once if
 * there is one, so the launcher is reached only after an empty check. The launcher's status then
 * goes through failureText, which takes its wording from ShellErrorMessage where the status has a
 * code.
 */
#include "app/mCommonFiles.h"

#include "core/ErrTrap.h"
#include "platform/mDrive.h"
#include "runtime/os/Launcher.h"
#include "runtime/os/Services.h"
#include "texts/InterfaceTexts.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace mCommon {
namespace {

// Each of these needs a case in ShellErrorMessage: a code without one gives the empty text, which
// callers read as success.
constexpr qint32 kFileNotFound = 2;
constexpr qint32 kAccessDenied = 5;
constexpr qint32 kNoAssociation = 31;

/// The text of a failed launch: never empty, so no caller takes a failure for a success.
QString failureText(const os::LaunchResult& result) {
    switch (result.status) {
    case os::LaunchStatus::Started: return {};
    case os::LaunchStatus::NotFound: return ShellErrorMessage(kFileNotFound);
    case os::LaunchStatus::AccessDenied: return ShellErrorMessage(kAccessDenied);
    case os::LaunchStatus::NoAssociation: return ShellErrorMessage(kNoAssociation);
    // No code fits this status, so it leaves the switch for the general text, with the launcher's
    // detail in brackets if there is one.
    case os::LaunchStatus::Failed: break;
    }
    const QString text = lggFileCouldNotBeOpened;
    return result.detail.isEmpty() ? text : text + QStringLiteral(" (") + result.detail + QLatin1Char(')');
}

/// A file the system can run itself: executable, and a binary or a script by its first bytes.
/// Documents on file systems that mark every file executable (mounted Windows drives) open
/// with their program instead.
bool isProgram(const QFileInfo& file) {
    if (!file.isFile() || !file.isExecutable()) return false;
    QFile content(file.absoluteFilePath());
    // A program that may be run but not read cannot be recognised, so it goes to openUrl like a
    // document.
    if (!content.open(QIODevice::ReadOnly)) return false;
    const QByteArray start = content.read(4);
    // The literal is split because E is a hex digit and would be drawn into the \x7f escape. A
    // file shorter than four bytes can match only the script mark.
    return start.startsWith("#!") || start == QByteArray("\x7f" "ELF", 4);
}

}  // namespace

QString ExecuteFile(QObject* frm, const QString& pPath) {
    return ErrTrap::passOn("mCommon.ExecuteFile(frm,pPath)", ErrTrap::args(frm, pPath), [&] {
        const QString check = mDrive::FileManager(pPath, true, true);
        if (!check.isEmpty()) return check;
        const QFileInfo file(pPath);
        os::Launcher& launcher = os::services().launcher();
        const os::LaunchResult result = isProgram(file)
                                            ? launcher.run(file.absoluteFilePath(), {})
                                            : launcher.openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
        return failureText(result);
    });
}

QString OpenInExplorerList(QObject* frm, const QString& pPath, bool pIsFile) {
    return ErrTrap::passOn("mCommon.OpenInExplorerList(frm,pPath,pIsFile)",
                           ErrTrap::args(frm, pPath, pIsFile), [&] {
        const QString check = mDrive::FileManager(pPath, pIsFile, true);
        if (!check.isEmpty()) return check;
        return failureText(os::services().launcher().showInFileManager(QFileInfo(pPath).absoluteFilePath()));
    });
}

QString ShellErrorMessage(qint32 lngReturn) {
    return ErrTrap::passOn("mCommon.ShellErrorMessage(lngReturn)", ErrTrap::args(lngReturn), [&] {
        switch (lngReturn) {
        case 0: return lggShellOutOfResources;
        case 2: return lggShellFileNotFound;
        case 3: return lggShellPathNotFound;
        case 5: return lggShellAccessDenied;
        case 8: return lggShellOutOfMemory;
        case 11: return lggShellBadProgram;
        case 26: return lggShellSharingViolation;
        case 27: return lggShellBadAssociation;
        case 31: return lggShellNoAssociation;
        // A code such as 4 ends here.
        default: return QString();
        }
    });
}

}  // namespace mCommon
