#include "scheduler/mCheckTasksCalendar.h"

#include "core/ErrTrap.h"

namespace mCheckTasks {

namespace {

constexpr qint64 kDaysPerWeek = 7;

/// How many of the weekday to count from the first: 1..4 (the last counts to 4, then looks
/// one week further); 0 for an occurrence that does not exist.
int occurrenceCount(qint16 pMondayNumber) {
    return pMondayNumber >= 0 && pMondayNumber <= kLastWeekdayOccurrence
               ? std::min<int>(pMondayNumber + 1, 4)
               : 0;
}

/// Days from a day with weekday number `from` to the next day (or the same) with number `to`.
qint64 daysUntilWeekday(int from, int to) {
    if (from == to) return 0;
    if (from < to) return to - from;
    return (kDaysPerWeek - from) + to;
}

}  // namespace

vb::VbDate FirstMonday(vb::VbDate pDate, qint16 DNum, qint16 pMondayNumber, int firstDayOfWeek) {
    return ErrTrap::passOn("mCheckTasks.FirstMonday(pDate,DNum,pMondayNumber)",
                           ErrTrap::args(pDate, DNum, pMondayNumber), [&] {
        const int count = occurrenceCount(pMondayNumber);
        // A stored weekday number outside 1..7 names no weekday: no day rather than a wrong one.
        if (count == 0 || DNum < 1 || DNum > 7) return vb::VbDate();
        const bool last = pMondayNumber == kLastWeekdayOccurrence;
        const int month = vb::Month(pDate);
        const vb::VbDate first = vb::DateSerial(vb::Year(pDate), month, 1);
        const qint64 toWeekday = daysUntilWeekday(vb::Weekday(first, firstDayOfWeek), DNum);
        vb::VbDate result = vb::DateAdd(vb::Interval::Day, toWeekday + (count - 1) * kDaysPerWeek, first);
        const vb::VbDate fourth = result;
        if (last) result = vb::DateAdd(vb::Interval::Day, kDaysPerWeek, result);
        if (vb::Month(result) != month) return last ? fourth : vb::VbDate();
        return result;
    });
}

vb::VbDate StartOfWeek(vb::VbDate pDate, int firstDayOfWeek) {
    return ErrTrap::passOn("mCheckTasks.StartOfWeek(pDate)", ErrTrap::args(pDate), [&] {
        return vb::DateAdd(vb::Interval::Day, -(vb::Weekday(pDate, firstDayOfWeek) - 1), pDate);
    });
}

}  // namespace mCheckTasks
