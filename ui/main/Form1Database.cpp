// The two commands that take another task database file into use: a new, empty one, or an
// existing one with the login its access settings ask for. The options window calls them
// from its database page. Both need full access: the read-only access mode must not replace
// or re-point the protected database.

#include "ui/main/Form1.h"

#include "texts/InterfaceTexts.h"
#include "ui/main/FullAccessCheck.h"
#include "ui/main/LaterStart.h"
#include "ui/main/WindowOpeners.h"
#include "ui/main/mCommonWindows.h"

#include "app/mMainStart.h"
#include "app/mRegSettings.h"
#include "core/ErrTrap.h"
#include "core/mCommonPaths.h"
#include "platform/CFileDialog.h"
#include "runtime/os/MessageBoxes.h"
#include "runtime/vb/Settings.h"
#include "storage/DatabaseAvailability.h"
#include "storage/DatabaseReplacement.h"
#include "storage/StorageFiles.h"
#include "storage/StorageMessages.h"
#include "storage/StorageState.h"
#include "storage/mLogin.h"
#include "storage/mMainPreferencesReminder.h"

#include <QTabBar>

namespace {

const QString kLocationSection = QStringLiteral("DatabaseLocation");
const QString kPathKey = QStringLiteral("Path");

/// The chosen file, and its name without the folder (empty when the user cancelled).
struct ChosenFile {
    QString path;
    QString title;
};

/// The open (mode 1) or save (mode 2) dialog for database files, starting in the folder of
/// the stored database location.
ChosenFile chooseDatabaseFile(QWidget* owner, qint32 mode, const QString& title) {
    CFileDialog dialog;
    dialog.setDialogMode(mode);
    if (mode == CFileDialog::kModeSave) dialog.setExtension(storage::kDatabaseExtension.mid(1));
    const QString stored = vb::GetSetting(mRegSettings::kProgramTitle, kLocationSection, kPathKey,
                                          storage::defaultDatabasePath());
    dialog.setPath(mCommon::SplitingParentFolder(stored));
    dialog.setHwndOwner(owner);
    dialog.setMask(lggDaruvEZCatalogFiles + QStringLiteral(" (*.qlby)|*.qlby"));
    dialog.setTitle(title);
    ChosenFile chosen;
    chosen.path = dialog.FileName();
    chosen.title = dialog.FileTitle();
    return chosen;
}

/// The database in use is let go before the path changes, so that whatever belongs to it (a
/// reminder's e-mail under way) is dropped under its own name.
void takeIntoUse(const QString& path) {
    mCommon::Disconnect();
    mCommon::NotConnected(true);
    storage::availability().reset();
    gDatabaseDamaged = false;
    vb::SaveSetting(mRegSettings::kProgramTitle, kLocationSection, kPathKey, path);
    gDatabasePath = path;
}

}  // namespace

void Form1::showConnectedDatabase() {
    mMain::IniPreferencesReminder();
    showConnectedLists();
}

void Form1::showConnectedLists() {
    // Editors that a replaced file left open with unsaved edits save into this file now.
    mainwindow::taskEditorWindows().bindKeptEditorsToDatabaseInUse();
    ROSwitch();
    mCommon::NotConnected(false);
    mCommon::RORestrictions(this);
    // Another database gets its lists and the scheduler tick at once, also after a start
    // that had none. A file that cannot be written is told by the availability's notice.
    FillAll();
}

void Form1::CreateReminderDatabase() {
    ErrTrap::topLevel("Form1.CreateReminderDatabase", {}, [&] {
        try {
            if (mainwindow::refusedWithoutFullAccess(this)) return;
            const ChosenFile chosen = chooseDatabaseFile(mCommon::ChooserOwner(this), CFileDialog::kModeSave, lggCreateCatalog);
            if (chosen.title.isEmpty()) return;
            const QString path = storage::WithDatabaseExtension(chosen.path);
            // Only the file the dialog asked about may be replaced, and only a file.
            const bool exists = storage::files::fileOrFolderExists(path);
            if (exists && path != chosen.path) {
                os::MsgBox(lggUnconfirmedReplace.arg(path), os::msgbox::vbExclamation, {}, this);
                return;
            }
            if (exists && !storage::files::regularFileExists(path)) {
                os::MsgBox(lggNotAFile.arg(path), os::msgbox::vbExclamation, {}, this);
                return;
            }
            takeIntoUse(path);
            forgetDatabaseBefore();
            if (storage::CreateDatabaseInPlaceOf(path) && mLogin::LoginCnn(false)) {
                showConnectedDatabase();
            } else {
                mCommon::NotConnected(true);
            }
            UpdateTabs(TabControl1->currentIndex());
        } catch (const vb::VbError& error) {
            if (!storage::showClassifiedMessage(error.number(), lggMessNotEnoughFreeSpace)) throw;
        }
    });
}

bool Form1::connectWithLogin(bool fromCommandLine) {
    if (!mMain::ConnectDatabase(fromCommandLine)) {
        mCommon::NotConnected(true);
        // Held by another program: the tick connects it once it is free.
        if (storage::availability().state() != storage::Availability::Busy) return false;
        waitForDatabase();
        return true;
    }
    if (mainwindow::accessWindows().login()) {
        showConnectedDatabase();
    } else {
        mCommon::Disconnect();
        mCommon::NotConnected(true);
    }
    return true;
}

void Form1::OpenReminderDatabase() {
    ErrTrap::topLevel("Form1.OpenReminderDatabase", {}, [&] {
        if (mainwindow::refusedWithoutFullAccess(this)) return;
        const ChosenFile chosen = chooseDatabaseFile(mCommon::ChooserOwner(this), CFileDialog::kModeOpen, lggOpenCatalog);
        if (chosen.title.isEmpty() || mainwindow::NamesDatabaseInUse(chosen.path)) return;
        takeDatabaseIntoUse(chosen.path, false);
    });
}

void Form1::OpenDatabaseNamedByLaterStart(const QString& path) {
    ErrTrap::topLevel("Form1.OpenDatabaseNamedByLaterStart", ErrTrap::args(path), [&] {
        if (mainwindow::NamesDatabaseInUse(path) || mainwindow::refusedWithoutFullAccess(this)) return;
        // The file may have gone while the question was open: it is named, and the database in
        // use stays.
        if (const std::optional<QString> refusal = mainwindow::HandedDatabaseRefusal(path)) {
            os::MsgBox(*refusal, os::msgbox::vbExclamation, {}, this);
            return;
        }
        // An editor's unsaved edits the user keeps keep the database they belong to.
        if (!mainwindow::taskEditorWindows().closeEditorsForDatabaseSwitch()) return;
        // As a start that names the file: a missing file is not made.
        takeDatabaseIntoUse(path, true);
    });
}

void Form1::takeDatabaseIntoUse(const QString& path, bool fromCommandLine) {
    ErrTrap::passOn("Form1.takeDatabaseIntoUse(path,fromCommandLine)", ErrTrap::args(path, fromCommandLine), [&] {
        takeIntoUse(path);
        forgetDatabaseBefore();
        if (!connectWithLogin(fromCommandLine) && gDatabaseDamaged)
            os::MsgBox(lggProMess7, os::msgbox::vbExclamation, {}, this);
        UpdateTabs(TabControl1->currentIndex());
    });
}
