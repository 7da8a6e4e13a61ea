/*
 * Turns a filter number into the earliest time the history shows and into the menu command that
 * stands for it. A number outside the known range acts as today's filter in both.
 */
#include "ui/main/HistoryFilter.h"

#include "ui/main/CommandTable.h"

#include "scheduler/mCheckTasksCalendar.h"

namespace mainwindow {

qint16 HistoryFilterInRange(qint16 mode) { return mode >= hfAll && mode <= hfLast30Days ? mode : kDefaultHistoryFilter; }

std::optional<vb::VbDate> HistoryFilterStart(qint16 mode, vb::VbDate now, int firstDayOfWeek) {
    const vb::VbDate today = now.datePart();
    switch (HistoryFilterInRange(mode)) {
    case hfToday: return today;
    case hfThisWeek: return mCheckTasks::StartOfWeek(today, firstDayOfWeek);
    case hfThisMonth: return vb::DateSerial(vb::Year(today), vb::Month(today), 1);
    case hfLast24Hours: return vb::DateAdd(vb::Interval::Day, -1, now);
    case hfLast7Days: return vb::DateAdd(vb::Interval::Day, -7, now);
    case hfLast30Days: return vb::DateAdd(vb::Interval::Day, -30, now);
    default: return std::nullopt;
    }
}

int HistoryFilterCommand(qint16 mode) {
    // hfAll is 0 but its command comes last, so it is handled apart; hfLast7Days gives the first
    // command plus 5 - 1, the fifth of the row.
    return mode == hfAll ? cmd::kLogFilterLast : cmd::kLogFilterFirst + (HistoryFilterInRange(mode) - hfToday);
}

}  // namespace mainwindow
