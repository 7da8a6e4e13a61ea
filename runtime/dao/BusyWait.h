#pragma once
// How long the connection's statements wait for another connection's lock, for one C++ scope:
// a read that must never keep the window waiting for another program, or that may wait a
// moment only, sets its own wait and the one before comes back at the end.

#include "runtime/dao/Database.h"

namespace dao {

class BusyWaitFor {
public:
    BusyWaitFor(const Database& database, qint32 milliseconds) : database_(database), before_(database.BusyWait()) {
        database_.SetBusyWait(milliseconds);
    }
    ~BusyWaitFor() {
        // A connection closed meanwhile has no wait to give back.
        if (database_.isOpen()) database_.SetBusyWait(before_);
    }
    BusyWaitFor(const BusyWaitFor&) = delete;
    BusyWaitFor& operator=(const BusyWaitFor&) = delete;

private:
    const Database& database_;
    const qint32 before_;
};

}  // namespace dao
