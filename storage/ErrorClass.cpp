#include "storage/ErrorClass.h"

#include "runtime/dao/DaoErrors.h"
#include "runtime/vb/VbError.h"

namespace storage {

ErrorClass classifyError(qint32 number) {
    switch (number) {
    case dao::err::kUnrecognizedFormat:
        return ErrorClass::UnrecognisedFormat;
    case dao::err::kDiskOrNetworkError:
        return ErrorClass::Damaged;
    case dao::err::kLocked:
    case dao::err::kOpenedExclusively:
        return ErrorClass::Busy;
    case vb::err::kPathFileAccessError:
    case vb::err::kPermissionDenied:
        return ErrorClass::FileAccessDenied;
    case dao::err::kCannotOpenFile:  // the journal beside the file cannot be made
    case dao::err::kCouldNotFindFile:  // the same, as a folder that turned read-only says it
    case dao::err::kReadOnly:
        return ErrorClass::NotWritable;
    case vb::err::kDiskFull:
    case dao::err::kNoSpaceForTemporary:
    case dao::err::kNotEnoughSpace:
        return ErrorClass::DiskSpace;
    default:
        return ErrorClass::Other;
    }
}

}  // namespace storage
