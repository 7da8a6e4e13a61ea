#pragma once
// File-system steps of the database layer: existence checks with the engine's error numbers,
// private (0600) files, and replacing a file only by a complete, synced copy. Public: the task
// database's maintenance (storage/StorageFiles) takes its renames and folder syncs from here.
// Files are opened here only when they are new (made with O_EXCL, so no connection can have them
// open) or are folders: an existing database file is opened by SQLite alone, and its bytes are
// read through the connection's own descriptor (DatabaseFileBytes.h says why).

#include <QString>

namespace dao::files {

/// Creates an empty 0600 file; 3204 when it exists, 3044 when its folder does not.
void createEmptyFile(const QString& path);
/// 3024 when the file is missing, 3044 when its folder is, 3343 when it is empty. Looks at the
/// path only: the connection that opens the file reads its header.
void requireExistingFile(const QString& path);
/// 3204 when the file exists.
void requireNoFile(const QString& path);
/// Creates and removes a probe file beside `path`: 3051 when the folder cannot be written
/// (3026 when it is full).
void probeFolderWritable(const QString& path);
void removeFileQuietly(const QString& path);
/// A file, folder or link of that name exists (links not followed).
bool fileExists(const QString& path);
/// Makes renames inside `folder` (the empty text: the current folder) survive a crash; a
/// failure is ignored.
void syncFolderQuietly(const QString& folder);
/// Renames `source` to `target` unless `target` exists, also on a file system without the
/// no-replace rename; 0 when done, otherwise the errno (EEXIST when `target` exists).
int renameWithoutReplacing(const QString& source, const QString& target);

/// A new 0600 file that the caller writes from its start: nothing may stand at `path` (58; a link
/// there is not followed). Removed again when this object ends before keep().
class NewFile {
public:
    explicit NewFile(const QString& path);
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    void write(const char* data, qsizetype size);
    /// Syncs and closes the file, which stays.
    void keep();

private:
    QString path_;
    int fd_;
};

/// A new empty 0600 file in the folder of `destination`, removed again when this object ends
/// unless it was moved onto its destination.
class TemporarySibling {
public:
    explicit TemporarySibling(const QString& destination);
    ~TemporarySibling();
    TemporarySibling(const TemporarySibling&) = delete;
    TemporarySibling& operator=(const TemporarySibling&) = delete;

    const QString& path() const { return path_; }
    /// Renames the file onto the destination and syncs the folder. The SQLite connection that
    /// wrote the file has synced it (a commit at the synchronous level FULL does). With
    /// `replace` false the destination must not exist (3204).
    void moveOntoDestination(bool replace);

private:
    QString destination_;
    QString path_;
    bool moved_ = false;
};

}  // namespace dao::files
