#include "storage/ErrorClass.h"

#include "runtime/vb/VbError.h"

namespace storage {

ErrorClass classifyError(qint32 number) {
    switch (number) {
    case errnum::kUnrecognisedFormat:
        return ErrorClass::UnrecognisedFormat;
    case vb::err::kPathFileAccessError:
    case vb::err::kPermissionDenied:
    case errnum::kCannotOpenFile:
    case errnum::kOpenedExclusively:
        return ErrorClass::AccessDenied;
    case vb::err::kDiskFull:
    case errnum::kNotEnoughSpaceOnDisk:
    case errnum::kNotEnoughSpace:
        return ErrorClass::DiskSpace;
    default:
        return ErrorClass::Other;
    }
}

}  // namespace storage
