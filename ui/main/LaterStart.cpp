#include "ui/main/LaterStart.h"

#include "ui/main/Form1.h"
#include "ui/main/mMainWindow.h"

#include "app/mMainStart.h"
#include "core/ErrTrap.h"
#include "runtime/os/MessageBoxes.h"
#include "storage/StorageState.h"
#include "texts/InterfaceTexts.h"

namespace mainwindow {

QString DatabaseToOffer(const QStringList& arguments) {
    const QString path = mMain::WholeCommandLineDatabasePath(arguments);
    return path == gDatabasePath ? QString() : path;
}

void TakeLaterStart(const QStringList& arguments) {
    ErrTrap::topLevel("mMain.ShowRequested", {}, [&] {
        mMain::MainFormShow();
        const QString path = DatabaseToOffer(arguments);
        if (path.isEmpty() || gForm1 == nullptr) return;
        const int answer = os::MsgBox(lggOpenHandedDatabase.arg(path, gDatabasePath),
                                      os::msgbox::vbQuestion | os::msgbox::vbYesNo, {}, gForm1);
        if (answer == os::msgbox::vbYes) gForm1->OpenDatabaseNamedByLaterStart(path);
    });
}

}  // namespace mainwindow
