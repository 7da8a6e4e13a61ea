#pragma once
// Small value, date and calendar helpers shared by the lists, the scheduler and the task editor.

#include "runtime/vb/Variant.h"
#include "runtime/vb/VbDate.h"

#include <QString>

namespace mCommon {

/// A date and time as the program shows it: pType -1 or 0 gives "Mon, 14-May-07, 9:05 AM",
/// 1 or more "Mon, 14-May-07", -2 or less the empty text. Names and the time follow the
/// locale service (os::services().locale()). A text that is no date raises error 13.
QString ReportDateTimeFormat(const QString& pDate, qint16 pType);
/// The same for a date that is already typed.
QString ReportDateTimeFormat(vb::VbDate pDate, qint16 pType);
/// The text of the windows' clocks: weekday and date as above, then the time with seconds in
/// the locale's own format ("Mon, 14-May-07, 9:05:31 AM"; "Mo, 14-Mai-07, 09:05:31").
QString ClockText(vb::VbDate now);

/// Null for the empty text, otherwise the text itself (blanks are kept).
vb::Variant EmptyToNull(const QString& val);

/// `repl` when `val` is Null, otherwise `val` (Empty and "" come back unchanged).
vb::Variant Nz(const vb::Variant& val, const vb::Variant& repl);

/// Day `d` of month `m` of year `y`, or the month's last day when the month is shorter
/// (2023, 2, 31 gives 28 Feb 2023). Expects a year of 100..9999, a month of 1..12 and a day
/// of at least 1; other arguments raise error 6 (or error 5 for a year the calendar lacks).
vb::VbDate Month29_30_31(qint32 y, qint32 m, qint32 d);

/// True on the last day of its month; the time of day plays no part.
bool IsLastDayOfMonth(vb::VbDate Dt);

}  // namespace mCommon
