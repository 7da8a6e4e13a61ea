/*
 * Turns text into a date value in two passes: the front of the trimmed text is tried as a date,
 * and what remains must be a time or nothing. Text that does not start with a date is tried as a
 * time alone. The pieces are range-checked before they are joined into a count of seconds, and a
 * failure at any stage gives no value.
 */
#include "runtime/vb/DateText.h"

#include "runtime/vb/CivilCalendar.h"

#include <QLocale>
#include <QRegularExpression>
#include <QString>

namespace vb {

namespace {

// Holds the numbers as read; they may name no real day until isValidDate has passed them.
struct Ymd {
    int year, month, day;
};

std::optional<int> monthFromName(const QString& name) {
    // The C locale comes first, so English names are recognised whatever the system's language.
    const QLocale locales[] = {QLocale::c(), QLocale::system()};
    for (const QLocale& locale : locales) {
        for (int month = 1; month <= 12; ++month) {
            if (name.compare(locale.monthName(month, QLocale::ShortFormat), Qt::CaseInsensitive) == 0
                || name.compare(locale.monthName(month, QLocale::LongFormat), Qt::CaseInsensitive) == 0)
                return month;
        }
    }
    return std::nullopt;
}

// `digits` is the length as typed, so "29" gives 2029 and "30" gives 1930, while "099" stays 99
// and later fails isValidDate.
int expandYear(int year, qsizetype digits) {
    if (digits > 2) return year;
    return year <= 29 ? year + 2000 : year + 1900;
}

bool isValidDate(const Ymd& d) {
    // The month is tested before daysInMonth is called, so that call only sees months 1 to 12.
    return d.year >= 100 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1
           && d.day <= civil::daysInMonth(d.year, d.month);
}

/// The date part of the text, if it starts with one; `rest` receives what follows.
std::optional<Ymd> readDate(const QString& text, QString& rest) {
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T]+|$)"));
    static const QRegularExpression slashed(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{1,4})(?:\\s+|$)"));
    static const QRegularExpression named(
        QStringLiteral("^(\\d{1,2})[- ]([^\\d\\s,.-]+)\\.?[- ,]+(\\d{1,4})(?:\\s+|$)"));
    std::optional<Ymd> date;
    QRegularExpressionMatch m;
    if ((m = iso.match(text)).hasMatch()) {
        date = Ymd{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
    } else if ((m = slashed.match(text)).hasMatch()) {
        // The month comes first here: "3/4/24" is March 4, 2024.
        date = Ymd{expandYear(m.captured(3).toInt(), m.capturedLength(3)), m.captured(1).toInt(), m.captured(2).toInt()};
    } else if ((m = named.match(text)).hasMatch()) {
        const std::optional<int> month = monthFromName(m.captured(2));
        if (!month) return std::nullopt;
        date = Ymd{expandYear(m.captured(3).toInt(), m.capturedLength(3)), *month, m.captured(1).toInt()};
    } else {
        return std::nullopt;
    }
    // The match includes the separator, so "2024-03-05 14:30" leaves "14:30".
    rest = text.mid(m.capturedLength());
    return date;
}

/// A time of day "h:nn[:ss][ AM|PM]" filling the whole text; seconds since midnight.
std::optional<qint64> readTime(const QString& text) {
    static const QRegularExpression time(
        QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*([AaPp][Mm]?)?$"));
    const QRegularExpressionMatch m = time.match(text);
    if (!m.hasMatch()) return std::nullopt;
    int hour = m.captured(1).toInt();
    const int minute = m.captured(2).toInt();
    const int second = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    if (minute > 59 || second > 59) return std::nullopt;
    if (!m.captured(4).isEmpty()) {
        if (hour < 1 || hour > 12) return std::nullopt;
        const bool pm = m.captured(4).at(0).toUpper() == QLatin1Char('P');
        // The remainder turns 12 into 0 before the afternoon's 12 is added: 12 AM is 0, 12 PM is
        // 12 and 1 PM is 13.
        hour = hour % 12 + (pm ? 12 : 0);
    } else if (hour > 23) {
        return std::nullopt;
    }
    return hour * 3600 + minute * 60 + second;
}

}  // namespace

std::optional<VbDate> parseDateText(QStringView text) {
    const QString trimmed = text.trimmed().toString();
    if (trimmed.isEmpty()) return std::nullopt;
    QString rest;
    const std::optional<Ymd> date = readDate(trimmed, rest);
    if (date && !isValidDate(*date)) return std::nullopt;
    const QString timeText = date ? rest.trimmed() : trimmed;
    qint64 seconds = 0;
    if (!timeText.isEmpty()) {
        const std::optional<qint64> time = readTime(timeText);
        if (!time) return std::nullopt;
        seconds = *time;
    }
    // Without a date the day is 0, so the seconds alone make the value.
    const qint64 day = date ? civil::serialDayFromCivil(date->year, date->month, date->day) : 0;
    return VbDate::fromSerialSeconds(day * VbDate::kSecondsPerDay + seconds);
}

}  // namespace vb
