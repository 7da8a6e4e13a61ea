#include "core/mCommonValues.h"

#include "core/ErrTrap.h"
#include "runtime/os/LocaleInfo.h"
#include "runtime/os/Services.h"
#include "runtime/vb/VbError.h"

#include <QLocale>
#include <QTime>

namespace mCommon {

namespace {

constexpr qint32 kIntegerMin = -32768;
constexpr qint32 kIntegerMax = 32767;

/// The calendar parts are 16-bit integers: a value outside that range overflows.
qint32 asInteger(qint32 value) {
    if (value < kIntegerMin || value > kIntegerMax) vb::Raise(vb::err::kOverflow);
    return value;
}

/// Two digits, with a leading zero below 10.
void appendTwoDigits(QString& text, int value) {
    text += QLatin1Char(char('0' + value / 10 % 10));
    text += QLatin1Char(char('0' + value % 10));
}

/// The abbreviated weekday, then the medium date form: two-digit day, the locale's abbreviated
/// month, two-digit year ("Mon, 14-May-07"). Built in one text: the lists make thousands.
QString weekdayAndDate(const os::LocaleInfo& locale, vb::VbDate date) {
    // Weekdays counted from Monday are Qt's numbering (Monday 1 .. Sunday 7).
    QString text = locale.dayName(vb::Weekday(date, vb::vbMonday), QLocale::ShortFormat);
    text += QStringLiteral(", ");
    appendTwoDigits(text, vb::Day(date));
    text += QLatin1Char('-');
    text += locale.monthName(vb::Month(date), QLocale::ShortFormat);
    text += QLatin1Char('-');
    appendTwoDigits(text, vb::Year(date) % 100);
    return text;
}

QString dateTimeText(vb::VbDate date, qint16 type) {
    if (type <= -2) return QString();
    const os::LocaleInfo& locale = os::services().locale();
    QString text = weekdayAndDate(locale, date);
    if (type >= 1) return text;
    // The time of day the locale's way; the seconds are dropped, never rounded.
    text += QStringLiteral(", ");
    text += locale.formatTimeWithoutSeconds(QTime(vb::Hour(date), vb::Minute(date)));
    return text;
}

}  // namespace

QString ReportDateTimeFormat(vb::VbDate pDate, qint16 pType) {
    return ErrTrap::passOn("mCommon.ReportDateTimeFormat(pDate,pType)",
                           ErrTrap::args(pDate, pType), [&] { return dateTimeText(pDate, pType); });
}

QString ReportDateTimeFormat(const QString& pDate, qint16 pType) {
    return ErrTrap::passOn("mCommon.ReportDateTimeFormat(pDate,pType)",
                           ErrTrap::args(pDate, pType), [&] {
        return dateTimeText(vb::Variant(pDate).toDate(), pType);
    });
}

QString ClockText(vb::VbDate now) {
    const os::LocaleInfo& locale = os::services().locale();
    return weekdayAndDate(locale, now) + QStringLiteral(", ") +
           locale.formatTimeWithSeconds(QTime(vb::Hour(now), vb::Minute(now), vb::Second(now)));
}

vb::Variant EmptyToNull(const QString& val) {
    return ErrTrap::passOn("mCommon.EmptyToNull(val)", ErrTrap::args(val), [&] {
        return val.isEmpty() ? vb::Variant::Null() : vb::Variant(val);
    });
}

vb::Variant Nz(const vb::Variant& val, const vb::Variant& repl) {
    return ErrTrap::passOn("mCommon.Nz(val,repl)", ErrTrap::args(val, repl), [&] {
        return val.isNull() ? repl : val;
    });
}

vb::VbDate Month29_30_31(qint32 y, qint32 m, qint32 d) {
    return ErrTrap::passOn("mCommon.Month29_30_31(y,m,d)", ErrTrap::args(y, m, d), [&] {
        const qint32 year = asInteger(y);
        const qint32 month = asInteger(m);
        qint32 day = asInteger(d);
        // Lower the day until the built date is the asked month's day: the first match is
        // the day itself or the month's last day. A month or year that never matches runs
        // the day out of the 16-bit range, which ends the call with the overflow error.
        vb::VbDate built = vb::DateSerial(year, month, day);
        while (vb::Year(built) != year || vb::Month(built) != month || vb::Day(built) != day) {
            day = asInteger(day - 1);
            built = vb::DateSerial(year, month, day);
        }
        return built;
    });
}

bool IsLastDayOfMonth(vb::VbDate Dt) {
    return ErrTrap::passOn("mCommon.IsLastDayOfMonth(Dt)", ErrTrap::args(Dt), [&] {
        return vb::Month(vb::DateAdd(vb::Interval::Day, 1, Dt)) != vb::Month(Dt);
    });
}

}  // namespace mCommon
