// Locale queries and time texts under three injected locales, and the lead-time unit words.

#include "core/ErrTrap.h"
#include "core/mDateTime.h"
#include "texts/mDateTimeUnits.h"
#include "runtime/os/LocaleInfo.h"
#include "runtime/os/Services.h"
#include "runtime/vb/VbError.h"
#include "texts/InterfaceTexts.h"
#include "texts/mLanguageEng.h"

#include <gtest/gtest.h>

namespace {

// Checks the locale queries, time texts and unit words of mDateTime. The locale tests install a
// QtLocaleInfo for a named locale as the service before they ask, so the expected answers do not
// depend on the machine's settings. The unit words come from the global interface texts instead,
// which lngEng has to load first.
struct LocaleCase {
    const char* locale;
    bool is24Hour;
    qint32 firstDay;  // 1 Sunday .. 7 Saturday
    const char* am;
    const char* evening;  // 21:07:59
    const char* dateOnly;
};

TEST(DateTimeLocale, QueriesAndTimeTextsFollowTheInjectedLocale) {
    // "AM" is expected for de_DE too, although its times are written with 24 hours.
    const LocaleCase cases[] = {
        {"en_US", false, 1, "AM", "9:07 PM", "12:00 AM"},
        {"de_DE", true, 2, "AM", "21:07", "00:00"},
        {"en_AE", false, 7, "AM", "9:07 PM", "12:00 AM"},
    };
    for (const LocaleCase& c : cases) {
        auto locale = std::make_shared<os::QtLocaleInfo>(QLocale(QString::fromLatin1(c.locale)));
        os::ScopedService<os::LocaleInfo, &os::Services::setLocale> installed(locale);
        EXPECT_EQ(mDateTime::Is24Hour(), c.is24Hour) << c.locale;
        EXPECT_EQ(mDateTime::GetFirstDayOfWeek(), c.firstDay) << c.locale;
        EXPECT_EQ(mDateTime::GetAM(), QString::fromLatin1(c.am)) << c.locale;
        // The date and the seconds are dropped without rounding: 21:07:59 gives 21:07 in de_DE and
        // 9:07 PM in en_US.
        EXPECT_EQ(mDateTime::FormatTime(QStringLiteral("2024-03-05 21:07:59")), QString::fromLatin1(c.evening))
            << c.locale;
        // A date without a time counts as midnight.
        EXPECT_EQ(mDateTime::FormatTime(QStringLiteral("2024-03-05")), QString::fromLatin1(c.dateOnly)) << c.locale;
    }
}

TEST(DateTimeLocale, EveryWeekStartMapsToItsCode) {
    const std::pair<const char*, qint32> cases[] = {{"en_US", 1}, {"fr_FR", 2}, {"ar_EG", 7}};
    for (const auto& [name, code] : cases) {
        os::ScopedService<os::LocaleInfo, &os::Services::setLocale> installed(
            std::make_shared<os::QtLocaleInfo>(QLocale(QString::fromLatin1(name))));
        EXPECT_EQ(mDateTime::GetFirstDayOfWeek(), code) << name;
    }
}

TEST(DateTimeLocale, TextThatIsNoTimeIsATypeMismatch) {
    ErrTrap::reset();
    try {
        mDateTime::FormatTime(QStringLiteral("not a time"));
        // Reached only if FormatTime returns; without it, a call that throws nothing would pass.
        FAIL() << "no error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), vb::err::kTypeMismatch);
    }
}

TEST(BeforeConvert, SingularOnlyForExactlyOneAndAlwaysLowerCase) {
    mLanguageEng::lngEng();
    // Only 1 takes the singular, so 0 and -1 are plural. Units run from 0 to 4; 5 and -1 give an
    // empty word, not an error.
    const struct {
        qint16 count;
        qint16 unit;
        const char* word;
    } cases[] = {
        {1, 0, "minute"}, {0, 0, "minutes"}, {5, 0, "minutes"}, {-1, 0, "minutes"},
        {1, 1, "hour"},   {2, 1, "hours"},   {1, 2, "day"},     {3, 2, "days"},
        {1, 3, "week"},   {4, 3, "weeks"},   {1, 4, "month"},   {6, 4, "months"},
        {1, 5, ""},       {1, -1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mDateTime::BeforeConvert(c.count, c.unit), QString::fromLatin1(c.word)) << c.count << " " << c.unit;
    // The word is read from the global text at the call and lowered there, so a changed text shows
    // at once.
    lggBeforeSummaryMonths = QStringLiteral("MONATE");
    EXPECT_EQ(mDateTime::BeforeConvert(2, 4), QStringLiteral("monate"));
}

}  // namespace
