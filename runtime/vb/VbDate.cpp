#include "runtime/vb/VbDate.h"

#include "runtime/vb/StorageTextDate.h"

#include "runtime/vb/CivilCalendar.h"
#include "runtime/vb/VbError.h"

#include <QLocale>
#include <cmath>
#include <cstring>

namespace vb {

namespace {

constexpr qint64 kSecondsPerHour = 3600;
constexpr qint64 kSecondsPerMinute = 60;

civil::YearMonthDay civilOf(VbDate d) { return civil::civilFromSerialDay(d.serialDay()); }

/// Raises error 5 unless the moment lies in the years 100..9999.
VbDate checkedDate(qint64 serialSeconds) {
    if (serialSeconds < civil::kFirstSerialSecond || serialSeconds > civil::kLastSerialSecond)
        Raise(err::kInvalidProcedureCall);
    return VbDate::fromSerialSeconds(serialSeconds);
}

/// Two-digit years: 0..29 are 2000..2029, 30..99 are 1930..1999.
qint64 expandTwoDigitYear(qint64 year) {
    if (year >= 0 && year <= 29) return year + 2000;
    if (year >= 30 && year <= 99) return year + 1900;
    return year;
}

/// The system's first day of the week as the language numbers it (1 Sunday .. 7 Saturday).
int systemFirstDayOfWeek() {
    const int qtDay = static_cast<int>(QLocale::system().firstDayOfWeek());  // 1 Monday .. 7 Sunday
    return qtDay % 7 + 1;
}

/// The character at `at` of a text of UTF-16 or Latin-1 units.
char16_t unitAt(QStringView text, qsizetype at) { return text[at].unicode(); }
char16_t unitAt(QLatin1StringView text, qsizetype at) { return text[at].unicode(); }

template <class Text>
bool readDigits(Text text, qsizetype from, qsizetype count, int& value) {
    if (from + count > text.size()) return false;
    value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = unitAt(text, i);
        if (c < u'0' || c > u'9') return false;
        value = value * 10 + (c - u'0');
    }
    return true;
}

}  // namespace

VbDate VbDate::fromOADate(double days) {
    if (!std::isfinite(days)) Raise(err::kOverflow);
    const double wholeDays = std::trunc(days);
    const double fraction = std::fabs(days - wholeDays);
    const double seconds = wholeDays * static_cast<double>(kSecondsPerDay)
                           + std::round(fraction * static_cast<double>(kSecondsPerDay));
    if (std::fabs(seconds) > 9.0e17) Raise(err::kOverflow);
    return VbDate(static_cast<qint64>(seconds));
}

std::optional<VbDate> DateOfNumber(double days) {
    // Far enough past either end that the seconds cannot overflow, and near enough that a
    // number just outside the years is reckoned to the second.
    constexpr double kFarPastEveryDate = 4.0e6;
    if (!(std::fabs(days) < kFarPastEveryDate)) return std::nullopt;
    const VbDate date = VbDate::fromOADate(days);
    if (date.serialSeconds() < civil::kFirstSerialSecond || date.serialSeconds() > civil::kLastSerialSecond)
        return std::nullopt;
    return date;
}

double VbDate::toOADate() const {
    const double day = static_cast<double>(serialDay());
    const double fraction = static_cast<double>(secondOfDay()) / static_cast<double>(kSecondsPerDay);
    // Before the zero date the fraction still counts forward from midnight, away from zero.
    return day >= 0 ? day + fraction : day - fraction;
}

QString VbDate::toStorageText() const {
    // Written digit by digit: every row a pass or a store writes has its dates in this form,
    // and a formatted print costs several times as much.
    const civil::YearMonthDay ymd = civilOf(*this);
    const qint32 s = secondOfDay();
    if (ymd.year < 0 || ymd.year > 9999)
        return QString::asprintf("%04lld-%02d-%02d %02d:%02d:%02d", static_cast<long long>(ymd.year), ymd.month,
                                 ymd.day, s / 3600, s / 60 % 60, s % 60);
    QString text(19, QLatin1Char('0'));
    QChar* out = text.data();
    const auto put = [&out](qint64 value, int digits, char after) {
        for (int i = digits - 1; i >= 0; --i, value /= 10) out[i] = QLatin1Char(char('0' + value % 10));
        out += digits;
        if (after != 0) *out++ = QLatin1Char(after);
    };
    put(ymd.year, 4, '-');
    put(ymd.month, 2, '-');
    put(ymd.day, 2, ' ');
    put(s / 3600, 2, ':');
    put(s / 60 % 60, 2, ':');
    put(s % 60, 2, 0);
    return text;
}

namespace {

/// The serial day of the storage form's date ("YYYY-MM-DD", the text's first ten units).
template <class Text>
std::optional<qint64> storageDay(Text text) {
    int year = 0, month = 0, day = 0;
    if (text.size() < 10 || !readDigits(text, 0, 4, year) || unitAt(text, 4) != u'-' || !readDigits(text, 5, 2, month)
        || unitAt(text, 7) != u'-' || !readDigits(text, 8, 2, day))
        return std::nullopt;
    if (year < 100 || month < 1 || month > 12 || day < 1 || day > civil::daysInMonth(year, month)) return std::nullopt;
    return civil::serialDayFromCivil(year, month, day);
}

/// The seconds of the storage form's time after its date: none, " HH:MM" or " HH:MM:SS" (or
/// with 'T' for the space).
template <class Text>
std::optional<qint64> storageSecondOfDay(Text text) {
    int hour = 0, minute = 0, second = 0;
    if (text.size() > 10) {
        const char16_t separator = unitAt(text, 10);
        if (separator != u' ' && separator != u'T') return std::nullopt;
        if ((text.size() != 16 && text.size() != 19) || !readDigits(text, 11, 2, hour) || unitAt(text, 13) != u':'
            || !readDigits(text, 14, 2, minute))
            return std::nullopt;
        if (text.size() == 19 && (unitAt(text, 16) != u':' || !readDigits(text, 17, 2, second))) return std::nullopt;
    }
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return hour * kSecondsPerHour + minute * kSecondsPerMinute + second;
}

/// The date of a serial day and the seconds into it, where both are there.
std::optional<VbDate> dateOf(std::optional<qint64> serialDay, std::optional<qint64> secondOfDay) {
    if (!serialDay || !secondOfDay) return std::nullopt;
    return VbDate::fromSerialSeconds(*serialDay * VbDate::kSecondsPerDay + *secondOfDay);
}

/// The date part read last from Latin-1 text and its serial day: a list's dates fall on few
/// days, and the calendar's reckoning of a day cost most of the reading of a date.
struct LastStoredDay {
    static constexpr qsizetype kLength = 10;  // "YYYY-MM-DD"
    char text[kLength] = {};
    qint64 serialDay = 0;
    bool held = false;

    bool isDayOf(QLatin1StringView date) const {
        return held && date.size() >= kLength && std::memcmp(date.data(), text, kLength) == 0;
    }
};

}  // namespace

std::optional<VbDate> VbDate::fromStorageText(QStringView text) {
    return dateOf(storageDay(text), storageSecondOfDay(text));
}

std::optional<VbDate> StorageTextDate(QLatin1StringView text) {
    thread_local LastStoredDay last;
    if (last.isDayOf(text)) return dateOf(last.serialDay, storageSecondOfDay(text));
    const std::optional<qint64> serialDay = storageDay(text);
    if (serialDay) {
        std::memcpy(last.text, text.data(), LastStoredDay::kLength);
        last.serialDay = *serialDay;
        last.held = true;
    }
    return dateOf(serialDay, storageSecondOfDay(text));
}

Interval parseInterval(QStringView text) {
    static const struct {
        const char* name;
        Interval interval;
    } kNames[] = {
        {"yyyy", Interval::Year},  {"q", Interval::Quarter}, {"m", Interval::Month},
        {"y", Interval::DayOfYear}, {"d", Interval::Day},     {"w", Interval::Weekday},
        {"ww", Interval::Week},    {"h", Interval::Hour},    {"n", Interval::Minute},
        {"s", Interval::Second},
    };
    for (const auto& entry : kNames) {
        if (text.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) return entry.interval;
    }
    Raise(err::kInvalidProcedureCall);
}

namespace {
/// The parts of DateSerial and TimeSerial are the language's 16-bit Integers: a value outside
/// that range overflows before any date is made.
int integerPart(int value) {
    if (value < -32768 || value > 32767) Raise(err::kOverflow);
    return value;
}
}  // namespace

VbDate DateSerial(int year, int month, int day) {
    integerPart(year);
    integerPart(month);
    integerPart(day);
    const qint64 monthIndex = expandTwoDigitYear(year) * 12 + (static_cast<qint64>(month) - 1);
    const qint64 rolledYear = civil::floorDiv(monthIndex, 12);
    const int rolledMonth = static_cast<int>(civil::floorMod(monthIndex, 12)) + 1;
    const qint64 serialDay = civil::serialDayFromCivil(rolledYear, rolledMonth, 1) + (static_cast<qint64>(day) - 1);
    if (serialDay < civil::kFirstSerialDay || serialDay > civil::kLastSerialDay)
        Raise(err::kInvalidProcedureCall);
    return VbDate::fromSerialSeconds(serialDay * VbDate::kSecondsPerDay);
}

VbDate TimeSerial(int hour, int minute, int second) {
    integerPart(hour);
    integerPart(minute);
    integerPart(second);
    return VbDate::fromSerialSeconds(hour * kSecondsPerHour + minute * kSecondsPerMinute
                                     + static_cast<qint64>(second));
}

VbDate DateTimeSerial(int year, int month, int day, int hour, int minute, int second) {
    return checkedDate(DateSerial(year, month, day).serialSeconds()
                       + TimeSerial(hour, minute, second).serialSeconds());
}

int Year(VbDate d) { return static_cast<int>(civilOf(d).year); }
int Month(VbDate d) { return civilOf(d).month; }
int Day(VbDate d) { return civilOf(d).day; }
int Hour(VbDate d) { return d.secondOfDay() / 3600; }
int Minute(VbDate d) { return d.secondOfDay() / 60 % 60; }
int Second(VbDate d) { return d.secondOfDay() % 60; }

int Weekday(VbDate d, int firstDayOfWeek) {
    if (firstDayOfWeek < vbUseSystemDayOfWeek || firstDayOfWeek > vbSaturday)
        Raise(err::kInvalidProcedureCall);
    if (firstDayOfWeek == vbUseSystemDayOfWeek) firstDayOfWeek = systemFirstDayOfWeek();
    // Day 0 (1899-12-30) was a Saturday.
    const int sundayBased = static_cast<int>(civil::floorMod(d.serialDay() + 6, 7)) + 1;
    return (sundayBased - firstDayOfWeek + 7) % 7 + 1;
}

int DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) Raise(err::kInvalidProcedureCall);
    return civil::daysInMonth(year, month);
}

}  // namespace vb
