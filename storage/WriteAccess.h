#pragma once
// Why a task database file cannot be written, in the words the user needs to change it, and
// whether it looks writable again.

#include <QString>
#include <QtGlobal>

namespace storage {

enum class NotWritableReason {
    ReadOnlyFileSystem,  ///< the disk or file system is mounted read-only
    ReadOnlyFile,        ///< the file itself is not writable for this user
    ReadOnlyFolder,      ///< its folder is not (the journal beside it cannot be made)
    DiskFull,            ///< its disk has (almost) no free space left
    Unknown,             ///< none of these: another program holds it, or a fault of the disk
};

/// Less free space than this counts as a full disk: a write needs room for its journal.
inline constexpr qint64 kLeastFreeBytes = 256 * 1024;

NotWritableReason WhyNotWritable(const QString& path);

/// The reason in the words of a sentence ("its disk is full (free space: 12 KB)").
QString NotWritableReasonText(const QString& path);

/// True when nothing that WhyNotWritable looks at stands in the way of writing the file now.
bool LooksWritable(const QString& path);

}  // namespace storage
