// The database page's commands (create, open, move, clear, access options) and the backup
// folder chooser. The four database commands act at once; neither OK nor Cancel undoes them.
// Each refuses in the read-only access mode, whatever state its button shows.

#include "ui/options/Form4.h"

#include "ui/main/FullAccessCheck.h"
#include "ui/main/Form1.h"
#include "ui/main/mCommonWindows.h"
#include "ui/options/AccessWindows.h"

#include "app/AccessConnection.h"
#include "app/mCommon.h"
#include "app/mRegSettings.h"
#include "core/ErrTrap.h"
#include "mail/MailHandOver.h"
#include "platform/mCmnDlg.h"
#include "platform/mDrive.h"
#include "runtime/dao/DaoErrors.h"
#include "runtime/os/MessageBoxes.h"
#include "runtime/vb/Settings.h"
#include "storage/DatabaseBinding.h"
#include "storage/DatabaseMove.h"
#include "storage/StorageFiles.h"
#include "storage/StorageState.h"
#include "storage/mAccessClear.h"
#include "storage/mLogin.h"
#include "texts/InterfaceTexts.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>

namespace {

constexpr qint32 kDrivesRoot = 17;
constexpr qint32 kFileSystemFoldersOnly = mCmnDlg::BIF_RETURNONLYFSDIRS;

/// The move's outcome: moved, refused by the file system, not enough room, or a failure of
/// no class, already reported.
enum MoveStatus { kFailedAndReported = -1, kMoved = 0, kAccessRefused = 1, kNoSpace = 2 };

/// The class of a failure of the move, or -1 for a failure of no class.
int moveStatusOf(qint32 number) {
    switch (number) {
    case dao::err::kPermissionDenied:
    case dao::err::kPathFileAccessError:
    case dao::err::kCannotOpenFile:
    case dao::err::kOpenedExclusively:
    case dao::err::kFileAlreadyExists:  // a file appeared at the target meanwhile
        return kAccessRefused;
    case vb::err::kInvalidProcedureCall:
    case dao::err::kDiskFull:
    case dao::err::kNotEnoughSpace:
    case dao::err::kNoSpaceForTemporary:
        return kNoSpace;
    default:
        return -1;
    }
}

void showMainWindowTab() {
    if (gForm1 != nullptr) gForm1->UpdateTabs(gForm1->TabControl1->currentIndex());
}

/// Connects the database at gDatabasePath again, in the access mode in force, with the
/// read-only state recomputed for the file as it opens now.
void reconnect() {
    if (!mLogin::LoginCnn(false)) {
        if (gDatabaseDamaged) os::MsgBox(lggProMess7, os::msgbox::vbCritical);
        mCommon::NotConnected(true);
        return;
    }
    dbaccess::ConnectForAccess(gAccessReadOnly);
    if (gForm1 != nullptr) gForm1->ROSwitch();
    mCommon::NotConnected(false);
    mCommon::RORestrictions(gForm1);
}

}  // namespace

void Form4::Command1_Click() {
    ErrTrap::topLevel("Form4.Command1_Click", {}, [&] {
        if (gForm1 != nullptr) gForm1->CreateReminderDatabase();
        ShowDatabase();
    });
}

void Form4::bnDatabasePath_Click() {
    ErrTrap::topLevel("Form4.bnDatabasePath_Click", {}, [&] {
        if (gForm1 != nullptr) gForm1->OpenReminderDatabase();
        ShowDatabase();
        mCommon::RORestrictions(this);
    });
}

void Form4::bnMoveDatabase_Click() {
    ErrTrap::topLevel("Form4.bnMoveDatabase_Click", {}, [&] {
        if (mainwindow::refusedWithoutFullAccess(this)) return;
        const QString folder = mCmnDlg::BrowseForFolder(this, lggSelectDisk, mCommon::SplitingParentFolder(gDatabasePath),
                                                        kDrivesRoot, kFileSystemFoldersOnly);
        if (folder.isEmpty()) return;
        const QString target =
            mDrive::GetPathWithNoSlash(folder) + QLatin1Char('/') + mCommon::SplitingFolder(gDatabasePath, QStringLiteral("/"));
        // Also the folder that holds the database already: the target is then the file itself.
        if (storage::files::fileOrFolderExists(target)) {
            os::MsgBox(lggAbortDatabaseMove, os::msgbox::vbExclamation, {}, this);
            return;
        }
        mCommon::NotConnected(true);
        // A failure of no class is reported here; the file then stayed where it was, and the
        // program connects to it again like after any other failed move.
        int status = kFailedAndReported;
        ErrTrap::topLevel("Form4.bnMoveDatabase_Click", {}, [&] { status = moveClosedDatabase(target); });
        // A failure of the reconnect is reported once; the program then stays without a
        // database, and the move's own message still follows.
        ErrTrap::topLevel("Form4.bnMoveDatabase_Click", {}, [] { reconnect(); });
        showMainWindowTab();
        finishMove(status, target);
    });
}

int Form4::moveClosedDatabase(const QString& target) {
    // A reminder's e-mail under the old name is never collected into the moved database.
    if (mail::MailHandOver* mail = mail::handOver()) mail->discardReminders(gDatabasePath);
    storage::closeConnection();
    try {
        storage::MoveDatabaseFile(gDatabasePath, target);
    } catch (const vb::VbError& error) {
        const int status = moveStatusOf(error.number());
        if (status < 0) throw;  // reported by the caller
        return status;
    }
    // The file is at its new place: the next start must look for it there, whatever follows,
    // and the windows that hold its rows still belong to it.
    storage::NoteDatabaseMoved(gDatabasePath, target);
    gDatabasePath = target;
    vb::SaveSetting(mRegSettings::kProgramTitle, QStringLiteral("DatabaseLocation"), QStringLiteral("Path"), target);
    fdDatabasePath->setPlainText(gDatabasePath);
    return kMoved;
}

void Form4::finishMove(int status, const QString& target) {
    if (status == kAccessRefused) {
        os::MsgBox(lggAccessDenied, os::msgbox::vbCritical, {}, this);
    } else if (status == kNoSpace) {
        os::MsgBox(lggF5Mess333 + QChar(13) + lggModMainMess3 + QLatin1Char(' ') + mCommon::GetFreeSpace(target),
                   os::msgbox::vbCritical, {}, this);
    }
}

void Form4::bnClearDatabase_Click() {
    ErrTrap::topLevel("Form4.bnClearDatabase_Click", {}, [&] {
        if (mainwindow::refusedWithoutFullAccess(this)) return;
        mAccess::ClearAndCompactDB();
    });
}

void Form4::bnAccessOptions_Click() {
    ErrTrap::topLevel("Form4.bnAccessOptions_Click", {}, [&] {
        options::OpenAccessOptions(this);
        // Full access may have been gained through the login on the way.
        bnClearDatabase->setEnabled(!gReadOnly);
    });
}

void Form4::bnBackupFolder_Click() {
    ErrTrap::topLevel("Form4.bnBackupFolder_Click", {}, [&] {
        const QString folder =
            mCmnDlg::BrowseForFolder(this, lggSelectDisk, fdBackupFolder->text(), kDrivesRoot, kFileSystemFoldersOnly);
        if (!folder.isEmpty()) fdBackupFolder->setText(folder);
    });
}
