#include "ui/main/mMainWindow.h"

#include "ui/main/ClosingMessages.h"
#include "ui/main/Form1.h"
#include "ui/main/MainWindowState.h"
#include "ui/main/NoticeWindow.h"
#include "ui/main/StandingNotices.h"

#include "core/ErrTrap.h"
#include "runtime/os/DesktopNotifications.h"
#include "runtime/os/Services.h"
#include "runtime/os/TrayIcon.h"
#include "runtime/registry/Registry.h"
#include "storage/DatabaseAvailability.h"
#include "storage/DatabaseFileWatch.h"
#include "storage/StorageState.h"
#include "storage/UserMessages.h"
#include "storage/mAccessCompact.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace mMain {

namespace {

bool gClosingDone = false;
bool gLoginRefused = false;

/// A design name: "Form1" ... "Form77", "frmSck".
bool isDesignName(const QString& name) {
    return name.startsWith(QLatin1String("Form")) || name.startsWith(QLatin1String("frm"));
}

/// One step of the shutdown, trapped on its own: a failing step is reported and the next one
/// still runs, so the shutdown always ends the process. A step that meets the task database
/// unavailable (held by another program, not writable, gone) is left out without a word: the
/// end of the program never waits for the file, nor asks the user to try again.
template <class F>
void closingStep(F&& body) {
    ErrTrap::topLevel("mMain.Closing", {}, [&] { storage::availability().attempt(body); });
}

/// A message that no desktop service took (no notification area, no notification service):
/// a warning or an error is listed in the notice window, which blocks nothing and keeps every
/// notice until it is read; a mere information goes to the status bar.
void showUndelivered(const QString& title, const QString& text, qint32 iconIndex, const storage::NoticeKey& key) {
    if (iconIndex >= 2) mainwindow::NoticeWindow::tell({title, text, iconIndex >= 3 ? 3 : 2, key});
    else if (gForm1 != nullptr) gForm1->showStatusNotice(text);
}

Form1& mainWindow() {
    if (gForm1 == nullptr) vb::Raise(91, QStringLiteral("Object variable or With block variable not set"));
    gForm1->Load();
    return *gForm1;
}

}  // namespace

void MainFormShow() {
    ErrTrap::passOn("mMain.MainFormShow", {}, [] {
        Form1& window = mainWindow();
        window.show();
        window.setWindowState(gMainWindowState == 2 ? Qt::WindowMaximized : Qt::WindowNoState);
        gMainFormVisible = true;
        if (window.isVisible() && window.isEnabled()) {
            window.raise();
            window.activateWindow();
        }
    });
}

void MainFormHide() {
    ErrTrap::passOn("mMain.MainFormHide", {}, [] {
        Form1& window = mainWindow();
        // Without a notification area a hidden window could not be reached again.
        if (NotificationAreaAvailable()) window.hide();
        else window.showMinimized();
        gMainFormVisible = false;
    });
}

void MainFormAtStart(bool firstRun) {
    ErrTrap::passOn("mMain.MainFormAtStart(firstRun)", ErrTrap::args(firstRun), [&] {
        mainWindow();  // loaded first: its icon is in the notification area, if there is one
        if (firstRun || !NotificationAreaAvailable()) MainFormShow();
        else MainFormHide();
    });
}

void DisplayBalloon(const QString& sTitle, const QString& sMessage, qint32 nIconIndex) {
    DisplayBalloon(sTitle, sMessage, nIconIndex, {});
}

void DisplayBalloon(const QString& sTitle, const QString& sMessage, qint32 nIconIndex, const storage::NoticeKey& key) {
    ErrTrap::passOn("mMain.DisplayBalloon(sTitle,sMessage,nIconIndex)", ErrTrap::args(sTitle, sMessage, nIconIndex), [&] {
        // However it is shown, it can be shown again while its state lasts.
        if (nIconIndex >= 2) mainwindow::StandingNotices::instance().stand({sTitle, sMessage, nIconIndex >= 3 ? 3 : 2, key});
        // Without a notification area the balloon goes to the desktop's notification service.
        if (NotificationAreaAvailable()) os::services().trayIcon().showBalloon(sTitle, sMessage, nIconIndex);
        else if (!os::services().notifications().notify(sTitle, sMessage, nIconIndex))
            showUndelivered(sTitle, sMessage, nIconIndex, key);
    });
}

void TakeBackNotice(const storage::NoticeKey& key) { mainwindow::NoticeWindow::takeBack(key); }

QList<QWidget*> loadedWindows() {
    QList<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!isDesignName(widget->objectName())) continue;
        // A window that deletes itself when closed is gone once it is closed.
        if (widget->testAttribute(Qt::WA_DeleteOnClose) && !widget->isVisible()) continue;
        windows.append(widget);
    }
    return windows;
}

bool isLoad(const QString& sFormName) {
    return ErrTrap::passOn("mMain.isLoad(sFormName)", ErrTrap::args(sFormName), [&] {
        for (const QWidget* window : loadedWindows())
            if (window->objectName() == sFormName) return true;
        return false;
    });
}

bool NotificationAreaAvailable() {
    const os::TrayIcon& tray = os::services().trayIcon();
    return tray.isAvailable() && tray.isShown();
}

void SetLoginRefused(bool refused) { gLoginRefused = refused; }

bool ClosingDone() { return gClosingDone; }

void Closing() {
    if (gClosingDone) return;
    gClosingDone = true;
    // Nothing the closing steps meet may wait for a click (the compaction of a damaged file,
    // a full disk): it goes to the log.
    mainwindow::ClosingMessages quiet(storage::userMessages());
    const registry::Scoped<storage::UserMessages> installed{quiet};
    closingStep([] {
        if (gForm1 == nullptr) return;
        gForm1->stopMail();
        gForm1->tmrCheck.stop();
        gForm1->Timer2.stop();
        gForm1->Timer1.stop();
    });
    // Only a database that this run connected, writable and with access granted, available
    // now, and still the file at its path, is compacted.
    const bool compact = gDatabaseOpen && !gNotConnected && !gReadOnly && !gDatabaseReadOnly && !gAccessReadOnly &&
                         !gLoginRefused && !gDatabasePath.isEmpty() && storage::availability().isAvailable() &&
                         storage::CheckDatabaseFile() == storage::DatabaseFileState::Same;
    closingStep([] { storage::closeConnection(); });
    if (compact) closingStep([] { mAccess::CompactDB(gDatabasePath, false, false); });
    closingStep([] {
        if (gForm1 != nullptr) gForm1->UnloadMailWindow();
    });
    closingStep([] {
        for (const QPointer<QWidget>& window : [] {
                 QList<QPointer<QWidget>> all;
                 for (QWidget* w : loadedWindows()) all.append(w);
                 return all;
             }()) {
            if (window && window->objectName() != QLatin1String("Form1")) window->close();
        }
    });
    // The process ends with exit code 0 once control is back in the event loop (the main
    // window and everything else are released there); before the loop runs (a login
    // cancelled at start) the start procedure sees ClosingDone() and returns.
    QCoreApplication::exit(0);
}

}  // namespace mMain
