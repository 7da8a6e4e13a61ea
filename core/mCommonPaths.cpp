#include "core/mCommonPaths.h"

#include "core/ErrTrap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <sys/statvfs.h>

namespace mCommon {

namespace {

const QChar kSeparator = QLatin1Char('/');

}  // namespace

bool pathExists(const QString& path) { return !path.isEmpty() && QFileInfo::exists(path); }

QString SplitingFolder(const QString& sFullPath, const QString& point) {
    return ErrTrap::passOn("mCommon.SplitingFolder(sFullPath,point)",
                           ErrTrap::args(sFullPath, point), [&] {
        // An empty separator never splits: the whole text is one piece.
        if (point.isEmpty()) return QString();
        const QStringList pieces = sFullPath.split(point, Qt::KeepEmptyParts, Qt::CaseSensitive);
        return pieces.size() >= 2 ? pieces.last() : QString();
    });
}

QString SplitingParentFolder(const QString& sFullPath) {
    return ErrTrap::passOn("mCommon.SplitingParentFolder(sFullPath)", ErrTrap::args(sFullPath), [&] {
        const qsizetype last = sFullPath.lastIndexOf(kSeparator);
        if (last < 0) return QString();
        // The root keeps its separator, as a drive root does: "/report.txt" lies in "/".
        if (last == 0) return QString(kSeparator);
        return sFullPath.left(last);
    });
}

bool FolderExist(const QString& folderPath) {
    return ErrTrap::passOn("mCommon.FolderExist(folderPath)", ErrTrap::args(folderPath), [&] {
        return pathExists(folderPath);
    });
}

quint64 FileSizeWFD(quint32 plngFileSizeHigh, quint32 plngFileSizeLow) {
    const qint64 high = plngFileSizeHigh;
    const qint64 low = plngFileSizeLow;
    return ErrTrap::passOn("mCommon.FileSizeWFD(plngFileSizeHigh,plngFileSizeLow)",
                           ErrTrap::args(high, low), [&] {
        return (static_cast<quint64>(plngFileSizeHigh) << 32) | plngFileSizeLow;
    });
}

quint64 freeBytesOnDiskOf(const QString& path) {
    if (!QDir::isAbsolutePath(path)) return 0;
    QString probe = QDir::cleanPath(path);
    for (;;) {
        struct statvfs disk {};
        if (::statvfs(QFile::encodeName(probe).constData(), &disk) == 0) {
            // All free blocks of the disk, not only those available to this user.
            return static_cast<quint64>(disk.f_bfree) * static_cast<quint64>(disk.f_frsize);
        }
        // A path not made yet, or one this user may not look into, lies on its parent's disk.
        const bool askParent = errno == ENOENT || errno == ENOTDIR || errno == EACCES;
        if (!askParent || probe == QDir::rootPath()) return 0;
        probe = QFileInfo(probe).path();
    }
}

}  // namespace mCommon
