#pragma once
// The minute's work that the scheduler tick owes, in the order it must be done: a fill's
// catch-up, the check of a minute, the catch-up of minutes skipped since. The tick adds what
// each new minute brings and does the steps from the front; a step that found the database
// unavailable (storage/DatabaseAvailability.h) stays at the front and is done at a later tick,
// whatever the clock says then: the check of the minute it owes is that minute's check, at its
// real time, never a catch-up that a LastTime stamped since could hide. While a check is owed,
// the minutes that follow it are covered by one catch-up up to the newest minute and that
// minute's check, however many minutes the wait lasts.

#include "scheduler/mCheckTasksMissed.h"

#include "runtime/vb/VbDate.h"

#include <deque>

namespace session {

struct MinuteStep {
    enum class Kind { CatchUp, Check };
    Kind kind = Kind::Check;
    /// The catch-up's settings (CatchUp).
    mCheckTasks::CatchUpSettings catchUp;
    /// The minute to check (Check).
    vb::VbDate minute;
};

class OwedMinuteWork {
public:
    /// A fill's catch-up: it comes before everything owed.
    void addCatchUp(const mCheckTasks::CatchUpSettings& settings);
    /// The check of `minute`, after the catch-up of the minutes skipped since `lastChecked`
    /// when `catchUp` (the tick's plan); `settings` gives the preferences of a catch-up.
    void addMinute(vb::VbDate minute, bool catchUp, vb::VbDate lastChecked,
                   const mCheckTasks::CatchUpSettings& settings);

    /// The step to do next; nullptr when nothing is owed.
    const MinuteStep* next() const { return steps_.empty() ? nullptr : &steps_.front(); }
    /// The step at the front is done (or given up after a fault that was reported).
    void done() { steps_.pop_front(); }
    bool empty() const { return steps_.empty(); }
    /// The first minute whose check is owed: a check's minute, or the minute a start's catch-up
    /// still owes for the previous run; the zero date when none is.
    vb::VbDate firstOwedMinute() const;
    /// Forgets everything (another database, a new fill).
    void clear() { steps_.clear(); }

private:
    /// The index of the first check that is owed, or -1.
    int firstCheck() const;

    std::deque<MinuteStep> steps_;
};

}  // namespace session
