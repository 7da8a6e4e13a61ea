#pragma once
// Size and free-space texts: the short ("1.50 KB") and exact ("1,536 bytes") size texts shown
// in the options window, the error report and the disk messages.

#include "core/mCommonPaths.h"

#include <QString>

namespace mCommon {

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

/// The free-space text of the disk that holds `pPath` (the empty path: the task database's),
/// "1.50 GB (1,610,612,736 bytes)"; "0 bytes" when it cannot be queried.
QString GetFreeSpace(const QString& pPath);

}  // namespace mCommon
