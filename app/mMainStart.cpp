#include "app/mMainStart.h"

#include "app/KnownDatabase.h"
#include "app/mRegSettings.h"
#include "core/DataFolder.h"
#include "core/ErrTrap.h"
#include "core/ProgramState.h"
#include "core/mDateTime.h"
#include "runtime/dao/DaoErrors.h"
#include "runtime/dao/Recordset.h"
#include "runtime/vb/PrivateFolders.h"
#include "runtime/vb/Settings.h"
#include "runtime/vb/VbError.h"
#include "storage/StorageState.h"
#include "storage/mAccessCheck.h"
#include "storage/mLogin.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>

namespace mMain {

namespace {

const QString kLocationSection = QStringLiteral("DatabaseLocation");
const QString kPathKey = QStringLiteral("Path");

/// The folder could not be made because its file system cannot be written now (a roaming or
/// network home mounted read-only, a full disk): a wait, not a fault of the start.
bool notWritableNow(int error) {
    return error == EROFS || error == EACCES || error == EPERM || error == ENOSPC || error == EDQUOT;
}

/// Makes the last level of `path` when it is missing, private to the user; a folder whose
/// parent has gone is not found rather than made somewhere new. One that cannot be made now is
/// made by whatever needs it later (the backup, the error report).
void makeFolder(const QString& path) {
    const int error = vb::makePrivateFolders(path, vb::Parents::MustExist);
    if (error != 0 && !notWritableNow(error))
        vb::Raise(vb::err::kPathNotFound, QStringLiteral("Path not found: ") + path);
}

/// The errors of a file that has the look of a task database but lacks a table or a field.
bool isMissingPart(qint32 number) {
    return number == dao::err::kItemNotFound || number == dao::err::kTableNotFound;
}

bool accessModeRowPresent() {
    dao::Recordset rs = gDatabase.OpenRecordset(QStringLiteral("SELECT * FROM AccessMode"), dao::dbOpenSnapshot);
    const bool present = !rs.Eof();
    rs.Close();
    return present;
}

}  // namespace

void PrepareDataFolder() {
    ErrTrap::passOn("mMain.PrepareDataFolder", {}, [] {
        const QString folder = core::dataFolder();
        makeFolder(folder);
        makeFolder(QDir(folder).filePath(QStringLiteral("Backup")));
        core::keepDataFolder(folder);
    });
}

QString CommandLineDatabasePath(const QStringList& arguments) {
    return arguments.join(QLatin1Char(' ')).remove(QLatin1Char('"'));
}

QString WholeCommandLineDatabasePath(const QStringList& arguments) {
    const QString fromCommandLine = CommandLineDatabasePath(arguments);
    if (fromCommandLine.isEmpty()) return {};
    // A later start runs in another working folder: only the whole path finds the file.
    return QDir::cleanPath(QFileInfo(fromCommandLine).absoluteFilePath());
}

bool ChooseDatabasePath(const QStringList& arguments) {
    return ErrTrap::passOn("mMain.ChooseDatabasePath(arguments)", {}, [&] {
        const QString fromCommandLine = WholeCommandLineDatabasePath(arguments);
        if (!fromCommandLine.isEmpty()) {
            gDatabasePath = fromCommandLine;
            return true;
        }
        gDatabasePath = vb::GetSetting(mRegSettings::kProgramTitle, kLocationSection, kPathKey,
                                       storage::defaultDatabasePath());
        return false;
    });
}

void KeepDatabasePath() {
    ErrTrap::passOn("mMain.KeepDatabasePath", {}, [] {
        vb::SaveSetting(mRegSettings::kProgramTitle, kLocationSection, kPathKey, gDatabasePath);
    });
}

bool ConnectDatabase() { return ConnectDatabase(true); }

bool ConnectDatabase(bool FromStart) {
    return ErrTrap::passOn("mMain.ConnectDatabase(FromStart)", ErrTrap::args(FromStart), [&] {
        try {
            // The database of the last run not at its path: waited for, never made anew there.
            if (FromStart && KnownDatabaseMissing()) return false;
            if (!mLogin::LoginCnn(FromStart)) return false;
            if (!mAccess::DatabaseIsOk()) return false;
            if (accessModeRowPresent()) {
                KeepKnownDatabase();
                return true;
            }
        } catch (const vb::VbError& error) {
            if (!isMissingPart(error.number())) throw;
        }
        gDatabaseDamaged = true;
        return false;
    });
}

void ReadLocaleValues() {
    ErrTrap::passOn("mMain.ReadLocaleValues", {}, [] {
        gFirstDayOfWeek = mDateTime::GetFirstDayOfWeek();
        gIs24Hour = mDateTime::Is24Hour();
        gAMText = mDateTime::GetAM();
        gPMText = mDateTime::GetPM();
        gDateFormatStyle = 2;
    });
}

bool IsFirstRun() {
    bool number = false;
    const int major =
        vb::GetSetting(mRegSettings::kProgramTitle, QStringLiteral("Version"), QStringLiteral("Major"), QStringLiteral("0"))
            .trimmed()
            .toInt(&number);
    return !number || major == 0;
}

}  // namespace mMain
