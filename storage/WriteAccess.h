#pragma once
// Why a task database that opened read-only cannot be written, in the words the user needs to
// change it.

#include <QString>

namespace storage {

enum class NotWritableReason {
    ReadOnlyFileSystem,  ///< the disk or file system is mounted read-only
    ReadOnlyFile,        ///< the file itself is not writable for this user
    ReadOnlyFolder,      ///< its folder is not (the journal beside it cannot be made)
    Unknown,             ///< none of these: another program holds it, or the disk is full
};

NotWritableReason WhyNotWritable(const QString& path);

}  // namespace storage
