#pragma once
// The history list's time filters (HistoryFilter): which TasksLog rows the history shows, by
// their ExecutedTime. Every bound is worked out here and bound to the query as a value.

#include "runtime/vb/VbDate.h"

#include <QtGlobal>
#include <optional>

namespace mainwindow {

enum HistoryFilter : qint16 {
    hfAll = 0, hfToday = 1, hfThisWeek = 2, hfThisMonth = 3, hfLast24Hours = 4, hfLast7Days = 5, hfLast30Days = 6
};
/// The filter of a first start, and of a stored value that names none.
inline constexpr qint16 kDefaultHistoryFilter = hfToday;

/// `mode` when it names a filter, else the default.
qint16 HistoryFilterInRange(qint16 mode);

/// The earliest ExecutedTime the filter shows at `now`: today, this week (from the first day
/// of the week `firstDayOfWeek`, 1 Sunday .. 7 Saturday) and this month from their first
/// midnight; the last 24 hours, 7 and 30 days back from `now`. Nothing for all (and for a
/// value that names no filter, which takes the default first).
std::optional<vb::VbDate> HistoryFilterStart(qint16 mode, vb::VbDate now, int firstDayOfWeek);

/// The history menu's command of a filter (10404 today .. 10409 last 30 days, 10410 all).
int HistoryFilterCommand(qint16 mode);

}  // namespace mainwindow
