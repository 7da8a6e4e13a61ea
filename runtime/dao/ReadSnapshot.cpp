#include "runtime/dao/ReadSnapshot.h"

namespace dao {

ReadSnapshot::ReadSnapshot(const Database& database)
    // A count has its one row whatever the file holds: the statement stays at it until closed.
    : held_(database.OpenRecordset(QStringLiteral("SELECT count(*) FROM sqlite_master"), dbOpenForwardOnly)) {}

ReadSnapshot::~ReadSnapshot() {
    try {
        held_.Close();
    } catch (...) {
        // A connection closed meanwhile has let go of the lock already.
    }
}

}  // namespace dao
