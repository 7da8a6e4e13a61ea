#include "storage/mBackup.h"

#include "core/DataFolder.h"
#include "core/ErrTrap.h"
#include "core/mCommonPaths.h"
#include "core/PreferenceState.h"
#include "platform/mDrive.h"
#include "runtime/dao/DBEngine.h"
#include "runtime/dao/DaoErrors.h"
#include "runtime/dao/Recordset.h"
#include "runtime/vb/Clock.h"
#include "storage/ErrorClass.h"
#include "storage/MaintenanceSteps.h"
#include "storage/StorageFiles.h"
#include "storage/DatabaseAvailability.h"
#include "storage/StorageState.h"
#include "storage/UserMessages.h"
#include "texts/InterfaceTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace mBackup {

namespace {

constexpr int kWarningIcon = 2;
const QString kCrLf = QStringLiteral("\r\n");

void showBackupBalloon(const QString& text) {
    storage::userMessages().showBalloon(lggQuillaby, text, kWarningIcon);
}

QString twoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

// A copy of a database that fails its integrity check is kept under this mark in its name:
// it is no copy to restore from, so pruning never counts it among the good ones.
const QString kDamagedMark = QStringLiteral("damaged_");

/// A copy of `databaseFileName` made by this program: eight digits, "-", four digits, "_",
/// and exactly the database's file name.
bool isBackupOf(const QString& name, const QString& databaseFileName) {
    static const QRegularExpression stamp(QStringLiteral("^[0-9]{8}-[0-9]{4}_"));
    return name.size() == 14 + databaseFileName.size() && stamp.match(name).hasMatch() &&
           name.mid(14) == databaseFileName;
}

/// Copies the database consistently: through the open connection when there is one and it
/// holds no transaction (the copy then holds only committed rows, read through a connection of
/// its own).
void copyDatabaseTo(const QString& target) {
    if (gDatabaseOpen && gWorkspaceOpen && gWorkspace.TransactionDepth() == 0) {
        gDatabase.BackupTo(target);
    } else {
        dao::DBEngine::CopyDatabase(gDatabasePath, target);
    }
}

/// The copy lands under a name no pruning counts and takes its real name only when complete
/// and checked; an existing copy of the target's name is never replaced. The unfinished copy
/// has one fixed name per folder, so one left over by a crash is removed by the next backup.
/// Returns the unfinished copy's name.
QString makeCopy(const QString& target) {
    if (storage::files::fileOrFolderExists(target)) vb::Raise(vb::err::kFileAlreadyExists);
    const QString partial = mCommon::SplitingParentFolder(target) + QStringLiteral("/.qb-backup.partial");
    if (storage::files::regularFileExists(partial)) ::QFile::remove(partial);
    try {
        copyDatabaseTo(partial);
        storage::reach(storage::MaintenanceStep::BackupCopied);
    } catch (...) {
        if (storage::files::fileOrFolderExists(partial)) ::QFile::remove(partial);
        throw;
    }
    return partial;
}

/// Whether the finished copy passes SQLite's quick integrity check; a copy the engine cannot
/// even read counts as damaged too.
bool copyIsSound(const QString& copy) {
    try {
        dao::Database database = dao::DBEngine::OpenDatabase(copy, false, true);
        dao::Recordset check = database.OpenRecordset(QStringLiteral("PRAGMA quick_check"), dao::dbOpenSnapshot);
        const bool sound = check.RecordCount() == 1 && check.Fields(0).Value().toString() == QLatin1String("ok");
        check.Close();
        database.Close();
        return sound;
    } catch (const vb::VbError& error) {
        if (error.number() == dao::err::kUnrecognizedFormat) return false;
        throw;
    }
}

/// Deletes the oldest of the copies named like `copyName` (a database file name, marked or
/// not) when at least `filesCount` of them are in `parent`; never `keep`.
void pruneCopies(const QString& parent, qint16 filesCount, const QString& copyName, const QString& databaseFull,
                 const QString& keep) {
    const QStringList names = QDir(parent).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    QString oldest;
    int remaining = filesCount;
    for (const QString& name : names) {
        const QString full = parent + name;
        if (!isBackupOf(name, copyName) || full == keep) continue;
        if (!storage::files::regularFileExists(full)) continue;
        if (full == databaseFull || storage::files::sameFile(full, databaseFull)) continue;
        if (oldest.isEmpty() || name.section(QLatin1Char('_'), 0, 0) < oldest.section(QLatin1Char('_'), 0, 0))
            oldest = name;
        --remaining;
    }
    if (remaining <= 0 && !oldest.isEmpty()) storage::files::removeFile(parent + oldest);
}

/// The folder, or the nearest folder above it that exists, cannot be written now.
bool notWritableNow(const QString& folder) {
    QString level = folder;
    while (!storage::files::folderExists(level)) {
        const QString above = QFileInfo(level).path();
        if (above == level) return false;
        level = above;
    }
    return !QFileInfo(level).isWritable();
}

bool isExpectedFailure(qint32 number) {
    return storage::isAccessOrSpace(storage::classifyError(number)) || number == vb::err::kFileAlreadyExists;
}

}  // namespace

QString BackupFileName(const QString& databaseFileName) {
    const vb::VbDate now = vb::Now();
    return QString::number(vb::Year(now)) + twoDigits(vb::Month(now)) + twoDigits(vb::Day(now)) +
           QLatin1Char('-') + twoDigits(vb::Hour(now)) + twoDigits(vb::Minute(now)) +
           QLatin1Char('_') + databaseFileName;
}

QString CreateFolderPath(const QString& path) {
    if (path.isEmpty()) return {};
    try {
        QString level;
        const QStringList parts = path.split(QLatin1Char('/'));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i >= 2) level += QLatin1Char('/');
            level += parts[i];
            if (i == 0) level += QLatin1Char('/');
            if (parts[i].isEmpty() && i > 0) continue;  // "//" or a trailing "/"
            const QString driveProblem = mDrive::FileManager(level, false, false);
            if (!driveProblem.isEmpty()) return driveProblem;
            if (!storage::files::folderExists(level)) storage::files::makeFolder(level);
        }
    } catch (const vb::VbError& error) {
        return error.description();
    }
    return {};
}

void ShowDir3_KillMinBackup(const QString& pParentName, qint16 FilesCount,
                            const QString& BackupedFileFull, const QString& pKeep) {
    ErrTrap::passOn("mBackup.ShowDir3_KillMinBackup(pParentName,FilesCount,BackupedFileFull)",
                    ErrTrap::args(pParentName, static_cast<int>(FilesCount), BackupedFileFull), [&] {
        pruneCopies(pParentName, FilesCount, storage::files::fileName(BackupedFileFull), BackupedFileFull, pKeep);
    });
}

QString DamagedBackupFileName(const QString& databaseFileName) {
    const QString name = BackupFileName(databaseFileName);
    return name.left(14) + kDamagedMark + name.mid(14);
}

bool MakeBackup() {
    return ErrTrap::passOn("mBackup.MakeBackup", {}, [] {
        const QString folder = gBackupFolder.isEmpty() ? core::defaultBackupFolder() : gBackupFolder;
        // The data folder follows the documents folder, which may be read-only for a while: a
        // wait. A folder the user chose is told of as any other that cannot be made.
        if (folder == core::defaultBackupFolder() && notWritableNow(folder)) return false;
        const QString databaseName = storage::files::fileName(gDatabasePath);
        if (!storage::files::folderExists(folder)) {
            const QString reason = CreateFolderPath(folder);
            if (!reason.isEmpty()) {
                showBackupBalloon(lggCannotBackup2 + kCrLf + reason);
                return true;
            }
        }
        const QString parent = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
        try {
            const QString partial = makeCopy(parent + BackupFileName(databaseName));
            if (!copyIsSound(partial)) {
                // Kept for what it may still hold, under its own name; the good copies stay.
                const QString target = parent + DamagedBackupFileName(databaseName);
                storage::files::renameNoReplace(partial, target);
                pruneCopies(parent, gBackupCopyNumber, kDamagedMark + databaseName, gDatabasePath, target);
                showBackupBalloon(lggCannotBackup2 + kCrLf + lggProMess7);
                return true;
            }
            const QString target = parent + BackupFileName(databaseName);
            storage::files::renameNoReplace(partial, target);
            storage::reach(storage::MaintenanceStep::BackupBeforePrune);
            // The new copy is sound and never pruned: a good copy always remains.
            ShowDir3_KillMinBackup(parent, gBackupCopyNumber, gDatabasePath, target);
        } catch (const vb::VbError& error) {
            if (error.number() == dao::err::kUnrecognizedFormat) {
                showBackupBalloon(lggCannotBackup2 + kCrLf + lggProMess7);
                return true;
            }
            // The task database held by another program: the backup is made once it is free.
            if (storage::unavailabilityOf(error.number(), true) == storage::Availability::Busy) throw;
            // Any other trouble of a file or a disk here is the backup's own (its folder, its
            // disk): told as a failed backup, never taken for the task database's.
            if (!isExpectedFailure(error.number()) && !storage::unavailabilityOf(error.number(), true)) throw;
            showBackupBalloon(lggCannotBackup);
        }
        return true;
    });
}

}  // namespace mBackup
