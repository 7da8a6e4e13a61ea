#include "storage/mBackup.h"

#include "core/ErrTrap.h"
#include "core/mCommonPaths.h"
#include "core/PreferenceState.h"
#include "platform/mDrive.h"
#include "runtime/dao/DBEngine.h"
#include "runtime/vb/Clock.h"
#include "storage/ErrorClass.h"
#include "storage/MaintenanceSteps.h"
#include "storage/StorageFiles.h"
#include "storage/StorageState.h"
#include "storage/UserMessages.h"
#include "texts/InterfaceTexts.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace mBackup {

namespace {

constexpr int kWarningIcon = 2;
const QString kCrLf = QStringLiteral("\r\n");

void showBackupBalloon(const QString& text) {
    storage::userMessages().showBalloon(lggQuillaby, text, kWarningIcon);
}

QString twoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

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

/// The copy lands under a name no pruning counts, and takes its real name only when
/// complete; an existing copy of that name is never replaced. The unfinished copy has one
/// fixed name per folder, so one left over by a crash is removed by the next backup.
void makeCopy(const QString& target) {
    if (storage::files::fileOrFolderExists(target)) vb::Raise(vb::err::kFileAlreadyExists);
    const QString partial = mCommon::SplitingParentFolder(target) + QStringLiteral("/.qb-backup.partial");
    if (storage::files::regularFileExists(partial)) ::QFile::remove(partial);
    try {
        copyDatabaseTo(partial);
        storage::reach(storage::MaintenanceStep::BackupCopied);
        storage::files::renameNoReplace(partial, target);
    } catch (...) {
        if (storage::files::fileOrFolderExists(partial)) ::QFile::remove(partial);
        throw;
    }
}

bool isExpectedFailure(qint32 number) {
    const storage::ErrorClass kind = storage::classifyError(number);
    return kind == storage::ErrorClass::AccessDenied || kind == storage::ErrorClass::DiskSpace ||
           number == vb::err::kFileAlreadyExists;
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
        const QString databaseName = storage::files::fileName(BackupedFileFull);
        const QStringList names =
            QDir(pParentName).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        QString oldest;
        int remaining = FilesCount;
        for (const QString& name : names) {
            const QString full = pParentName + name;
            if (!isBackupOf(name, databaseName) || full == pKeep) continue;
            if (!storage::files::regularFileExists(full)) continue;
            if (full == BackupedFileFull || storage::files::sameFile(full, BackupedFileFull)) continue;
            if (oldest.isEmpty() || name.section(QLatin1Char('_'), 0, 0) <
                                        oldest.section(QLatin1Char('_'), 0, 0))
                oldest = name;
            --remaining;
        }
        if (remaining <= 0 && !oldest.isEmpty()) storage::files::removeFile(pParentName + oldest);
    });
}

void MakeBackup() {
    ErrTrap::passOn("mBackup.MakeBackup", {}, [] {
        const QString folder = gBackupFolder;
        const QString databaseName = storage::files::fileName(gDatabasePath);
        if (!storage::files::folderExists(folder)) {
            const QString reason = CreateFolderPath(folder);
            if (!reason.isEmpty()) {
                showBackupBalloon(lggCannotBackup2 + kCrLf + reason);
                return;
            }
        }
        const QString parent = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
        const QString target = parent + BackupFileName(databaseName);
        try {
            makeCopy(target);
            storage::reach(storage::MaintenanceStep::BackupBeforePrune);
            ShowDir3_KillMinBackup(parent, gBackupCopyNumber, gDatabasePath, target);
        } catch (const vb::VbError& error) {
            if (!isExpectedFailure(error.number())) throw;
            showBackupBalloon(lggCannotBackup);
        }
    });
}

}  // namespace mBackup
