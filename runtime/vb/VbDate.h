#pragma once
// A naive local wall-clock date and time in whole seconds, counted from the zero date
// 1899-12-30 00:00:00 ("no date"), with the language's date functions.
// No time zones: the clock service (Clock.h) gives local "now".

#include <QString>
#include <QStringView>
#include <compare>
#include <optional>

namespace vb {

class VbDate {
public:
    static constexpr qint64 kSecondsPerDay = 86400;

    constexpr VbDate() = default;
    static constexpr VbDate fromSerialSeconds(qint64 seconds) { return VbDate(seconds); }
    /// From the language's Double form: days since the zero date, the fraction the time of day.
    /// For a negative value the integer part counts days back, and the fraction
    /// still counts forward from midnight (-1.25 is 1899-12-29 06:00).
    static VbDate fromOADate(double days);

    constexpr qint64 serialSeconds() const { return seconds_; }
    double toOADate() const;
    /// Whole days since the zero date (the date part, floor).
    constexpr qint64 serialDay() const { return floorDiv(seconds_, kSecondsPerDay); }
    /// Seconds since midnight, 0..86399.
    constexpr qint32 secondOfDay() const {
        return static_cast<qint32>(seconds_ - serialDay() * kSecondsPerDay);
    }
    constexpr bool isZero() const { return seconds_ == 0; }

    /// The date part at 00:00:00, and the time part on the zero date.
    constexpr VbDate datePart() const { return VbDate(serialDay() * kSecondsPerDay); }
    constexpr VbDate timePart() const { return VbDate(secondOfDay()); }
    /// This date's day with another date's time of day.
    constexpr VbDate withTimeOf(VbDate time) const {
        return VbDate(serialDay() * kSecondsPerDay + time.secondOfDay());
    }
    /// Whole minutes: seconds cut off.
    constexpr VbDate toMinute() const { return VbDate(seconds_ - floorMod(seconds_, 60)); }

    constexpr auto operator<=>(const VbDate&) const = default;

    /// Storage form "YYYY-MM-DD HH:MM:SS" (the database's text form).
    QString toStorageText() const;
    /// Parses the storage form; also "YYYY-MM-DD" alone and "YYYY-MM-DDTHH:MM[:SS]".
    static std::optional<VbDate> fromStorageText(QStringView text);

private:
    explicit constexpr VbDate(qint64 seconds) : seconds_(seconds) {}
    static constexpr qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
    static constexpr qint64 floorMod(qint64 a, qint64 b) { return a - floorDiv(a, b) * b; }
    qint64 seconds_ = 0;
};

// The language's first-day-of-the-week constants.
inline constexpr int vbUseSystemDayOfWeek = 0;
inline constexpr int vbSunday = 1;
inline constexpr int vbMonday = 2;
inline constexpr int vbTuesday = 3;
inline constexpr int vbWednesday = 4;
inline constexpr int vbThursday = 5;
inline constexpr int vbFriday = 6;
inline constexpr int vbSaturday = 7;

// First-week-of-the-year constants (DatePart "ww").
inline constexpr int vbFirstJan1 = 1;
inline constexpr int vbFirstFourDays = 2;
inline constexpr int vbFirstFullWeek = 3;

/// The interval texts of DateAdd, DateDiff and DatePart.
enum class Interval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };
/// "yyyy", "q", "m", "y", "d", "w", "ww", "h", "n", "s" (any case); error 5 for anything else.
Interval parseInterval(QStringView text);

/// The day of the date (year, month and day may roll over: DateSerial(2024, 13, 0) is
/// 2024-12-31, DateSerial(2024, 2, 30) is 2024-03-01). Years 0..29 mean 2000..2029 and
/// 30..99 mean 1930..1999, as stored two-digit years do. Error 5 outside years 100..9999.
/// The parts are the language's 16-bit Integers: one outside -32768..32767 raises error 6.
VbDate DateSerial(int year, int month, int day);
/// The date a number stands for (days since the zero date, the fraction the time of day, as
/// a Date reads a Double); nothing for a number whose date falls outside the years 100..9999,
/// nor for infinity or NaN: such a number is no date the program keeps.
std::optional<VbDate> DateOfNumber(double days);

/// A time on the zero date; parts roll over (TimeSerial(25, 0, 0) is 1899-12-31 01:00).
/// A part outside -32768..32767 raises error 6.
VbDate TimeSerial(int hour, int minute, int second);
/// DateSerial plus TimeSerial.
VbDate DateTimeSerial(int year, int month, int day, int hour, int minute, int second = 0);

int Year(VbDate d);
int Month(VbDate d);
int Day(VbDate d);
int Hour(VbDate d);
int Minute(VbDate d);
int Second(VbDate d);
/// 1..7, counted from `firstDayOfWeek` (1 Sunday .. 7 Saturday): Weekday(a Monday, vbMonday) is 1.
int Weekday(VbDate d, int firstDayOfWeek = vbSunday);
/// Number of days in the date's month.
int DaysInMonth(int year, int month);

/// DateAdd: months and years clamp to the month's end (31 Jan + 1 month = 29 Feb 2024);
/// "y", "d" and "w" add days; "ww" adds weeks. Error 5 when the result leaves years 100..9999.
VbDate DateAdd(Interval interval, qint64 number, VbDate date);
VbDate DateAdd(QStringView interval, qint64 number, VbDate date);

/// DateDiff: counts the interval boundaries crossed from d1 to d2 (negative when d2 < d1).
/// "w" counts whole weeks (days / 7, truncated); "ww" counts weeks by their first day.
qint64 DateDiff(Interval interval, VbDate d1, VbDate d2, int firstDayOfWeek = vbSunday);
qint64 DateDiff(QStringView interval, VbDate d1, VbDate d2, int firstDayOfWeek = vbSunday);

/// DatePart: "yyyy", "q", "m", "y" (day of year), "d", "w" (Weekday), "ww" (week of year),
/// "h", "n", "s".
int DatePart(Interval interval, VbDate d, int firstDayOfWeek = vbSunday,
             int firstWeekOfYear = vbFirstJan1);
int DatePart(QStringView interval, VbDate d, int firstDayOfWeek = vbSunday,
             int firstWeekOfYear = vbFirstJan1);

}  // namespace vb
