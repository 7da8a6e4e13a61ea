#include "runtime/os/LocaleInfo.h"

#include <QRegularExpression>

namespace os {

QString unquotedFormatParts(const QString& format) {
    QString result;
    bool quoted = false;
    for (QChar c : format) {
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        if (!quoted) result += c;
    }
    return result;
}

QString withoutSeconds(const QString& format) {
    // A separator (":" or "." and blanks) followed by the seconds and any fraction of them.
    static const QRegularExpression seconds(QStringLiteral("[:.\\s]*s{1,2}([.,]z+)?"));
    return QString(format).remove(seconds).trimmed();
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
        if (result.endsWith(QLatin1Char('(')) && i + 1 < format.size() && format.at(i + 1) == QLatin1Char(')')) {
            result.chop(1);
            ++i;
        }
    }
    static const QRegularExpression doubleBlanks(QStringLiteral("\\s{2,}"));
    return result.replace(doubleBlanks, QStringLiteral(" ")).trimmed();
}

namespace {

constexpr int kMinutesPerDay = 24 * 60;

}  // namespace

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
    if (!time.isValid() || time.second() != 0 || time.msec() != 0) return locale_.toString(time, timeFormat_);
    const std::lock_guard lock(minuteTextsMutex_);
    if (minuteTexts_.empty()) minuteTexts_.resize(kMinutesPerDay);
    QString& text = minuteTexts_[static_cast<size_t>(time.hour() * 60 + time.minute())];
    if (text.isNull()) text = locale_.toString(time, timeFormat_);
    return text;
}

QString QtLocaleInfo::formatTimeWithSeconds(QTime time) const { return locale_.toString(time, secondsFormat_); }

}  // namespace os
