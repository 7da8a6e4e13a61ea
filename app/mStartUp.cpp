/*
 * Keeps the desktop's autostart entry and gStartUp in step, in either direction: SetStartUp
 * carries the preference to the entry, and GetStartUpRegValue carries the entry's presence back.
 * Both name the entry by os::executableName(), so the check looks for the same entry that was
 * written.
 */
#include "app/mStartUp.h"

#include "core/ErrTrap.h"
#include "app/mRegSettings.h"
#include "runtime/os/AutostartEntry.h"
#include "runtime/os/MessageBoxes.h"
#include "runtime/os/ProgramFolder.h"
#include "texts/InterfaceTexts.h"

namespace mStartUp {
namespace {

void showFailure(const QString& text, int code) {
    os::MsgBox(QString(text).arg(code) + QStringLiteral("\r\n"), os::msgbox::vbOKOnly, mRegSettings::kProgramTitle);
}

}  // namespace

void SetRunAtStartup(QString app_name, QString app_path, bool run_at_startup) {
    ErrTrap::passOn("mStartUp.SetRunAtStartup(app_name,app_path,run_at_startup)",
                    ErrTrap::args(app_name, app_path, run_at_startup), [&] {
        // Removal needs no program path and leaves without showing a message here.
        if (!run_at_startup) {
            os::removeAutostartEntry(app_name);
            return;
        }
        // The entry name doubles as the file name: folder "/opt/app" and name "tool" give
        // "/opt/app/tool".
        const QString program = app_path + QLatin1Char('/') + app_name;
        const os::AutostartWriteResult result =
            os::writeAutostartEntry(app_name, mRegSettings::kProgramTitle, program);
        // A failed write is shown to the user and not raised, so callers carry on as after a
        // success.
        if (result.failure == os::AutostartWriteResult::Failure::OpeningFolder)
            showFailure(lggAutostartFolderError, result.code);
        else if (result.failure == os::AutostartWriteResult::Failure::Writing)
            showFailure(lggAutostartWriteError, result.code);
    });
}

bool WillRunAtStartup(const QString& app_name) {
    return ErrTrap::passOn("mStartUp.WillRunAtStartup(app_name)", ErrTrap::args(app_name),
                           [&] { return os::autostartEntryExists(app_name); });
}

void SetStartUp() {
    ErrTrap::passOn("mStartUp.SetStartUp", {}, [&] {
        SetRunAtStartup(os::executableName(), os::executableFolder(), gStartUp);
    });
}

void GetStartUpRegValue() {
    ErrTrap::passOn("mStartUp.GetStartUpRegValue", {},
                    [&] { gStartUp = WillRunAtStartup(os::executableName()); });
}

}  // namespace mStartUp
