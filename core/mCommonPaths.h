#pragma once
// Path helpers: cutting a path into its parent folder or last name, existence tests, and the
// free bytes of a disk. Paths use "/" as separator. The size texts built from these are in
// app/mCommonSizes.h (they need the interface texts' unit words).

#include <QString>

namespace mCommon {

/// The text after the last `point` (exact comparison); empty when `point` does not occur,
/// when the path is empty, or when the path ends with `point`.
QString SplitingFolder(const QString& sFullPath, const QString& point);

/// The parent folder: "/data/report.txt" gives "/data", "/data/sub/" gives "/data/sub",
/// "/report.txt" gives the root "/", and a text without "/" gives the empty text.
QString SplitingParentFolder(const QString& sFullPath);

/// True when the path names an existing folder or file. Exact: no wildcards, "" is False.
bool FolderExist(const QString& folderPath);

/// The existence test behind FolderExist and mMain::FileExist, without error trapping:
/// links are followed, "" is False.
bool pathExists(const QString& path);

/// A 64-bit size from its unsigned 32-bit halves.
quint64 FileSizeWFD(quint32 plngFileSizeHigh, quint32 plngFileSizeLow);

/// The free bytes of the disk that holds `path`, 0 when it cannot be queried or the path
/// is not absolute. A path that does not exist yet counts for its nearest existing folder.
quint64 freeBytesOnDiskOf(const QString& path);

}  // namespace mCommon
