#include "runtime/dao/StatementTimer.h"

#include <sqlite3.h>

namespace dao::detail {
namespace {

// The handler runs every this many virtual machine steps: often enough to stop within
// milliseconds, rarely enough that reading the clock costs nothing measurable.
constexpr int kStepsBetweenChecks = 10000;

}  // namespace

StatementTimer::StatementTimer(sqlite3* db, qint64 limitMs) : limitMs_(limitMs) {
    sqlite3_progress_handler(db, kStepsBetweenChecks, &StatementTimer::onProgress, this);
}

void StatementTimer::start() {
    deadline_ = limitMs_ > 0 ? Clock::now() + std::chrono::milliseconds(limitMs_) : Clock::time_point::max();
}

int StatementTimer::onProgress(void* timer) {
    const auto* self = static_cast<const StatementTimer*>(timer);
    return Clock::now() > self->deadline_ ? 1 : 0;  // non-zero interrupts the statement
}

}  // namespace dao::detail
