#include "storage/ErrorClass.h"

#include "runtime/dao/DaoErrors.h"
#include "runtime/vb/VbError.h"

namespace storage {

ErrorClass classifyError(qint32 number) {
    switch (number) {
    case dao::err::kUnrecognizedFormat:
        return ErrorClass::UnrecognisedFormat;
    case vb::err::kPathFileAccessError:
    case vb::err::kPermissionDenied:
    case dao::err::kCannotOpenFile:
    case dao::err::kOpenedExclusively:
        return ErrorClass::AccessDenied;
    case vb::err::kDiskFull:
    case dao::err::kNoSpaceForTemporary:
    case dao::err::kNotEnoughSpace:
        return ErrorClass::DiskSpace;
    default:
        return ErrorClass::Other;
    }
}

}  // namespace storage
