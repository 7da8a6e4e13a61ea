#pragma once
// File operations of the task database's maintenance (compaction, backups): path parts,
// existence tests, and deletions and renames that fail with the language's error numbers.

#include <QString>

namespace storage::files {

/// The text after the last "/" (the whole text without any "/").
QString fileName(const QString& path);

/// A folder of that name exists (the empty text: False).
bool folderExists(const QString& path);
/// A file or a folder of that name exists.
bool fileOrFolderExists(const QString& path);
/// A regular file (not a link, not a folder) of that name exists.
bool regularFileExists(const QString& path);
/// The file a name finally reaches (links followed); the name itself when it reaches nothing.
QString resolvedFile(const QString& path);
/// The file may be replaced by a new copy without the user losing anything: a regular file
/// that its owner may write and that no other hard link shares.
bool replaceableFile(const QString& path);
/// Both names reach the same file on disk (hard links, symbolic links, "..", "//"), or, where
/// no file is there, the same place in the same folder; an empty name reaches nothing.
bool sameFile(const QString& first, const QString& second);

/// Deletes a file; errors 53, 70, 75 ... as the platform reports the failure.
void removeFile(const QString& path);
/// Makes one folder, private to the user (0700).
void makeFolder(const QString& path);
/// Replaces `target` by `source` in one atomic step and makes the change durable; until the
/// step succeeds `target` stays exactly as it was.
void replaceFile(const QString& source, const QString& target);
/// Renames `source` to `target`, failing with error 58 when `target` exists.
void renameNoReplace(const QString& source, const QString& target);

}  // namespace storage::files
