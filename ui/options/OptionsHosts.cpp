/*
 * Puts the options folder's windows and the main window's share of clearing the database behind
 * four registry interfaces. InstallOptionsHosts registers one shared object for each, and callers
 * then reach the windows through these. The objects hold no data of their own: they work on gForm1
 * and gForm4.
 */
#include "ui/options/OptionsHosts.h"

#include "ui/main/Form1.h"
#include "ui/main/mCommonWindows.h"
#include "ui/main/mMainWindow.h"
#include "ui/options/AccessWindows.h"
#include "ui/options/Form4.h"

#include "runtime/registry/Registry.h"

#include <QPointer>
#include <QTabBar>

namespace options {

namespace {

/// A new options window, owned by the main window, loaded and shown.
void openForm4(bool laterMenuCall, bool corrupted, bool notFound) {
    auto* window = new Form4(gForm1);
    gForm4 = window;
    // The three flags are set before Show, so they are in place when the window appears.
    window->pLaterMenuCall = laterMenuCall;
    window->pDatabaseCorrupted = corrupted;
    window->pDatabaseNotFound = notFound;
    window->Show();
}

}  // namespace

bool OptionsAccessWindows::login() {
    // Access that is limited but not refused still counts as a login.
    return options::EstablishAccess(gForm1) != dbaccess::AccessOutcome::Refused;
}

bool OptionsAccessWindows::loginForFullAccess(QWidget* owner) { return options::RaiseToFullAccess(owner); }

void OptionsAccessWindows::openAbout() { options::OpenAbout(gForm1); }

// One of the two database flags is set: damaged gives pDatabaseCorrupted, otherwise
// pDatabaseNotFound.
void OptionsDatabaseChoice::askForDatabase(bool damaged) { openForm4(false, damaged, !damaged); }

bool OptionsWindowOpener::isOptionsWindowLoaded() const { return !gForm4.isNull(); }

void OptionsWindowOpener::openOptionsWindow(bool laterMenuCall) { openForm4(laterMenuCall, false, false); }

void ClearCommandWindows::NotConnected(bool mode) { mCommon::NotConnected(mode); }

void ClearCommandWindows::emptyLists() {
    if (gForm1 != nullptr) gForm1->emptyLists();
}

void ClearCommandWindows::closePopups() { mainwindow::reminderHandling().CloseAllReminders(); }

void ClearCommandWindows::unloadReminderWindows() {
    // The windows are collected before the first is closed, since closing may change the list of
    // loaded windows. A QPointer turns null if closing one window destroys another, which the
    // second loop checks.
    QList<QPointer<QWidget>> reminderWindows;
    for (QWidget* window : mMain::loadedWindows())
        if (window->objectName() == QLatin1String("Form3")) reminderWindows.append(window);
    for (const QPointer<QWidget>& window : reminderWindows)
        if (window) window->close();
}

void ClearCommandWindows::closeTaskEditors() { mainwindow::taskEditorWindows().closeEditorsForDatabaseChange(); }

void ClearCommandWindows::updateSelectedTab() {
    if (gForm1 != nullptr) gForm1->UpdateTabs(gForm1->TabControl1->currentIndex());
}

void ClearCommandWindows::unloadMainWindow() {
    if (gForm1 != nullptr) gForm1->Unload(Form1::UnloadMode::FromCode);
}

void InstallOptionsHosts() {
    registry::install<mainwindow::AccessWindows>(std::make_shared<OptionsAccessWindows>());
    registry::install<mainwindow::DatabaseChoice>(std::make_shared<OptionsDatabaseChoice>());
    registry::install<mRegSettings::OptionsWindowHost>(std::make_shared<OptionsWindowOpener>());
    registry::install<storage::ClearCommandHost>(std::make_shared<ClearCommandWindows>());
}

}  // namespace options
