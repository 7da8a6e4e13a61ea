#pragma once
// Holds a task database's write lock while it lives: no other connection (another copy of the
// program, a sync tool, the sqlite3 shell) commits to the file meanwhile; readers go on. Taken
// where a copy of the file is about to take its place: a commit between the copy and the
// replacement would go with the replaced file, although its writer was told it was kept.

#include "runtime/dao/Database.h"
#include "runtime/dao/Workspace.h"

#include <QString>

namespace storage {

class FileWriteLock {
public:
    /// Waits for the lock as any connection waits for a busy file, and raises that file's
    /// error (busy, cannot be written, no database) when it cannot be had.
    explicit FileWriteLock(const QString& path);
    /// Lets the lock go; nothing was written under it.
    ~FileWriteLock();
    FileWriteLock(const FileWriteLock&) = delete;
    FileWriteLock& operator=(const FileWriteLock&) = delete;

    /// Copies the locked file, byte for byte, into a new 0600 file at `target` (58 when anything
    /// stands there): read through the lock's own connection, so the lock holds throughout.
    void copyFileTo(const QString& target) const;

private:
    dao::Workspace workspace_;
    dao::Database database_;
};

}  // namespace storage
