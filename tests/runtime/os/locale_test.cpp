// Regional settings read from a QLocale: three locales that differ in the first day of the
// week and the clock.

#include "runtime/os/LocaleInfo.h"

#include <gtest/gtest.h>

namespace {

// One locale with the values QtLocaleInfo has to give for it; the name is also what a failed check
// prints.
struct LocaleCase {
    const char* name;
    Qt::DayOfWeek firstDay;
    bool is24Hour;
    const char* evening;  // 21:07:59 without seconds
    const char* morning;  // 09:05:00
};

// The first day and the clock vary independently: en_US and en_AE share the 12-hour clock but
// start the week on different days, so neither value can be derived from the other.
const LocaleCase kLocales[] = {
    {"en_US", Qt::Sunday, false, "9:07 PM", "9:05 AM"},
    {"de_DE", Qt::Monday, true, "21:07", "09:05"},
    {"en_AE", Qt::Saturday, false, "9:07 PM", "9:05 AM"},
};

TEST(QtLocaleInfo, WeekClockAndTimeTextsFollowTheLocale) {
    for (const LocaleCase& c : kLocales) {
        const os::QtLocaleInfo locale{QLocale(QString::fromLatin1(c.name))};
        EXPECT_EQ(locale.firstDayOfWeek(), c.firstDay) << c.name;
        EXPECT_EQ(locale.uses24HourClock(), c.is24Hour) << c.name;
        // The 59 seconds are cut and not rounded: 21:07:59 has to read 21:07, not 21:08.
        EXPECT_EQ(locale.formatTimeWithoutSeconds(QTime(21, 7, 59)), QString::fromUtf8(c.evening)) << c.name;
        EXPECT_EQ(locale.formatTimeWithoutSeconds(QTime(9, 5, 0)), QString::fromUtf8(c.morning)) << c.name;
        // A plain search for the letter, which would also hit an "s" inside quoted text; a locale
        // added to the table with such a format needs another check.
        EXPECT_FALSE(locale.timeFormatWithoutSeconds().contains(QLatin1Char('s'))) << c.name;
    }
}

TEST(QtLocaleInfo, DesignatorsAndNames) {
    const os::QtLocaleInfo us{QLocale(QStringLiteral("en_US"))};
    EXPECT_EQ(us.amText(), QStringLiteral("AM"));
    EXPECT_EQ(us.pmText(), QStringLiteral("PM"));
    // Months count from 1, and days count from Monday as 1, as in Qt::DayOfWeek.
    EXPECT_EQ(us.monthName(5, QLocale::ShortFormat), QStringLiteral("May"));
    EXPECT_EQ(us.dayName(1, QLocale::ShortFormat), QStringLiteral("Mon"));
    const os::QtLocaleInfo german{QLocale(QStringLiteral("de_DE"))};
    EXPECT_EQ(german.monthName(3, QLocale::LongFormat), QStringLiteral("März"));
}

TEST(TimeFormats, SecondsAndTheirSeparatorAreRemoved) {
    // The separator before the seconds goes with them, and so does a fraction after a point or a
    // comma: "H:mm:ss.zzz" becomes "H:mm". Where the seconds come first, the blank after them goes
    // instead. A format without seconds stays unchanged.
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        {"h:mm:ss AP", "h:mm AP"},
        {"HH:mm:ss", "HH:mm"},
        {"HH.mm.ss", "HH.mm"},
        {"H:mm:ss.zzz", "H:mm"},
        {"h:mm AP", "h:mm AP"},
        {"HH:mm:s", "HH:mm"},
        {"HH:mm:ss,zz", "HH:mm"},
        {"HH:mm :ss AP", "HH:mm AP"},
        {"HH:mm:ss.", "HH:mm."},  // a point without the fraction's digits stays
        {"HH:mm:sss", "HH:mm"},
        {"ss HH:mm", "HH:mm"},
    };
    // Latin-1 is enough here, as the formats in this table are plain ASCII.
    for (const auto& c : cases)
        EXPECT_EQ(os::withoutSeconds(QString::fromLatin1(c.format)), QString::fromLatin1(c.expected))
            << c.format;
    // The quoted text goes together with its quotes, while the blanks on both sides stay, hence
    // two blanks in the result. What is left holds format letters and separators, so a letter in a
    // quoted word cannot be mistaken for a field.
    EXPECT_EQ(os::unquotedFormatParts(QStringLiteral("HH 'Uhr' mm")), QStringLiteral("HH  mm"));
}

TEST(TimeFormats, TheTimeZoneAndItsBlankAreRemoved) {
    // The zone may stand at either end or in the middle, be one "t" or several, and sit in
    // brackets, which go with it. Quoted text and the point after it stay, as in "H:mm:ss 'ч'.".
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        {"h:mm:ss AP t", "h:mm:ss AP"},
        {"t HH:mm:ss", "HH:mm:ss"},
        {"H:mm:ss (t)", "H:mm:ss"},
        {"H:mm:ss 'ч'. t", "H:mm:ss 'ч'."},
        {"HH:mm:ss tttt", "HH:mm:ss"},
        {"HH 'at' mm", "HH 'at' mm"},  // a quoted t is a letter
        {"HH:mm:ss", "HH:mm:ss"},
        {"HH:mm \t t\tAP", "HH:mm AP"},  // the blanks around the zone become one
        {"HH:mm\tAP", "HH:mm\tAP"},      // a single blank stays as it is
    };
    // Read as UTF-8 because of the Cyrillic letter in one of the formats.
    for (const auto& c : cases)
        EXPECT_EQ(os::withoutTimeZone(QString::fromUtf8(c.format)), QString::fromUtf8(c.expected)) << c.format;
}

TEST(QtLocaleInfo, TimesWithSecondsFollowTheLocalesLongFormat) {
    // The locales differ in more than the clock: Finnish separates with points, and Korean puts
    // the day half first and writes units after the numbers. The expected texts keep the seconds
    // and show no time zone.
    const struct {
        const char* locale;
        const char* expected;  // 17:45:09
    } cases[] = {
        {"en_US", "5:45:09 PM"}, {"de_DE", "17:45:09"}, {"fi_FI", "17.45.09"}, {"ko_KR", "오후 5시 45분 9초"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(os::QtLocaleInfo{QLocale(QString::fromLatin1(c.locale))}.formatTimeWithSeconds(QTime(17, 45, 9)),
                  QString::fromUtf8(c.expected))
            << c.locale;
}

}  // namespace
