#pragma once
// A file by its device and inode number: what tells one file from another, whatever path
// reaches it (a hard link, a bind mount, a differently-cased name on a FAT stick), and tells a
// file from another renamed over its path.

#include <QString>
#include <optional>

namespace dao::files {

struct FileId {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileId&) const = default;
};

/// The file at `path` (a link followed); nothing when there is none.
std::optional<FileId> fileIdAt(const QString& path);

/// False where the file system makes inode numbers up as its files are looked up (FAT, exFAT,
/// FUSE): there a file may have another number after it was closed, or at the next mount.
/// Device numbers may change at every mount anywhere.
bool keepsInodeNumbers(const QString& path);

}  // namespace dao::files
