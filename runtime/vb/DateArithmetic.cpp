// The language's DateAdd, DateDiff and DatePart.

#include "runtime/vb/CivilCalendar.h"
#include "runtime/vb/VbDate.h"
#include "runtime/vb/VbError.h"

#include <algorithm>

namespace vb {

namespace {

constexpr qint64 kSecondsPerHour = 3600;
constexpr qint64 kSecondsPerMinute = 60;
constexpr qint64 kDaysPerWeek = 7;
/// No move larger than this many seconds can stay inside the years 100..9999.
constexpr qint64 kLargestSpan = civil::kLastSerialSecond - civil::kFirstSerialSecond;

civil::YearMonthDay civilOf(VbDate d) { return civil::civilFromSerialDay(d.serialDay()); }

// Both ends are inclusive: the last second accepted is 23:59:59 on 9999-12-31.
void requireDateRange(qint64 serialSeconds) {
    if (serialSeconds < civil::kFirstSerialSecond || serialSeconds > civil::kLastSerialSecond)
        Raise(err::kInvalidProcedureCall);
}

VbDate addSeconds(VbDate date, qint64 count, qint64 unitSeconds) {
    // Bounding the count before multiplying keeps the product within kLargestSpan, so it cannot
    // overflow. The result still needs its own range check, since a smaller move can also leave
    // the range from a date near either end.
    if (count > kLargestSpan / unitSeconds || count < -kLargestSpan / unitSeconds)
        Raise(err::kInvalidProcedureCall);
    const qint64 result = date.serialSeconds() + count * unitSeconds;
    requireDateRange(result);
    return VbDate::fromSerialSeconds(result);
}

/// Moves by whole months; a day past the end of the target month becomes its last day.
VbDate addMonths(VbDate date, qint64 months) {
    // 10000 years in months, more than any valid move needs; the bound keeps the sum below from
    // overflowing.
    constexpr qint64 kLargestMonthSpan = 12 * 10000;
    if (months > kLargestMonthSpan || months < -kLargestMonthSpan) Raise(err::kInvalidProcedureCall);
    const civil::YearMonthDay ymd = civilOf(date);
    // Months are counted from January of year 0, so that carrying into another year is plain
    // division. For 31 January 2023 plus 1 month the index is 2023 * 12 + 0 + 1 = 24277, which
    // gives year 2023, remainder 1, so February, and the day drops from 31 to 28.
    const qint64 monthIndex = ymd.year * 12 + (ymd.month - 1) + months;
    const qint64 year = civil::floorDiv(monthIndex, 12);
    // The floor remainder is 0..11 even for a negative index, so the month is valid whatever the
    // sign; the year check then rejects such an index.
    const int month = static_cast<int>(civil::floorMod(monthIndex, 12)) + 1;
    if (year < 100 || year > 9999) Raise(err::kInvalidProcedureCall);
    const int day = std::min(ymd.day, civil::daysInMonth(year, month));
    return VbDate::fromSerialSeconds(civil::serialDayFromCivil(year, month, day) * VbDate::kSecondsPerDay
                                     + date.secondOfDay());
}

// DateDiff and DatePart call this for every interval, so a bad first day raises the error even
// where the interval makes no use of it.
void requireFirstDayOfWeek(int firstDayOfWeek) {
    if (firstDayOfWeek < vbUseSystemDayOfWeek || firstDayOfWeek > vbSaturday)
        Raise(err::kInvalidProcedureCall);
}

/// Serial day of the first day of the week that holds `serialDay`.
qint64 weekStartDay(qint64 serialDay, int firstDayOfWeek) {
    const VbDate date = VbDate::fromSerialSeconds(serialDay * VbDate::kSecondsPerDay);
    // Weekday gives 1 for the first day of the week itself, which therefore moves back by 0 days.
    return serialDay - (Weekday(date, firstDayOfWeek) - 1);
}

/// Serial day on which week 1 of `year` begins under the given first-week rule.
qint64 firstWeekStartDay(qint64 year, int firstDayOfWeek, int firstWeekOfYear) {
    const qint64 jan1 = civil::serialDayFromCivil(year, 1, 1);
    const qint64 weekOfJan1 = weekStartDay(jan1, firstDayOfWeek);
    // Between 1 and 7. For 2021 with weeks from Monday, 1 January is a Friday, 4 days after its
    // week's start, which leaves 3 days in the year: under vbFirstFourDays week 1 then begins a
    // week later, on 4 January.
    const qint64 daysOfThatWeekInYear = kDaysPerWeek - (jan1 - weekOfJan1);
    switch (firstWeekOfYear) {
    case vbFirstFourDays:
        return daysOfThatWeekInYear >= 4 ? weekOfJan1 : weekOfJan1 + kDaysPerWeek;
    case vbFirstFullWeek:
        return daysOfThatWeekInYear == kDaysPerWeek ? weekOfJan1 : weekOfJan1 + kDaysPerWeek;
    default:
        return weekOfJan1;
    }
}

/// Week of the year, 1..54: week 1 holds 1 January (vbFirstJan1), or is the first week with
/// four days in the year (vbFirstFourDays), or the first full week (vbFirstFullWeek). Days
/// before week 1 belong to the last week of the year before; with four days, the days at the
/// end of December that begin next year's week 1 are week 1.
int weekOfYear(VbDate date, int firstDayOfWeek, int firstWeekOfYear) {
    if (firstWeekOfYear < 0 || firstWeekOfYear > vbFirstFullWeek) Raise(err::kInvalidProcedureCall);
    // 0 is accepted and counts as vbFirstJan1.
    if (firstWeekOfYear == 0) firstWeekOfYear = vbFirstJan1;
    const qint64 day = date.serialDay();
    qint64 year = civilOf(date).year;
    // Only the four-day rule lets late December count as week 1. With weeks from Monday, 30
    // December 2024 begins the week of 1 January 2025, which has 5 days in 2025, so the answer is
    // 1.
    if (firstWeekOfYear == vbFirstFourDays && day >= firstWeekStartDay(year + 1, firstDayOfWeek, firstWeekOfYear))
        return 1;
    qint64 weekOneStart = firstWeekStartDay(year, firstDayOfWeek, firstWeekOfYear);
    // With weeks from Monday and four days, 1 January 2021 lies before 4 January, so it is counted
    // from week 1 of 2020, which began on 30 December 2019: 368 days / 7 = 52, plus 1 is week 53.
    if (day < weekOneStart) weekOneStart = firstWeekStartDay(--year, firstDayOfWeek, firstWeekOfYear);
    return static_cast<int>((day - weekOneStart) / kDaysPerWeek) + 1;
}

int quarterOf(int month) { return (month - 1) / 3 + 1; }

}  // namespace

// Years and quarters are turned into months and go through addMonths, which may shorten the day;
// the other units are fixed numbers of seconds and go through addSeconds.
VbDate DateAdd(Interval interval, qint64 number, VbDate date) {
    switch (interval) {
    case Interval::Year:
        // Checked before the multiplication, which could overflow; 10000 years is exactly the
        // largest span addMonths takes.
        if (number > 10000 || number < -10000) Raise(err::kInvalidProcedureCall);
        return addMonths(date, number * 12);
    case Interval::Quarter:
        if (number > 40000 || number < -40000) Raise(err::kInvalidProcedureCall);
        return addMonths(date, number * 3);
    case Interval::Month:
        return addMonths(date, number);
    case Interval::DayOfYear:
    case Interval::Day:
    // Weekday moves by calendar days just as Day does; weekends are not skipped.
    case Interval::Weekday:
        return addSeconds(date, number, VbDate::kSecondsPerDay);
    case Interval::Week:
        return addSeconds(date, number, kDaysPerWeek * VbDate::kSecondsPerDay);
    case Interval::Hour:
        return addSeconds(date, number, kSecondsPerHour);
    case Interval::Minute:
        return addSeconds(date, number, kSecondsPerMinute);
    case Interval::Second:
        return addSeconds(date, number, 1);
    }
    // Reached only with a value that is none of the enumerators.
    Raise(err::kInvalidProcedureCall);
}

// The text form only parses the interval; range checks and arithmetic are left to the overload
// above.
VbDate DateAdd(QStringView interval, qint64 number, VbDate date) {
    return DateAdd(parseInterval(interval), number, date);
}

// Apart from Weekday, the result counts the unit boundaries between the dates, not the time
// elapsed: from 31 December 2023 to 1 January 2024 is 1 year. It is negative when d2 is earlier.
qint64 DateDiff(Interval interval, VbDate d1, VbDate d2, int firstDayOfWeek) {
    requireFirstDayOfWeek(firstDayOfWeek);
    // Serial seconds are negative before day 0, and plain division would merge the units on both
    // sides of zero: -1800 and 1800 seconds both give hour 0, but floor division gives -1 and 0,
    // one hour boundary apart.
    const auto floorUnits = [](VbDate d, qint64 unit) { return civil::floorDiv(d.serialSeconds(), unit); };
    switch (interval) {
    case Interval::Year:
        return civilOf(d2).year - civilOf(d1).year;
    case Interval::Quarter: {
        const civil::YearMonthDay a = civilOf(d1), b = civilOf(d2);
        // Quarters are numbered across years: from the fourth of 2023 (8096) to the first of 2024
        // (8097) is 1.
        return (b.year * 4 + quarterOf(b.month)) - (a.year * 4 + quarterOf(a.month));
    }
    case Interval::Month: {
        const civil::YearMonthDay a = civilOf(d1), b = civilOf(d2);
        return (b.year * 12 + b.month) - (a.year * 12 + a.month);
    }
    case Interval::DayOfYear:
    case Interval::Day:
        return d2.serialDay() - d1.serialDay();
    case Interval::Weekday:
        return (d2.serialDay() - d1.serialDay()) / kDaysPerWeek;  // whole weeks, toward zero
    // Both week starts fall on the same day of the week, so the division is exact. With weeks from
    // Sunday, Saturday to the next day is 1 here but 0 for Interval::Weekday.
    case Interval::Week:
        return (weekStartDay(d2.serialDay(), firstDayOfWeek) - weekStartDay(d1.serialDay(), firstDayOfWeek))
               / kDaysPerWeek;
    case Interval::Hour:
        return floorUnits(d2, kSecondsPerHour) - floorUnits(d1, kSecondsPerHour);
    case Interval::Minute:
        return floorUnits(d2, kSecondsPerMinute) - floorUnits(d1, kSecondsPerMinute);
    case Interval::Second:
        return d2.serialSeconds() - d1.serialSeconds();
    }
    Raise(err::kInvalidProcedureCall);
}

qint64 DateDiff(QStringView interval, VbDate d1, VbDate d2, int firstDayOfWeek) {
    return DateDiff(parseInterval(interval), d1, d2, firstDayOfWeek);
}

// firstWeekOfYear is checked only for Interval::Week, inside weekOfYear.
int DatePart(Interval interval, VbDate d, int firstDayOfWeek, int firstWeekOfYear) {
    requireFirstDayOfWeek(firstDayOfWeek);
    switch (interval) {
    case Interval::Year:
        return Year(d);
    case Interval::Quarter:
        return quarterOf(Month(d));
    case Interval::Month:
        return Month(d);
    case Interval::DayOfYear:
        // 1 January is day 1, so 1 February is 31 + 1 = 32.
        return static_cast<int>(d.serialDay() - civil::serialDayFromCivil(civilOf(d).year, 1, 1)) + 1;
    case Interval::Day:
        return Day(d);
    case Interval::Weekday:
        return Weekday(d, firstDayOfWeek);
    case Interval::Week:
        return weekOfYear(d, firstDayOfWeek, firstWeekOfYear);
    case Interval::Hour:
        return Hour(d);
    case Interval::Minute:
        return Minute(d);
    case Interval::Second:
        return Second(d);
    }
    Raise(err::kInvalidProcedureCall);
}

int DatePart(QStringView interval, VbDate d, int firstDayOfWeek, int firstWeekOfYear) {
    return DatePart(parseInterval(interval), d, firstDayOfWeek, firstWeekOfYear);
}

}  // namespace vb
