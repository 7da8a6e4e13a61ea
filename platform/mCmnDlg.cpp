/*
 * Passes a folder choice on to the desktop's chooser and cuts texts at their first NUL, both
 * inside the error trap that reports the arguments.
 */
#include "platform/mCmnDlg.h"

#include "core/ErrTrap.h"
#include "runtime/os/FileDialogs.h"
#include "runtime/os/FocusReturn.h"
#include "runtime/os/Services.h"

#include <QWidget>  // the owner is reported as a window

namespace mCmnDlg {

// vRoot and Flags go into the error report only; the chooser never receives them.
QString BrowseForFolder(QWidget* hwndOwner, const QString& sTitle, const QString& initFolder,
                        qint32 vRoot, qint32 Flags) {
    return ErrTrap::passOn("mCmnDlg.BrowseForFolder(hwndOwner,sTitle,initFolder,vRoot,Flags)",
                           ErrTrap::args(hwndOwner, sTitle, initFolder, vRoot, Flags), [&] {
        const os::FocusReturn focusReturn;
        return os::services().fileDialogs().chooseFolder(hwndOwner, sTitle, initFolder);
    });
}

QString StrZToStr(const QString& s) {
    return ErrTrap::passOn("mCmnDlg.StrZToStr(s)", ErrTrap::args(s), [&] {
        const qsizetype nul = s.indexOf(QChar(0));
        if (nul < 0) vb::Raise(vb::err::kInvalidProcedureCall);
        // "ab", NUL, "c" gives "ab"; a text that starts with NUL comes back whole, NUL included.
        return nul == 0 ? s : s.left(nul);
    });
}

}  // namespace mCmnDlg
