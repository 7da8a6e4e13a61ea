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

QtLocaleInfo::QtLocaleInfo(QLocale locale) : locale_(std::move(locale)) {}

Qt::DayOfWeek QtLocaleInfo::firstDayOfWeek() const { return locale_.firstDayOfWeek(); }

bool QtLocaleInfo::uses24HourClock() const {
    const QString parts = unquotedFormatParts(locale_.timeFormat(QLocale::ShortFormat));
    return !parts.contains(QLatin1Char('a'), Qt::CaseInsensitive);
}

QString QtLocaleInfo::amText() const { return locale_.amText(); }
QString QtLocaleInfo::pmText() const { return locale_.pmText(); }

QString QtLocaleInfo::timeFormatWithoutSeconds() const {
    return withoutSeconds(locale_.timeFormat(QLocale::ShortFormat));
}

QString QtLocaleInfo::monthName(int month, QLocale::FormatType type) const {
    return locale_.monthName(month, type);
}

QString QtLocaleInfo::dayName(int day, QLocale::FormatType type) const {
    return locale_.dayName(day, type);
}

QString QtLocaleInfo::formatTimeWithoutSeconds(QTime time) const {
    return locale_.toString(time, timeFormatWithoutSeconds());
}

}  // namespace os
