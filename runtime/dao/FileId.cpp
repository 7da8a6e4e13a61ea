/*
 * Identifies files through stat and judges by file system type whether their inode numbers last.
 */
#include "runtime/dao/FileId.h"

#include <QFile>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>

namespace dao::files {

std::optional<FileId> fileIdAt(const QString& path) {
    struct stat info {};
    // The device is kept with the inode because inode numbers are unique only within one file
    // system.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
    return FileId{quint64(info.st_dev), quint64(info.st_ino)};
}

bool keepsInodeNumbers(const QString& path) {
    struct statfs info {};
    // When the file system cannot be determined, the answer is the cautious one.
    if (::statfs(QFile::encodeName(path).constData(), &info) != 0) return false;
    switch (info.f_type) {
    case MSDOS_SUPER_MAGIC:
    case EXFAT_SUPER_MAGIC:
    case FUSE_SUPER_MAGIC:
        return false;
    default:
        return true;
    }
}

}  // namespace dao::files
