#include "storage/FileWriteLock.h"

#include "runtime/dao/DBEngine.h"

namespace storage {

FileWriteLock::FileWriteLock(const QString& path)
    : workspace_(dao::DBEngine::CreateWorkspace(QString(), QStringLiteral("admin"), QString(), dao::dbUseJet)) {
    try {
        database_ = workspace_.OpenDatabase(path, false, false);
        // A transaction that writes nothing: it takes the write lock at once and keeps it.
        workspace_.BeginTrans();
    } catch (...) {
        workspace_.Close();
        throw;
    }
}

// Closing the workspace rolls the empty transaction back and closes the file, which lets the
// lock go.
FileWriteLock::~FileWriteLock() { workspace_.Close(); }

void FileWriteLock::copyFileTo(const QString& target) const { database_.CopyFileTo(target); }

}  // namespace storage
