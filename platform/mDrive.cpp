/*
 * Finds the mounted file system that holds a path and turns the result into a message for the
 * user, or an empty text. FileManager runs its checks from the widest to the narrowest:
 * mountPointOf picks the mount point from GetDriveNames, GetDriveInfo asks whether that volume
 * answers, and only then is the path itself looked up. The folder listing for the error report is
 * separate from these checks and uses none of their results.
 */
#include "platform/mDrive.h"

#include "core/ErrTrap.h"
#include "core/mCommonPaths.h"
#include "texts/InterfaceTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStorageInfo>

namespace mDrive {

namespace {

const QString kRoot = QStringLiteral("/");
const QString kLineBreak = QStringLiteral("\r\n");

/// `root` is `path` itself or one of its parent folders.
bool holds(const QString& root, const QString& path) {
    // The root needs its own case, because adding a slash to it would give "//", which a cleaned
    // path does not start with.
    if (root == kRoot) return path.startsWith(kRoot);
    // The added slash keeps "/data" from holding "/database/x".
    return path == root || path.startsWith(root + kRoot);
}

/// One listed entry: folders in brackets; nothing for a folder whose name begins with ".".
QString listedEntry(const QFileInfo& entry) {
    const QString name = entry.fileName();
    if (!entry.isDir()) return name;
    // Only folders are hidden this way; a file such as ".profile" has already been returned above.
    if (name.startsWith(QLatin1Char('.'))) return {};
    return QLatin1Char('[') + name + QLatin1Char(']');
}

}  // namespace

QStringList GetDriveNames() {
    return ErrTrap::passOn("mDrive.GetDriveNames", {}, [] {
        QStringList roots;
        for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
            // Several mounts can share one mount point, which is listed once.
            if (volume.isValid() && !roots.contains(volume.rootPath())) roots << volume.rootPath();
        }
        // The root file system is always there, even where the mount table cannot be read.
        if (!roots.contains(kRoot)) roots.prepend(kRoot);
        return roots;
    });
}

QString GetPathWithNoSlash(const QString& sBrowse) {
    return ErrTrap::passOn("mDrive.GetPathWithNoSlash(sBrowse)", ErrTrap::args(sBrowse), [&] {
        return sBrowse.endsWith(kRoot) ? sBrowse.chopped(1) : sBrowse;
    });
}

vb::Variant GetDriveInfo(const QString& strDrive, qint16 iType) {
    return ErrTrap::passOn("mDrive.GetDriveInfo(strDrive,iType)", ErrTrap::args(strDrive, iType), [&] {
        if (iType != kVolumeName || strDrive.isEmpty()) return vb::Variant();
        const QStorageInfo volume(strDrive);
        if (!volume.isValid() || !volume.isReady()) return vb::Variant();
        // A volume without a label gives a Variant holding an empty text, not the Empty one
        // returned above; FileManager relies on that difference to tell an unnamed volume from one
        // that does not answer.
        return vb::Variant(volume.name());
    });
}

QString mountPointOf(const QString& path) {
    if (!QDir::isAbsolutePath(path)) return {};
    // Resolves ".." in the text first, so "/mnt/usb/../x" is matched as "/mnt/x" and not taken for
    // a path on "/mnt/usb".
    const QString cleaned = QDir::cleanPath(path);
    QString best;
    for (const QString& root : GetDriveNames()) {
        // The longest match wins: "/mnt/usb/a.txt" lies under both "/" and "/mnt/usb", and the
        // deeper mount holds it.
        if (holds(root, cleaned) && root.size() > best.size()) best = root;
    }
    return best;
}

QString FileManager(const QString& pName, bool pIsFile, bool pMustExist) {
    return ErrTrap::passOn("mDrive.FileManager(pName,pIsFile)", ErrTrap::args(pName, pIsFile), [&] {
        const QString drive = mountPointOf(pName);
        if (drive.isEmpty()) return lggMessNoDrive;
        if (GetDriveInfo(drive, kVolumeName).isEmpty()) return lggMessNoDisk;
        // pIsFile only selects the text; files and folders go through the same existence check.
        if (pMustExist && !mCommon::FolderExist(pName)) return pIsFile ? lggMessNoFile : lggMessNoFolder;
        return QString();
    });
}

QString folderListingForReport(const QString& folder) {
    QString text = QStringLiteral("Program Folder:");
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return text;
    int listed = 0;
    // Unsorted: entries come in the order the file system gives them.
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        const QString entry = listedEntry(entries.fileInfo());
        if (entry.isEmpty()) continue;
        text += kLineBreak + entry;
        // Skipped folders do not count towards the limit, since the count rises only after an
        // entry is added.
        if (++listed >= kMaxListedEntries) break;
    }
    if (listed >= kMaxListedEntries) text += kLineBreak + QStringLiteral("STOP");
    return text;
}

QString GetErrorFileList() {
    return ErrTrap::passOn("mDrive.GetErrorFileList", {}, [] {
        return folderListingForReport(QCoreApplication::applicationDirPath());
    });
}

}  // namespace mDrive
