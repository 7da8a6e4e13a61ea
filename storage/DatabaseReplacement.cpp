/*
 * Builds the new database under a temporary name and renames it over the target only once creation
 * has succeeded and the connection is closed. A guard object owns the temporary file from just
 * before creation until the rename, so a False return or a raised error in between removes it.
 */
#include "storage/DatabaseReplacement.h"

#include "core/ErrTrap.h"
#include "runtime/dao/DaoErrors.h"
#include "storage/MaintenanceSteps.h"
#include "storage/StorageFiles.h"
#include "storage/StorageState.h"
#include "storage/mAccessCreate.h"

#include <QFile>
#include <QFileInfo>

namespace storage {

namespace {

constexpr qint16 kCreated = 1;

/// Removes what the creation made under the temporary name unless it was renamed away.
class TemporaryDatabase {
public:
    explicit TemporaryDatabase(QString path) : path_(std::move(path)) {}
    ~TemporaryDatabase() {
        if (kept_) return;
        // A journal left here could be taken for that of the next database made under the same
        // temporary name.
        for (const QString& file : {path_, path_ + QStringLiteral("-journal")})
            if (files::regularFileExists(file)) QFile::remove(file);
    }
    TemporaryDatabase(const TemporaryDatabase&) = delete;
    TemporaryDatabase& operator=(const TemporaryDatabase&) = delete;
    void keep() { kept_ = true; }

private:
    QString path_;
    bool kept_ = false;
};

}  // namespace

QString WithDatabaseExtension(const QString& path) {
    return path.endsWith(kDatabaseExtension) ? path : path + kDatabaseExtension;
}

QString CreationTempName(const QString& target) {
    const QFileInfo info(target);
    // For "/data/tasks.qlby" this gives "/data/.qbnew-tasks.qlby"; one folder for both names lets
    // a plain rename join them.
    return info.absolutePath() + QStringLiteral("/.qbnew-") + info.fileName();
}

bool CreateDatabaseInPlaceOf(const QString& target) {
    return ErrTrap::passOn("storage.CreateDatabaseInPlaceOf(target)", ErrTrap::args(target), [&] {
        if (files::fileOrFolderExists(target) && !files::regularFileExists(target))
            dao::raise(dao::err::kPathFileAccessError, QStringLiteral("not a file: %1").arg(target));
        const QString temporary = CreationTempName(target);
        // A leftover of a creation that a crash interrupted holds no task of the user's.
        if (files::regularFileExists(temporary)) files::removeFile(temporary);
        TemporaryDatabase made(temporary);
        const qint16 created = mAccess::CreateDB(temporary, false);
        // Closed before the result is looked at, so neither the rename nor the guard's removal
        // touches a file still open here.
        closeConnection();
        if (created != kCreated) {
            if (created == 0) dao::raise(dao::err::kFileAlreadyExists, temporary);  // not a file of ours
            return false;
        }
        reach(MaintenanceStep::CreateBeforeReplace);
        files::replaceFile(temporary, target);
        // Only after the rename: an error raised by replaceFile leaves the guard in charge of the
        // temporary file.
        made.keep();
        return true;
    });
}

}  // namespace storage
