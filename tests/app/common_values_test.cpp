/*
 * Checks the date texts, the Null helpers and the month-end functions of mCommon. The date texts
 * take their clock format from the locale service, which each of those tests replaces for its own
 * duration, so the machine's settings play no part. The month-end functions are checked twice,
 * against named dates and against vb::DaysInMonth over whole ranges. Tests that provoke a run-time
 * error call ErrTrap::reset() before and after it, so that nothing is carried from one test to the
 * next.
 */
#include "core/ErrTrap.h"
#include "app/mCommon.h"
#include "runtime/vb/VbError.h"
#include "runtime/os/LocaleInfo.h"
#include "runtime/os/Services.h"

#include <gtest/gtest.h>

namespace {

using vb::DateSerial;
using vb::DateTimeSerial;
using vb::Variant;
using vb::VbDate;

using LocaleScope = os::ScopedService<os::LocaleInfo, &os::Services::setLocale>;

// Wraps a fixed QLocale in the service interface, in the shared pointer that LocaleScope installs.
std::shared_ptr<os::LocaleInfo> localeOf(const QLocale& locale) {
    return std::make_shared<os::QtLocaleInfo>(locale);
}

const QLocale kEnglishUS(QLocale::English, QLocale::UnitedStates);
// Differs from the US locale in its 24-hour clock, which is what the evening cases need.
const QLocale kEnglishUK(QLocale::English, QLocale::UnitedKingdom);

struct DateTextCase {
    // Also becomes part of the test's name, so it must be unique and made only of letters, digits
    // and underscores.
    const char* name;
    QLocale locale;
    VbDate date;
    qint16 type;
    const char* expected;
};

// googletest finds this function through the namespace of DateTextCase, so the two must stay
// together. Without it a failure would print the raw bytes of the struct.
void PrintTo(const DateTextCase& c, std::ostream* out) { *out << c.name; }

class ReportDateTimeFormatTest : public testing::TestWithParam<DateTextCase> {};

TEST_P(ReportDateTimeFormatTest, WritesWeekdayDateAndTimeByType) {
    const DateTextCase& c = GetParam();
    LocaleScope locale(localeOf(c.locale));
    EXPECT_EQ(mCommon::ReportDateTimeFormat(c.date, c.type), QString::fromUtf8(c.expected));
}

// With 59 seconds, rounding to the minute would give 9:06 instead of the expected 9:05.
const VbDate kMay14Morning = DateTimeSerial(2007, 5, 14, 9, 5, 59);
// The day has one digit, which shows the padding to 03, and the hour 21 reads 9 PM or 21 depending
// on the locale's clock.
const VbDate kJan3Evening = DateTimeSerial(2010, 1, 3, 21, 7, 59);

// The types -1 and 0 give date and time, 1 and 7 the date alone, and -2 and -300 an empty text. A
// date without a time counts as midnight and still shows 00:00 in the full form.
INSTANTIATE_TEST_SUITE_P(
    Types, ReportDateTimeFormatTest,
    testing::Values(
        // The seconds never appear and are cut, not rounded: 9:05:59 shows 9:05.
        DateTextCase{"minus1_full", kEnglishUS, kMay14Morning, -1, "Mon, 14-May-07, 9:05 AM"},
        DateTextCase{"zero_full", kEnglishUS, kMay14Morning, 0, "Mon, 14-May-07, 9:05 AM"},
        DateTextCase{"one_dateOnly", kEnglishUS, kMay14Morning, 1, "Mon, 14-May-07"},
        DateTextCase{"seven_dateOnly", kEnglishUS, kMay14Morning, 7, "Mon, 14-May-07"},
        DateTextCase{"minus2_empty", kEnglishUS, kMay14Morning, -2, ""},
        DateTextCase{"minus300_empty", kEnglishUS, kMay14Morning, -300, ""},
        // A one-digit day keeps two digits; the year is its last two digits.
        DateTextCase{"evening12h", kEnglishUS, kJan3Evening, 0, "Sun, 03-Jan-10, 9:07 PM"},
        DateTextCase{"evening24h", kEnglishUK, kJan3Evening, 0, "Sun, 03-Jan-10, 21:07"},
        DateTextCase{"midnightOfDateOnly", kEnglishUK, DateSerial(2000, 12, 31), 0,
                     "Sun, 31-Dec-00, 00:00"}),
    [](const testing::TestParamInfo<DateTextCase>& info) { return std::string(info.param.name); });

// The text names the same moment as kMay14Morning, so it must lead to the same words as the date
// value does.
TEST(ReportDateTimeFormatText, ReadsTheStoredTextForm) {
    LocaleScope locale(localeOf(kEnglishUS));
    EXPECT_EQ(mCommon::ReportDateTimeFormat(QStringLiteral("2007-05-14 09:05:59"), 0),
              QStringLiteral("Mon, 14-May-07, 9:05 AM"));
    EXPECT_EQ(mCommon::ReportDateTimeFormat(QStringLiteral("2007-05-14 09:05:59"), 1),
              QStringLiteral("Mon, 14-May-07"));
}

TEST(ClockText, TheTimeWithSecondsIsWrittenTheLocalesOwnWay) {
    // 24-hour locales keep 24 hours, "H.mm" locales their dots, and no time zone shows.
    const struct {
        const char* locale;
        const char* time;
    } cases[] = {
        {"en_US", "9:07:59 PM"}, {"en_GB", "21:07:59"}, {"de_DE", "21:07:59"},
        {"fi_FI", "21.07.59"},   {"da_DK", "21.07.59"}, {"zh_CN", "21:07:59"},
    };
    for (const auto& c : cases) {
        // Made anew in each round, so one locale is taken out again before the next is installed.
        LocaleScope locale(localeOf(QLocale(QString::fromLatin1(c.locale))));
        // The date part comes from ReportDateTimeFormat itself, so the table pins only the time.
        // For en_US the whole text is "Sun, 03-Jan-10, 9:07:59 PM".
        EXPECT_EQ(mCommon::ClockText(kJan3Evening),
                  mCommon::ReportDateTimeFormat(kJan3Evening, 1) + QStringLiteral(", ") + QString::fromUtf8(c.time))
            << c.locale;
    }
}

// The error has to carry both the procedure's name and the offending text. FAIL() returns from the
// test instead of throwing, so the catch block cannot swallow it.
TEST(ReportDateTimeFormatText, TextThatIsNoDateFailsAndNamesTheProcedure) {
    ErrTrap::reset();
    try {
        mCommon::ReportDateTimeFormat(QStringLiteral("no date at all"), 0);
        FAIL() << "expected a run-time error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), vb::err::kTypeMismatch);
        EXPECT_TRUE(e.description().contains(QStringLiteral("mCommon.ReportDateTimeFormat"))) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(QStringLiteral("no date at all"))) << e.description().toStdString();
    }
    ErrTrap::reset();
}

// A null QString and an empty one are treated alike, while blanks count as content and are not
// trimmed.
TEST(EmptyToNull, OnlyTheEmptyTextBecomesNull) {
    EXPECT_TRUE(mCommon::EmptyToNull(QString()).isNull());
    EXPECT_TRUE(mCommon::EmptyToNull(QStringLiteral("")).isNull());
    for (const QString& kept : {QStringLiteral(" "), QStringLiteral("  "), QStringLiteral("a")}) {
        const Variant v = mCommon::EmptyToNull(kept);
        // An ASSERT, because the next line dereferences stringIf() and needs a string to be there.
        ASSERT_EQ(v.type(), Variant::Type::String) << kept.toStdString();
        EXPECT_EQ(*v.stringIf(), kept);
    }
}

TEST(Nz, ReplacesNullOnly) {
    // A Long, so that the type of the result shows the replacement itself came back and not some
    // converted value.
    const Variant zero(qint32{0});
    EXPECT_EQ(mCommon::Nz(Variant::Null(), zero).type(), Variant::Type::Long);
    EXPECT_EQ(mCommon::Nz(Variant::Null(), zero).toLong(), 0);
    EXPECT_EQ(mCommon::Nz(Variant(qint32{5}), zero).toLong(), 5);
    // Empty and the empty text are values, not Null: they come back unchanged.
    EXPECT_TRUE(mCommon::Nz(Variant(), zero).isEmpty());
    const Variant emptyText = mCommon::Nz(Variant(QString()), zero);
    ASSERT_EQ(emptyText.type(), Variant::Type::String);
    EXPECT_TRUE(emptyText.stringIf()->isEmpty());
    EXPECT_TRUE(mCommon::Nz(Variant::Null(), Variant::Null()).isNull());
}

struct MonthDayCase {
    qint32 y, m, d;
    VbDate expected;
};

// A day past the month's end is drawn back to its last day: 31 February 2023 becomes the 28th.
// 1900 divides by 100 but not by 400 and has no 29 February, while 2000 has one.
TEST(Month29_30_31, ShortMonthsGiveTheirLastDay) {
    const MonthDayCase cases[] = {
        {2023, 2, 31, DateSerial(2023, 2, 28)}, {2024, 2, 31, DateSerial(2024, 2, 29)},
        {2024, 2, 30, DateSerial(2024, 2, 29)}, {2023, 2, 29, DateSerial(2023, 2, 28)},
        {2024, 2, 29, DateSerial(2024, 2, 29)}, {2024, 4, 31, DateSerial(2024, 4, 30)},
        {2024, 1, 31, DateSerial(2024, 1, 31)}, {1900, 2, 29, DateSerial(1900, 2, 28)},
        {2000, 2, 30, DateSerial(2000, 2, 29)}, {9999, 12, 31, DateSerial(9999, 12, 31)},
        {100, 1, 1, DateSerial(100, 1, 1)},
    };
    for (const MonthDayCase& c : cases) {
        EXPECT_EQ(mCommon::Month29_30_31(c.y, c.m, c.d), c.expected) << c.y << "-" << c.m << "-" << c.d;
    }
}

TEST(Month29_30_31, AgreesWithTheMonthLengthEverywhere) {
    // Covers common years, an ordinary leap year, and the century years 2000, a leap year, and
    // 2100, which is none.
    for (int year : {1999, 2000, 2023, 2024, 2100}) {
        for (int month = 1; month <= 12; ++month) {
            const int lastDay = vb::DaysInMonth(year, month);
            for (int day = 1; day <= 31; ++day) {
                const VbDate result = mCommon::Month29_30_31(year, month, day);
                EXPECT_EQ(result, DateSerial(year, month, std::min(day, lastDay)))
                    << year << "-" << month << "-" << day;
                // The result is a pure date; a time part would break comparisons with other whole
                // days.
                EXPECT_EQ(result.secondOfDay(), 0);
            }
        }
    }
}

// VB's DateSerial reads the year 50 as 1950, so the year that comes back is not the one asked for.
// 40000 and 70000 lie above 32767, the upper limit of a VB Integer.
TEST(Month29_30_31, ImpossibleArgumentsFail) {
    struct Bad {
        qint32 y, m, d;
    };
    // Month 13, day 0 and a two-digit year never match; out-of-range parts overflow.
    for (const Bad& c : {Bad{2024, 13, 1}, Bad{2024, 0, 15}, Bad{2024, 5, 0}, Bad{2024, 5, -3},
                         Bad{50, 5, 10}, Bad{2024, 5, 40000}, Bad{70000, 1, 1}}) {
        ErrTrap::reset();
        EXPECT_THROW(mCommon::Month29_30_31(c.y, c.m, c.d), vb::VbError) << c.y << "-" << c.m << "-" << c.d;
    }
    ErrTrap::reset();
}

// The table of impossible arguments accepts any VbError; this test pins the number a caller sees
// for day 0.
TEST(Month29_30_31, ADayThatNeverMatchesEndsInOverflow) {
    ErrTrap::reset();
    try {
        mCommon::Month29_30_31(2024, 5, 0);
        FAIL() << "expected a run-time error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), vb::err::kOverflow);
    }
    ErrTrap::reset();
}

// The time of day must not count: one second before midnight on 30 April is still the last day,
// and the same time on the 29th must not be rounded up into it.
TEST(IsLastDayOfMonth, NamedDays) {
    struct Case {
        VbDate date;
        bool expected;
    };
    const Case cases[] = {
        {DateSerial(2023, 2, 28), true},  {DateSerial(2024, 2, 29), true},
        {DateSerial(2024, 4, 30), true},  {DateSerial(2024, 12, 31), true},
        {DateSerial(2024, 2, 28), false}, {DateSerial(2024, 6, 15), false},
        {DateSerial(2024, 1, 1), false},  {DateTimeSerial(2024, 4, 30, 23, 59, 59), true},
        {DateTimeSerial(2024, 4, 29, 23, 59, 59), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mCommon::IsLastDayOfMonth(c.date), c.expected) << c.date.toStorageText().toStdString();
    }
}

// The end is exclusive, so the loop covers 2023 to 2026, 1461 days with one 29 February.
TEST(IsLastDayOfMonth, AgreesWithTheMonthLengthOverFourYears) {
    const qint64 first = DateSerial(2023, 1, 1).serialDay();
    const qint64 end = DateSerial(2027, 1, 1).serialDay();
    for (qint64 serialDay = first; serialDay < end; ++serialDay) {
        // The time is 13:30, or 48600 seconds into the day. Being past noon, it would land on the
        // next day if the serial value were rounded instead of cut.
        const VbDate afternoon =
            VbDate::fromSerialSeconds(serialDay * VbDate::kSecondsPerDay + 13 * 3600 + 30 * 60);
        const bool last = vb::Day(afternoon) == vb::DaysInMonth(vb::Year(afternoon), vb::Month(afternoon));
        // An ASSERT, so that a fault stops at the first wrong date instead of reporting a long run
        // of them.
        ASSERT_EQ(mCommon::IsLastDayOfMonth(afternoon), last) << afternoon.toStorageText().toStdString();
    }
}

}  // namespace
