#include "runtime/dao/TransactionGuard.h"

namespace dao {

TransactionGuard::TransactionGuard(Workspace workspace) : workspace_(std::move(workspace)) {
    workspace_.BeginTrans();
    open_ = true;
}

TransactionGuard::~TransactionGuard() {
    if (!open_)
        return;
    try {
        workspace_.Rollback();
    } catch (...) {
        // A destructor must not throw; the connection ends the transaction when it closes.
    }
}

void TransactionGuard::commit() {
    workspace_.CommitTrans();
    open_ = false;
}

void TransactionGuard::rollback() {
    open_ = false;
    workspace_.Rollback();
}

}  // namespace dao
