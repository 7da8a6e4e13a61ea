#pragma once
// The minute's work while another program holds the task database (a backup or sync tool
// copying the file, a second copy compacting it, the sqlite3 shell): the lock is a moment's
// wait, not a program error. The work is tried again at the next ticks, and the user is told
// once, only when the database has stayed busy for minutes.

#include "runtime/vb/VbDate.h"
#include "runtime/vb/VbError.h"

#include <optional>

namespace mainwindow {

class DatabaseWait {
public:
    /// How long the database may stay busy before the user is told.
    static constexpr qint64 kTellAfterSeconds = 3 * 60;
    /// How long the work rests after finding the database busy: each try waits for the lock
    /// (the connection's busy wait), and the window stays responsive between the tries.
    static constexpr qint64 kRetryAfterSeconds = 5;

    /// The work found the database busy at `now`. True once per wait: the moment to tell the
    /// user. A clock set back during the wait starts the count again.
    bool busyAt(vb::VbDate now);
    /// The work went through. True when the user had been told of this wait.
    bool freed();
    bool waiting() const { return since_.has_value(); }
    /// True unless the last try found the database busy only moments before `now`.
    bool mayTryAt(vb::VbDate now) const;

private:
    std::optional<vb::VbDate> since_;
    vb::VbDate lastTry_;
    bool told_ = false;
};

/// True for an error that only says another connection holds the database's lock.
bool isDatabaseBusy(qint32 errorNumber);

/// Runs one piece of the minute's work; false when another program held the database's lock
/// past the connection's busy wait: the piece rolled back, and nothing of it was recorded.
/// Any other error goes on.
template <class F>
bool ranUnlessBusy(F&& body) {
    try {
        body();
        return true;
    } catch (const vb::VbError& error) {
        if (!isDatabaseBusy(error.number())) throw;
        return false;
    }
}

}  // namespace mainwindow
