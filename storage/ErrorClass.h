#pragma once
// The three classes of failure that the task database tells apart wherever a file is created,
// connected, upgraded, compacted or backed up; every other error goes on to the caller.

#include <QtGlobal>

namespace storage {

enum class ErrorClass {
    UnrecognisedFormat,  // 3343: the file is no database of this program's engine
    AccessDenied,        // 75, 70, 3051, 3356: no right to the file, or it is held elsewhere
    DiskSpace,           // 61, 3799, 3026: not enough space on the disk
    Other,
};

ErrorClass classifyError(qint32 number);

}  // namespace storage
