#pragma once
// Proleptic Gregorian calendar arithmetic on whole days counted from 1899-12-30 (day 0).
// Internal to the runtime: the date functions of VbDate.h are built on it.

#include <QtGlobal>

namespace vb::civil {

struct YearMonthDay {
    qint64 year;
    int month;  // 1..12
    int day;    // 1..31
};

inline constexpr qint64 floorDiv(qint64 a, qint64 b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
inline constexpr qint64 floorMod(qint64 a, qint64 b) { return a - floorDiv(a, b) * b; }

inline constexpr bool isLeapYear(qint64 year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

inline constexpr int daysInMonth(qint64 year, int month) {
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 to 1899-12-30 is -25569; the algorithms below count from 1970-01-01.
inline constexpr qint64 kEpochShift = 25569;

/// Serial day of a valid calendar date (month 1..12, day 1..31).
inline constexpr qint64 serialDayFromCivil(qint64 year, int month, int day) {
    const qint64 y = month <= 2 ? year - 1 : year;
    const qint64 era = floorDiv(y, 400);
    const qint64 yearOfEra = y - era * 400;
    const qint64 monthFromMarch = month > 2 ? month - 3 : month + 9;
    const qint64 dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468 + kEpochShift;
}

/// Calendar date of a serial day.
inline constexpr YearMonthDay civilFromSerialDay(qint64 serialDay) {
    const qint64 z = serialDay - kEpochShift + 719468;
    const qint64 era = floorDiv(z, 146097);
    const qint64 dayOfEra = z - era * 146097;
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 monthFromMarch = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    const int month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    const qint64 year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

static_assert(serialDayFromCivil(1899, 12, 30) == 0);
static_assert(serialDayFromCivil(1900, 1, 1) == 2);
static_assert(serialDayFromCivil(2000, 1, 1) == 36526);

// The range of dates the language accepts: 100-01-01 to 9999-12-31.
inline constexpr qint64 kFirstSerialDay = serialDayFromCivil(100, 1, 1);
inline constexpr qint64 kLastSerialDay = serialDayFromCivil(9999, 12, 31);
inline constexpr qint64 kSecondsPerDay = 86400;
inline constexpr qint64 kFirstSerialSecond = kFirstSerialDay * kSecondsPerDay;
inline constexpr qint64 kLastSerialSecond = (kLastSerialDay + 1) * kSecondsPerDay - 1;

}  // namespace vb::civil
