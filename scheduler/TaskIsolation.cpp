#include "scheduler/TaskIsolation.h"

#include "storage/DatabaseAvailability.h"

#include "runtime/dao/DaoErrors.h"

namespace scheduler {

bool isDatabaseFailure(const vb::VbError& error) {
    // Whatever makes the database unavailable for a while is the database's, never a task's.
    if (storage::unavailabilityOf(error.number(), true)) return true;
    switch (error.number()) {
    case dao::err::kOutOfMemory:
    case dao::err::kDiskFull:
    case dao::err::kPermissionDenied:
    case dao::err::kPathFileAccessError:
    case dao::err::kReserved:  // among others: the transaction SQLite ended after a failure
    case dao::err::kNotEnoughSpace:
    case dao::err::kReadOnly:
    case dao::err::kResourceExceeded:
    case dao::err::kDiskOrNetworkError:
    case dao::err::kCannotOpenFile:
    case dao::err::kTableNotFound:
    case dao::err::kLocked:
    case dao::err::kQueryTimeout:
    case dao::err::kUnrecognizedFormat:
    case dao::err::kOpenedExclusively:
    case dao::err::kObjectInvalid:
    case dao::err::kNoSpaceForTemporary:
        return true;
    default:
        return false;
    }
}

}  // namespace scheduler
