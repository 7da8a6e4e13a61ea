/*
 * Finds the first obstacle to writing a file, from the file system down to free space, and turns
 * it into text. The order matters: on a read-only file system the access test fails too, and would
 * blame the file.
 */
#include "storage/WriteAccess.h"

#include "storage/UserMessages.h"
#include "texts/InterfaceTexts.h"

#include <QFile>
#include <QFileInfo>
#include <sys/statvfs.h>
#include <unistd.h>

namespace storage {

NotWritableReason WhyNotWritable(const QString& path) {
    const QByteArray file = QFile::encodeName(path);
    struct statvfs disk {};
    // When the disk cannot be queried, both disk tests are skipped and only the permissions count.
    const bool diskKnown = ::statvfs(file.constData(), &disk) == 0;
    if (diskKnown && (disk.f_flag & ST_RDONLY) != 0) return NotWritableReason::ReadOnlyFileSystem;
    if (::access(file.constData(), W_OK) != 0) return NotWritableReason::ReadOnlyFile;
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if (::access(folder.constData(), W_OK) != 0) return NotWritableReason::ReadOnlyFolder;
    // With blocks of 4096 bytes, 63 free ones give 258048, below the limit of 262144, and count as
    // full; 64 reach it and do not.
    if (diskKnown && qint64(disk.f_bavail) * qint64(disk.f_frsize) < kLeastFreeBytes) return NotWritableReason::DiskFull;
    return NotWritableReason::Unknown;
}

QString NotWritableReasonText(const QString& path) {
    switch (WhyNotWritable(path)) {
    case NotWritableReason::ReadOnlyFileSystem: return lggReadOnlyFileSystem;
    case NotWritableReason::ReadOnlyFile: return lggReadOnlyFile;
    case NotWritableReason::ReadOnlyFolder: return lggReadOnlyFolder;
    case NotWritableReason::DiskFull: return lggDiskFull.arg(userMessages().freeSpaceText(path));
    case NotWritableReason::Unknown: break;
    }
    return lggReadOnlyOther;
}

bool LooksWritable(const QString& path) { return WhyNotWritable(path) == NotWritableReason::Unknown; }

}  // namespace storage
