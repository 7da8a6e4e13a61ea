#include "storage/DatabaseFileWatch.h"

#include "runtime/dao/DBEngine.h"
#include "runtime/dao/DaoErrors.h"
#include "runtime/vb/VbError.h"
#include "storage/StorageState.h"
#include "storage/TaskSchema.h"

#include <QFile>
#include <optional>
#include <sys/stat.h>

namespace storage {

namespace {

/// A file by its device and inode: a rename over the path gives another one.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId&) const = default;
};

std::optional<FileId> fileAt(const QString& path) {
    struct stat info {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
    return FileId{info.st_dev, info.st_ino};
}

struct NotedFile {
    QString path;
    std::optional<FileId> file;
};

NotedFile& noted() {
    static NotedFile file;
    return file;
}

}  // namespace

void NoteDatabaseFile() {
    noted().path = gDatabasePath;
    noted().file = fileAt(gDatabasePath);
}

DatabaseFileState CheckDatabaseFile() {
    const NotedFile& connected = noted();
    if (!gDatabaseOpen || !connected.file || connected.path != gDatabasePath) return DatabaseFileState::Same;
    const std::optional<FileId> now = fileAt(gDatabasePath);
    if (!now) return DatabaseFileState::Gone;
    return *now == *connected.file ? DatabaseFileState::Same : DatabaseFileState::Replaced;
}

FileKind KindOfFile(const QString& path) {
    if (!fileAt(path)) return FileKind::Other;
    try {
        dao::Workspace workspace =
            dao::DBEngine::CreateWorkspace(QString(), QStringLiteral("admin"), QString(), dao::dbUseJet);
        dao::Database probe = workspace.OpenDatabase(path, false, true);
        const bool known = schema::hasTaskDatabaseLayout(probe);
        probe.Close();
        workspace.Close();
        return known ? FileKind::TaskDatabase : FileKind::Other;
    } catch (const vb::VbError& error) {
        return error.number() == dao::err::kUnrecognizedFormat ? FileKind::Other : FileKind::Unreadable;
    }
}

}  // namespace storage
