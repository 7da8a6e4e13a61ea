#pragma once
// Checks made before a file is opened, run or shown, or a folder is created: is the path on a
// mounted file system that answers, and, when asked, does it exist. The answer is an interface
// text to show, or the empty text when all is well. Also lists the program folder for the
// error report.

#include "runtime/vb/Variant.h"

#include <QString>
#include <QStringList>

namespace mDrive {

/// The kind of volume information GetDriveInfo gives: the volume name (label).
inline constexpr qint16 kVolumeName = 2;
/// The error report lists at most this many entries of the program folder, then "STOP".
inline constexpr int kMaxListedEntries = 21;

/// The mount points of the mounted file systems, in the system's order; "/" is always there.
QStringList GetDriveNames();

/// The path without one trailing "/": "/data/" gives "/data", "/" gives "".
QString GetPathWithNoSlash(const QString& sBrowse);

/// The volume name (label, possibly empty) of the file system mounted at `strDrive` for
/// kind kVolumeName; Empty when that file system cannot be queried or for any other kind.
vb::Variant GetDriveInfo(const QString& strDrive, qint16 iType);

/// The mount point whose file system holds the absolute path `path`; empty when the path
/// is not absolute.
QString mountPointOf(const QString& path);

/// Empty when `pName` may be used; otherwise lggMessNoDrive (not an absolute path on a
/// mounted file system), lggMessNoDisk (its file system does not answer), or, with
/// `pMustExist`, lggMessNoFile / lggMessNoFolder when the path does not exist.
QString FileManager(const QString& pName, bool pIsFile, bool pMustExist);

/// The listing of the program folder for the error report.
QString GetErrorFileList();
/// The listing of `folder`: "Program Folder:", then per entry CR LF and the name ("[name]"
/// for a folder; folders whose name begins with "." are left out), at most 21 entries and
/// then CR LF "STOP" when there are more than 20.
QString folderListingForReport(const QString& folder);

}  // namespace mDrive
