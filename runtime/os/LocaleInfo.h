#pragma once
// The user's regional settings as the program needs them: the first day of the week, the
// clock (12 or 24 hours) with its designators, the time formats with and without seconds and
// the names of months and weekdays.

#include <QLocale>
#include <QString>
#include <QTime>
#include <mutex>
#include <vector>

namespace os {

class LocaleInfo {
public:
    virtual ~LocaleInfo() = default;
    virtual Qt::DayOfWeek firstDayOfWeek() const = 0;
    virtual bool uses24HourClock() const = 0;
    virtual QString amText() const = 0;
    virtual QString pmText() const = 0;
    /// A QTime format for a time of day without seconds ("h:mm AP", "HH:mm").
    virtual QString timeFormatWithoutSeconds() const = 0;
    /// Month 1..12 and weekday 1 Monday .. 7 Sunday (Qt's numbering).
    virtual QString monthName(int month, QLocale::FormatType type) const = 0;
    virtual QString dayName(int day, QLocale::FormatType type) const = 0;
    /// The time of day written in the locale's way, without seconds.
    virtual QString formatTimeWithoutSeconds(QTime time) const = 0;
    /// The time of day written in the locale's way with seconds ("5:45:09 PM", "17:45:09",
    /// "17.45.09"), as its long time format has them, without the time zone.
    virtual QString formatTimeWithSeconds(QTime time) const = 0;
};

/// The regional settings of a QLocale (QLocale::system() unless another is given).
class QtLocaleInfo : public LocaleInfo {
public:
    explicit QtLocaleInfo(QLocale locale = QLocale::system());
    Qt::DayOfWeek firstDayOfWeek() const override;
    bool uses24HourClock() const override;
    QString amText() const override;
    QString pmText() const override;
    QString timeFormatWithoutSeconds() const override;
    QString monthName(int month, QLocale::FormatType type) const override;
    QString dayName(int day, QLocale::FormatType type) const override;
    QString formatTimeWithoutSeconds(QTime time) const override;
    QString formatTimeWithSeconds(QTime time) const override;

private:
    QLocale locale_;
    QString secondsFormat_;
    /// The locale's facts do not change while it exists: its time format is worked out once,
    /// and the text of each minute of the day once it is first asked for (a list of thousands
    /// of dates would otherwise format the same few minutes again and again).
    QString timeFormat_;
    mutable std::mutex minuteTextsMutex_;
    mutable std::vector<QString> minuteTexts_;
};

/// The parts of a QTime format outside quoted literal text.
QString unquotedFormatParts(const QString& format);
/// The format with every seconds field ("s", "ss", "z", ...) and the separator before it removed.
QString withoutSeconds(const QString& format);
/// The format with its time-zone field ("t", in or out of parentheses) and the blank that sets
/// it apart removed.
QString withoutTimeZone(const QString& format);

}  // namespace os
