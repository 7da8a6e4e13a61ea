#pragma once
// What one tick of the main window's scheduler timer does, decided without widgets from the
// clock and the state of the checks. The tick compares whole minutes (date, hour and minute):
//
// - the first tick after a fill checks the minute of the fill (unless the previous start of the
//   program fell in that same start-up minute, which it checked then, and did not end owing
//   a check);
// - a later tick in a new minute checks that minute; when minutes were skipped (a suspend, a
//   stalled event loop, the clock set forward), the catch-up covers them first, each task's
//   latest missed occurrence once, as at start-up;
// - after the clock went back (set back by hand, the autumn hour of daylight saving) each
//   minute is checked again as it comes, without a catch-up: a task created or changed
//   meanwhile fires at its minute, and the check records nothing that the history holds as
//   recorded already (scheduler/RecordedOccurrences.h), whatever the task's LastTime says.
//
// What the plan asks for is then owed (app/OwedMinuteWork.h) until the database takes it:
// a database that is unavailable (storage/DatabaseAvailability.h) keeps the work for a later
// tick, which does the check of the minute it owes as that minute's check.
//
// The pass over the due reminders runs on every tick that is not idle. A tick that fires while a
// transaction is open is idle: the minute is checked by the first tick after it. A request to the
// secret store never makes the tick wait: the request is asynchronous (nothing runs nested in a
// wait for the keyring), and the check and the pass read no secret; only the sending of an
// e-mail waits for its password.

#include "runtime/vb/VbDate.h"

namespace session {

struct TickInputs {
    vb::VbDate now;               ///< the clock, read once per tick
    vb::VbDate checkTime;         ///< the last minute checked, or the one a fill left to check
    bool startupCheckPending = false;
    bool startupCheckMaySkip = false;  ///< the pending check is the start-up minute's
    vb::VbDate previousRunTime;
    vb::VbDate startupTime;
    bool previousRunOwedCheck = false;  ///< the previous run ended owing the check of a minute
    bool blocked = false;         ///< no database connected, or the program is read-only
    bool waiting = false;         ///< a transaction is open
};

struct TickPlan {
    bool idle = false;            ///< nothing at all, not even the pass
    bool clearStartupCheck = false;
    bool catchUp = false;         ///< the minutes after catchUpAfter and before checkMinute
    vb::VbDate catchUpAfter;
    bool check = false;           ///< the due check of checkMinute
    vb::VbDate checkMinute;       ///< the new value of the last checked minute
    bool advance = false;         ///< checkMinute replaces the last checked minute
};

TickPlan PlanTick(const TickInputs& in);

}  // namespace session
