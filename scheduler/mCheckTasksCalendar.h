#pragma once
// The week and weekday date rules that every weekday-based schedule shares: the Nth or last
// given weekday of a month, and the first day of the week that holds a date. Weekday numbers
// count from the user's first day of the week (1 for that day up to 7), so a stored weekday
// number and the week boundaries follow the locale. The rest of the scheduler's calendar
// arithmetic (date and minute parts, DateAdd, DateDiff by boundaries crossed, Weekday) is the
// runtime's (runtime/vb/VbDate.h).

#include "core/ProgramState.h"
#include "runtime/vb/VbDate.h"

namespace mCheckTasks {

/// The `WeekdayOccurrence` of an Nth-weekday task: 0 first .. 3 fourth, 4 last.
inline constexpr qint16 kLastWeekdayOccurrence = 4;

/// The date at 00:00 of weekday number `DNum` (1..7, counted from `firstDayOfWeek`) in the
/// month of `pDate`: its first to fourth occurrence for `pMondayNumber` 0..3, and for 4 the
/// last one (the fifth when the month has five, else the fourth). Only the year and month of
/// `pDate` count. The zero date when no such day exists: a weekday number outside 1..7 or an
/// occurrence outside 0..4.
vb::VbDate FirstMonday(vb::VbDate pDate, qint16 DNum, qint16 pMondayNumber,
                       int firstDayOfWeek = gFirstDayOfWeek);

/// `pDate` moved back to the first day of its week (by `firstDayOfWeek`), time of day kept.
vb::VbDate StartOfWeek(vb::VbDate pDate, int firstDayOfWeek = gFirstDayOfWeek);

}  // namespace mCheckTasks
