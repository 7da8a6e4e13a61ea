#pragma once
// A transaction level of a workspace for one C++ scope: begins at construction, rolls back
// at destruction unless committed. Nested guards become savepoints, so a caller can give each
// step of a longer transaction its own level and undo only the step that failed.

#include "runtime/dao/Workspace.h"

namespace dao {

class TransactionGuard {
public:
    explicit TransactionGuard(Workspace workspace);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    void commit();
    void rollback();
    bool isOpen() const { return open_; }

private:
    Workspace workspace_;
    bool open_ = false;
};

}  // namespace dao
