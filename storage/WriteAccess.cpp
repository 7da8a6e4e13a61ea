#include "storage/WriteAccess.h"

#include <QFile>
#include <QFileInfo>
#include <sys/statvfs.h>
#include <unistd.h>

namespace storage {

NotWritableReason WhyNotWritable(const QString& path) {
    const QByteArray file = QFile::encodeName(path);
    struct statvfs disk {};
    if (::statvfs(file.constData(), &disk) == 0 && (disk.f_flag & ST_RDONLY) != 0)
        return NotWritableReason::ReadOnlyFileSystem;
    if (::access(file.constData(), W_OK) != 0) return NotWritableReason::ReadOnlyFile;
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if (::access(folder.constData(), W_OK) != 0) return NotWritableReason::ReadOnlyFolder;
    return NotWritableReason::Unknown;
}

}  // namespace storage
