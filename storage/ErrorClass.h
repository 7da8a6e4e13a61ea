#pragma once
// The one classification of the task database's failures: where a file is created, connected,
// upgraded, compacted or backed up, and what the availability state makes of an error
// (storage/DatabaseAvailability.h). Every other error goes on to the caller.

#include <QtGlobal>

namespace storage {

enum class ErrorClass {
    UnrecognisedFormat,  // 3343: the file is no database of this program's engine
    Damaged,             // 3043: the disk or the network failed while the file was read
    Busy,                // 3218, 3356: another program holds the file's lock
    NotWritable,         // 3051, 3024, 3027: the file or its folder cannot be written
    FileAccessDenied,    // 75, 70: a file operation (a copy, a rename, a folder) was refused
    DiskSpace,           // 61, 3799, 3026: not enough space on the disk
    Other,
};

ErrorClass classifyError(qint32 number);

/// The classes whose failure the user can do something about: no right to the file, another
/// program holding it, a full disk.
inline bool isAccessOrSpace(ErrorClass kind) {
    return kind == ErrorClass::Busy || kind == ErrorClass::NotWritable || kind == ErrorClass::FileAccessDenied ||
           kind == ErrorClass::DiskSpace;
}

}  // namespace storage
