#pragma once
// What was recorded of a task's occurrences: the rule the minute's check and the catch-up share.
//
// An occurrence (a task and an event time) is recorded when the history or the due list holds
// it, or when it is owed to the database (carried out while the file could not be written,
// storage/OwedFacts.h); each table is asked through its index on (EventTime, TaskID), one seek per occurrence whatever
// the size of the history. A one-time task is recorded once it is marked Done.
//
// The task's LastTime is the time stamp of its last recording, of the editor's last save, or of
// a catch-up (which records only what reminded before its own minute). It was written under a
// clock that may have been wrong since, so it is a hint, taken at its word only where the clock
// can have moved little (time synchronisation steps it by seconds or minutes):
// - a catch-up searches after the minutes LastTime vouches for. When LastTime lies ahead of the
//   catch-up's minute by more than kSmallClockStepSeconds (a clock that stood ahead and was put
//   right), it vouches for none: the search starts at the schedule's start (or after the
//   minutes the running program checked) and the history decides. Otherwise it vouches for the
//   minutes before its own, and at a start for its own minute too: the minute the task last
//   fired. In a running program's catch-up its own minute may be the stamp of an earlier
//   catch-up up to a minute whose check found the database busy, so the history decides it.
//   When the previous run ended while the check of a minute was still owed (the database
//   busy or unwritable), LastTime vouches for no minute from that one on: the start's catch-up
//   searches it, and the history decides.
// - the minute's check takes an occurrence of the check minute as recorded when LastTime was
//   stamped in that minute later than the clock stands now: the task fired in this minute and
//   the clock went back since. Any other occurrence is decided by the history alone (an editor
//   saves LastTime at the minute of the save, and a catch-up stamps the minute whose check is
//   still to come).
// What a catch-up finds is recorded only when the history and the due list lack it.
//
// | case (the history holds nothing of the task, unless said)             | what is recorded           |
// |-----------------------------------------------------------------------|----------------------------|
// | history deleted, a start with the clock 20 s behind the last          | nothing: the catch-up      |
// |   recording (a quick restart, time synchronisation)                   | searches after LastTime,   |
// |                                                                       | the check of its minute    |
// |                                                                       | comes before the stamp     |
// | a clock a year ahead at boot, put right, a start an hour later        | the missed occurrence of   |
// |                                                                       | that hour                  |
// | a clock an hour ahead at boot, then put right                         | the put-right hour's       |
// |                                                                       | reminders at their minutes,|
// |                                                                       | but none the history holds |
// | the clock set back an hour by hand, the history kept                  | none of what it holds      |
// | a catch-up up to minute M stamped LastTime, its check of M found the  | M's occurrence, once       |
// |   database busy, the retry's catch-up                                 |                            |
// | the editor saved the task in the minute being checked                 | what the history lacks     |
// | a start's catch-up stamped LastTime in its minute M, its check of M    | M's occurrence, once, as   |
// |   found the database busy and the program ended; the next start       | missed                     |
// | the occurrence was carried out while the file could not be written    | nothing more while it is   |
// |   (an owed fact), then the file can be written again                  | owed; then once, unless    |
// |                                                                       | the history holds it       |

#include "scheduler/TaskRecord.h"

#include "runtime/dao/Database.h"
#include "runtime/vb/VbDate.h"

namespace scheduler {

/// How far ahead of the catch-up's minute a LastTime may lie and still be taken at its word.
inline constexpr qint64 kSmallClockStepSeconds = 5 * 60;

/// The minute after which a catch-up that reaches `catchUpTime` searches a task whose LastTime
/// is `lastTime` (the zero date: none), when every minute up to `checkedUpTo` was checked
/// already (the zero date: none was, a start of the program) and the previous run ended owing
/// the check of `owedSince` (the zero date: it owed none); the zero date: from the start of
/// the task's schedule.
vb::VbDate catchUpSearchStart(vb::VbDate lastTime, vb::VbDate catchUpTime, vb::VbDate checkedUpTo,
                              vb::VbDate owedSince = {});

/// True when the history or the due list of `database` holds the occurrence of task `taskId` at
/// `eventTime`.
bool occurrenceInDatabase(const dao::Database& database, qint32 taskId, vb::VbDate eventTime);

/// True when the occurrence is in the database, or owed to the connected database while its
/// file could not be written (storage/OwedFacts.h): either way it was carried out.
bool occurrenceRecorded(const dao::Database& database, qint32 taskId, vb::VbDate eventTime);

/// The rule for the check of one minute.
class RecordedOccurrences {
public:
    RecordedOccurrences() = default;
    /// For the check of `checkMinute` on `database`, the clock standing at `now`.
    RecordedOccurrences(const dao::Database& database, vb::VbDate checkMinute, vb::VbDate now);

    /// True when the occurrence of `task` at `eventTime`, due at the check minute, is recorded
    /// already (decided on the task's row as read before this pass recorded anything of it).
    bool contains(const TaskRecord& task, vb::VbDate eventTime) const;

private:
    const dao::Database* database_ = nullptr;
    vb::VbDate minute_;
    vb::VbDate now_;
};

}  // namespace scheduler
