#pragma once
// Path, size and free-space helpers: cutting a path into its parent folder or last name,
// existence tests, and the short ("1.50 KB") and exact ("1,536 bytes") size texts shown in
// the options window, the error report and the disk messages. Paths use "/" as separator.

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

/// A 64-bit size from its unsigned 32-bit halves.
quint64 FileSizeWFD(quint32 plngFileSizeHigh, quint32 plngFileSizeLow);

/// The short size text: three or four significant characters, cut (never rounded), and the
/// unit word of steps of 1024 (1000 gives "0.97 KB", 1536 "1.50 KB", 999999 "976 KB").
/// Gigabytes are the largest unit: 2^40 bytes give "1024 GB".
QString RoundEx(double num);

/// The exact size text by `NumberMode`: 0 "1,536"; 1 "1,536 bytes"; 2 the kilobytes rounded
/// up, "2 KB" for 1025; any other mode the empty text. Digit grouping follows QLocale().
QString SizeCorrectView(double Size, qint16 NumberMode);

/// The size text of a byte count: the exact text below 1000 bytes, else the short text,
/// followed by " (exact text)" when `full` is true.
QString sizeText(quint64 bytes, bool full);

/// The size text of a file; a missing file (or a folder) counts as 0 bytes.
QString sizeTextOfFile(const QString& path, bool full);

/// The size text of the task database file in use.
QString GetFileDBSize(bool Full);
/// The size text of the program file.
QString GetFileExeSize(bool Full);

/// The free bytes of the disk that holds `path`, 0 when it cannot be queried or the path
/// is not absolute. A path that does not exist yet counts for its nearest existing folder.
quint64 freeBytesOnDiskOf(const QString& path);

/// The free-space text of the disk that holds `pPath` (the empty path: the task database's),
/// "1.50 GB (1,610,612,736 bytes)"; "0 bytes" when it cannot be queried.
QString GetFreeSpace(const QString& pPath);

}  // namespace mCommon
