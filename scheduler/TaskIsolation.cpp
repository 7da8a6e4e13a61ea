#include "scheduler/TaskIsolation.h"

#include "storage/DatabaseAvailability.h"

#include "runtime/dao/DaoErrors.h"

namespace scheduler {

bool isDatabaseFailure(const vb::VbError& error) {
    // Whatever makes the database unavailable for a while is the database's, never a task's;
    // so are the faults of the engine below.
    if (storage::unavailabilityOf(error.number(), true)) return true;
    switch (error.number()) {
    case dao::err::kOutOfMemory:
    case dao::err::kPermissionDenied:
    case dao::err::kPathFileAccessError:
    case dao::err::kReserved:  // among others: the transaction SQLite ended after a failure
    case dao::err::kResourceExceeded:
    case dao::err::kTableNotFound:
    case dao::err::kQueryTimeout:
    case dao::err::kObjectInvalid:
        return true;
    default:
        return false;
    }
}

}  // namespace scheduler
