#pragma once
// The one rule by which the check pass and the start-up catch-up keep a bad task row from
// stopping the others: an error met while one task is read, tested or recorded either lies in
// that task's values (a text where a number belongs, an overflow, a value its column refuses)
// and leaves only that task out, or lies in the database itself (disk full, I/O, a lock, a
// statement stopped at its time bound, a transaction SQLite ended) and undoes the whole pass.

#include "runtime/dao/Workspace.h"
#include "runtime/vb/VbError.h"

#include <exception>
#include <utility>

namespace scheduler {

/// True when the error lies in the database rather than in one task's values.
bool isDatabaseFailure(const vb::VbError& error);

/// Runs `body` (the writes of one task) under a savepoint of `workspace`. When it fails on the
/// task's values its writes are undone and the error is returned; a failure of the database
/// goes on to the caller. Null when the body succeeded.
template <class Body>
std::exception_ptr recordIsolated(const dao::Workspace& workspace, Body&& body);

}  // namespace scheduler

#include "runtime/dao/TransactionGuard.h"

template <class Body>
std::exception_ptr scheduler::recordIsolated(const dao::Workspace& workspace, Body&& body) {
    dao::TransactionGuard taskLevel(workspace);
    try {
        std::forward<Body>(body)();
    } catch (const vb::VbError& error) {
        if (isDatabaseFailure(error)) throw;
        taskLevel.rollback();
        return std::current_exception();
    }
    taskLevel.commit();
    return nullptr;
}
