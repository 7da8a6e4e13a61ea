#pragma once
// The time bound of one connection's statements. A file may come from anywhere: a statement
// that runs for longer than the bound (an expression of a foreign schema, a runaway query) is
// interrupted through SQLite's progress handler and fails with 3234, which the caller reports,
// instead of holding the program for ever.

#include <QtGlobal>
#include <chrono>

struct sqlite3;

namespace dao::detail {

class StatementTimer {
public:
    /// Installs the progress handler on `db`, which must not outlive this timer; `limitMs` 0
    /// means no bound.
    StatementTimer(sqlite3* db, qint64 limitMs);
    StatementTimer(const StatementTimer&) = delete;
    StatementTimer& operator=(const StatementTimer&) = delete;

    qint64 limitMs() const { return limitMs_; }
    void setLimitMs(qint64 limitMs) { limitMs_ = limitMs; }
    /// A statement begins now: it may run for the limit from here.
    void start();

private:
    static int onProgress(void* timer);

    using Clock = std::chrono::steady_clock;
    qint64 limitMs_;
    Clock::time_point deadline_ = Clock::time_point::max();
};

}  // namespace dao::detail
