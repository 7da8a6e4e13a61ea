#pragma once
// The user's locale for clocks and calendars: the 12/24-hour clock, the first day of the week,
// the AM/PM designators and times of day written the locale's way. Each call asks the locale
// service afresh. The lead-time unit words are in texts/mDateTimeUnits.h.

#include <QString>

namespace mDateTime {

/// True for a 24-hour clock.
bool Is24Hour();
/// The first day of the week as a weekday code: 1 Sunday .. 7 Saturday.
qint32 GetFirstDayOfWeek();
QString GetAM();
QString GetPM();
/// The time of day of `pTime` (a date and time as text) in the locale's format without
/// seconds; the seconds are dropped, not rounded. Text that is no date raises error 13.
QString FormatTime(const QString& pTime);

}  // namespace mDateTime
