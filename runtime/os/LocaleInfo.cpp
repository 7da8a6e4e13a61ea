/*
 * Derives the time formats the program shows from a QLocale and answers questions about its clock,
 * weekdays and months. The constructor works out two formats once, the short one without seconds
 * and the long one without its time zone, and the formatting methods reuse them. Text in single
 * quotes is literal in such a format, so the clock test and the zone removal track the quotes as
 * they scan. Texts of whole minutes are kept in a table that a mutex guards, since const methods
 * fill it.
 */
#include "runtime/os/LocaleInfo.h"

#include "runtime/vb/AsciiText.h"

namespace os {

QString unquotedFormatParts(const QString& format) {
    QString result;
    bool quoted = false;
    for (QChar c : format) {
        if (c == QLatin1Char('\'')) {
            // A doubled quote toggles twice and leaves the state as it was.
            quoted = !quoted;
            continue;
        }
        if (!quoted) result += c;
    }
    return result;
}

namespace {

bool isSecondsSeparator(QChar c) { return c == QLatin1Char(':') || c == QLatin1Char('.') || vb::ascii::isBlank(c); }

/// The end of the seconds part that starts at `from` (a separator run, "s" or "ss", then a
/// fraction such as ".zzz"), or `from` itself where no seconds follow.
qsizetype secondsPartEnd(const QString& format, qsizetype from) {
    const qsizetype size = format.size();
    qsizetype end = from;
    while (end < size && isSecondsSeparator(format[end])) ++end;
    // Separators without an "s" behind them give `from` back, so the caller keeps them: in
    // "h:mm:ss AP" the first ":" stays, while ":ss" goes and "h:mm AP" remains.
    if (end == size || format[end] != QLatin1Char('s')) return from;
    end += end + 1 < size && format[end + 1] == QLatin1Char('s') ? 2 : 1;
    const bool fraction = end + 1 < size && (format[end] == QLatin1Char('.') || format[end] == QLatin1Char(',')) &&
                          format[end + 1] == QLatin1Char('z');
    if (fraction) {
        ++end;
        while (end < size && format[end] == QLatin1Char('z')) ++end;
    }
    return end;
}

}  // namespace

QString withoutSeconds(const QString& format) {
    // A separator (":" or "." and blanks) followed by the seconds and any fraction of them.
    QString result;
    result.reserve(format.size());
    for (qsizetype i = 0; i < format.size();) {
        const qsizetype end = secondsPartEnd(format, i);
        if (end > i)
            i = end;
        else
            result += format[i++];
    }
    return result.trimmed();
}

QString withoutTimeZone(const QString& format) {
    // Outside quoted text only: "'t'" is a literal letter, not the zone.
    QString result;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (quoted || c != QLatin1Char('t')) {
            result += c;
            continue;
        }
        while (i + 1 < format.size() && format.at(i + 1) == QLatin1Char('t')) ++i;
        // Parentheses that held only the zone go with it: "HH:mm:ss (t)" becomes "HH:mm:ss " here,
        // and the final trim takes the blank.
        if (result.endsWith(QLatin1Char('(')) && i + 1 < format.size() && format.at(i + 1) == QLatin1Char(')')) {
            result.chop(1);
            ++i;
        }
    }
    return vb::ascii::withSingleBlanks(result).trimmed();
}

namespace {

constexpr int kMinutesPerDay = 24 * 60;

}  // namespace

// The formats read `locale_`, not the moved-from parameter, so `locale_` must stay declared before
// them.
QtLocaleInfo::QtLocaleInfo(QLocale locale)
    : locale_(std::move(locale)),
      secondsFormat_(withoutTimeZone(locale_.timeFormat(QLocale::LongFormat))),
      timeFormat_(withoutSeconds(locale_.timeFormat(QLocale::ShortFormat))) {}

Qt::DayOfWeek QtLocaleInfo::firstDayOfWeek() const { return locale_.firstDayOfWeek(); }

bool QtLocaleInfo::uses24HourClock() const {
    const QString parts = unquotedFormatParts(locale_.timeFormat(QLocale::ShortFormat));
    return !parts.contains(QLatin1Char('a'), Qt::CaseInsensitive);
}

QString QtLocaleInfo::amText() const { return locale_.amText(); }
QString QtLocaleInfo::pmText() const { return locale_.pmText(); }

QString QtLocaleInfo::timeFormatWithoutSeconds() const { return timeFormat_; }

QString QtLocaleInfo::monthName(int month, QLocale::FormatType type) const {
    return locale_.monthName(month, type);
}

QString QtLocaleInfo::dayName(int day, QLocale::FormatType type) const {
    return locale_.dayName(day, type);
}

QString QtLocaleInfo::formatTimeWithoutSeconds(QTime time) const {
    // An invalid time must not reach the table: its hour and minute are -1, which would give index
    // -61.
    if (!time.isValid() || time.second() != 0 || time.msec() != 0) return locale_.toString(time, timeFormat_);
    const std::lock_guard lock(minuteTextsMutex_);
    if (minuteTexts_.empty()) minuteTexts_.resize(kMinutesPerDay);
    // 17:45 has index 1065; the last, 23:59, has 1439. A null text marks a minute not yet
    // formatted.
    QString& text = minuteTexts_[static_cast<size_t>(time.hour() * 60 + time.minute())];
    if (text.isNull()) text = locale_.toString(time, timeFormat_);
    return text;
}

QString QtLocaleInfo::formatTimeWithSeconds(QTime time) const { return locale_.toString(time, secondsFormat_); }

}  // namespace os
