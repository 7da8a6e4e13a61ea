#include "storage/DatabaseFileWatch.h"

#include "runtime/dao/DBEngine.h"
#include "runtime/dao/DaoErrors.h"
#include "runtime/dao/FileId.h"
#include "runtime/vb/VbError.h"
#include "storage/StorageState.h"
#include "storage/TaskSchema.h"

#include <optional>

namespace storage {

namespace {

using dao::files::FileId;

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
    noted().file.reset();
    if (!gDatabaseOpen) return;
    // The file the connection has open, not what the path holds by now: a file renamed over
    // it since it was opened is another one. No file at all stands for a file no longer there.
    noted().file = gDatabase.OpenFileId().value_or(FileId{});
}

DatabaseFileState CheckDatabaseFile() {
    const NotedFile& connected = noted();
    if (!gDatabaseOpen || !connected.file || connected.path != gDatabasePath) return DatabaseFileState::Same;
    const std::optional<FileId> now = dao::files::fileIdAt(gDatabasePath);
    if (!now) return DatabaseFileState::Gone;
    return *now == *connected.file ? DatabaseFileState::Same : DatabaseFileState::Replaced;
}

FileKind KindOfFile(const QString& path) {
    if (!dao::files::fileIdAt(path)) return FileKind::Other;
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
