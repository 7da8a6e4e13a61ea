#include "ui/main/LaterStart.h"

#include "ui/main/Form1.h"
#include "ui/main/mMainWindow.h"

#include "app/mMainStart.h"
#include "core/ErrTrap.h"
#include "runtime/os/MessageBoxes.h"
#include "runtime/os/SingleInstance.h"
#include "storage/StorageState.h"
#include "texts/InterfaceTexts.h"

#include <QApplication>
#include <QWidget>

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

LaterStarts::LaterStarts(os::SingleInstance& instance, Take take) : QObject(&instance), take_(std::move(take)) {
    connect(&instance, &os::SingleInstance::showRequested, this, &LaterStarts::arrived, Qt::QueuedConnection);
}

void LaterStarts::windowReady() {
    ready_ = true;
    if (!kept_) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!kept_) return;
            const QStringList arguments = *std::exchange(kept_, std::nullopt);
            take_(arguments);
        },
        Qt::QueuedConnection);
}

void LaterStarts::arrived(const QStringList& arguments) {
    if (ready_) {
        take_(arguments);
        return;
    }
    kept_ = arguments;
    if (QWidget* waiting = QApplication::activeModalWidget()) {
        waiting->raise();
        waiting->activateWindow();
    }
}

}  // namespace mainwindow
