// DateSerial/TimeSerial rollover, the calendar components, Weekday, the Double form and the
// storage text of dates.

#include "DateTestSupport.h"

#include "runtime/vb/StorageTextDate.h"


#include <functional>
#include <gtest/gtest.h>

using datetest::at;
using datetest::errorNumberOf;
using vb::VbDate;

namespace {

struct SerialCase {
    int year, month, day;
    int wantYear, wantMonth, wantDay;
};

TEST(DateSerialTest, RollsOverOutOfRangeMonthsAndDaysAndExpandsTwoDigitYears) {
    const SerialCase cases[] = {
        {2024, 13, 0, 2024, 12, 31},   // month 13, day 0: the day before 1 January 2025
        {2024, 2, 30, 2024, 3, 1},     // past the end of a leap February
        {2023, 2, 29, 2023, 3, 1},     // 29 February of a common year
        {1900, 2, 29, 1900, 3, 1},     // 1900 is no leap year
        {2000, 2, 29, 2000, 2, 29},    // 2000 is one
        {2024, 4, 31, 2024, 5, 1},     // 31 April runs on into May
        {2024, 0, 1, 2023, 12, 1},     // month 0 is December before
        {2024, -1, 1, 2023, 11, 1},
        {2024, 0, 0, 2023, 11, 30},
        {2024, 1, -30, 2023, 12, 1},   // negative days count back from day 0
        {2024, 25, 1, 2026, 1, 1},
        {2024, 1, 366, 2024, 12, 31},  // day of year 366
        {29, 1, 1, 2029, 1, 1},        // two-digit years: 0..29 are 2000..2029
        {0, 1, 1, 2000, 1, 1},
        {30, 1, 1, 1930, 1, 1},        // 30..99 are 1930..1999
        {99, 13, 1, 2000, 1, 1},       // the year is expanded before the month rolls over
        {100, 1, 1, 100, 1, 1},        // first and last date of the range
        {9999, 12, 31, 9999, 12, 31},
        {1899, 12, 30, 1899, 12, 30},  // the zero date
    };
    for (const SerialCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        const VbDate d = vb::DateSerial(c.year, c.month, c.day);
        EXPECT_EQ(vb::Year(d), c.wantYear);
        EXPECT_EQ(vb::Month(d), c.wantMonth);
        EXPECT_EQ(vb::Day(d), c.wantDay);
        EXPECT_EQ(d.secondOfDay(), 0);
    }
    EXPECT_TRUE(vb::DateSerial(1899, 12, 30).isZero());
}

TEST(DateSerialTest, RaisesInvalidProcedureCallOutsideYears100To9999) {
    EXPECT_EQ(errorNumberOf([] { vb::DateSerial(100, 1, 0); }), vb::err::kInvalidProcedureCall);
    EXPECT_EQ(errorNumberOf([] { vb::DateSerial(9999, 12, 32); }), vb::err::kInvalidProcedureCall);
    EXPECT_EQ(errorNumberOf([] { vb::DateSerial(10000, 1, 1); }), vb::err::kInvalidProcedureCall);
    EXPECT_EQ(errorNumberOf([] { vb::DateSerial(-1, 1, 1); }), vb::err::kInvalidProcedureCall);
    EXPECT_EQ(errorNumberOf([] { vb::DateTimeSerial(9999, 12, 31, 24, 0, 0); }),
              vb::err::kInvalidProcedureCall);
}

TEST(DateSerialTest, PartsOutsideTheIntegerRangeOverflowInsteadOfRollingOver) {
    // Each part is a 16-bit Integer: the last values inside still roll over, one beyond fails.
    EXPECT_EQ(vb::DateSerial(2000, 1, 32767), vb::DateAdd(vb::Interval::Day, 32766, vb::DateSerial(2000, 1, 1)));
    EXPECT_EQ(vb::DateSerial(4000, -32768, 1), vb::DateSerial(1269, 4, 1));
    EXPECT_EQ(vb::TimeSerial(0, 0, 32767), vb::TimeSerial(9, 6, 7));
    const std::function<void()> calls[] = {
        [] { vb::DateSerial(2000, 1, 32768); },
        [] { vb::DateSerial(2000, -32769, 1); },
        [] { vb::DateSerial(65536 + 2024, 1, 1); },
        [] { vb::TimeSerial(32768, 0, 0); },
        [] { vb::TimeSerial(0, 0, -40000); },
        [] { vb::DateTimeSerial(2024, 1, 1, 0, 100000, 0); },
    };
    for (const auto& call : calls) EXPECT_EQ(errorNumberOf(call), vb::err::kOverflow);
}

TEST(DateSerialTest, TimeSerialRollsOverIntoNeighbouringDays) {
    EXPECT_EQ(vb::TimeSerial(25, 0, 0), at(1899, 12, 31, 1, 0, 0));
    EXPECT_EQ(vb::TimeSerial(0, 90, 0), at(1899, 12, 30, 1, 30, 0));
    EXPECT_EQ(vb::TimeSerial(0, 0, 3661), at(1899, 12, 30, 1, 1, 1));
    EXPECT_EQ(vb::TimeSerial(0, -1, 0), at(1899, 12, 29, 23, 59, 0));
    EXPECT_EQ(vb::DateTimeSerial(2024, 12, 31, 23, 59, 60), at(2025, 1, 1));
    EXPECT_EQ(vb::DateTimeSerial(2024, 3, 1, 0, -1), at(2024, 2, 29, 23, 59));
}

TEST(DateSerialTest, ComponentsOfDateAndTime) {
    const VbDate d = at(2024, 2, 29, 13, 45, 7);
    EXPECT_EQ(vb::Year(d), 2024);
    EXPECT_EQ(vb::Month(d), 2);
    EXPECT_EQ(vb::Day(d), 29);
    EXPECT_EQ(vb::Hour(d), 13);
    EXPECT_EQ(vb::Minute(d), 45);
    EXPECT_EQ(vb::Second(d), 7);
    EXPECT_EQ(d.datePart(), at(2024, 2, 29));
    EXPECT_EQ(d.timePart(), vb::TimeSerial(13, 45, 7));
    EXPECT_EQ(d.toMinute(), at(2024, 2, 29, 13, 45));
    EXPECT_EQ(at(2024, 6, 1).withTimeOf(d), at(2024, 6, 1, 13, 45, 7));
    // Before the zero date the time of day still counts forward from midnight.
    const VbDate early = at(1850, 7, 4, 6, 30);
    EXPECT_EQ(vb::Hour(early), 6);
    EXPECT_EQ(vb::Minute(early), 30);
    EXPECT_EQ(vb::Day(early), 4);
}

TEST(DateSerialTest, DaysInMonthFollowsTheLeapYearRules) {
    const struct {
        int year, month, days;
    } cases[] = {{2024, 2, 29}, {2023, 2, 28}, {1900, 2, 28}, {2000, 2, 29}, {2100, 2, 28},
                 {2024, 1, 31}, {2024, 4, 30}, {2024, 12, 31}, {2024, 9, 30}};
    for (const auto& c : cases) EXPECT_EQ(vb::DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
    EXPECT_EQ(errorNumberOf([] { vb::DaysInMonth(2024, 13); }), vb::err::kInvalidProcedureCall);
}

TEST(WeekdayTest, CountsFromEveryFirstDayOfTheWeek) {
    // Saturday 15 June 2024: with Sunday first it is 7, with Saturday first it is 1.
    const VbDate saturday = at(2024, 6, 15, 18, 0);
    for (int first = vb::vbSunday; first <= vb::vbSaturday; ++first) {
        EXPECT_EQ(vb::Weekday(saturday, first), (7 - first) % 7 + 1) << "first day " << first;
        // Every day of a week has a different number, 1 on the first day itself.
        const VbDate firstDay = VbDate::fromSerialSeconds(
            saturday.datePart().serialSeconds() + (first - 7) * VbDate::kSecondsPerDay);
        EXPECT_EQ(vb::Weekday(firstDay, first), 1) << "first day " << first;
    }
    EXPECT_EQ(vb::Weekday(at(1899, 12, 30)), vb::vbSaturday);  // the zero date
    EXPECT_EQ(vb::Weekday(at(1900, 3, 1)), vb::vbThursday);
    EXPECT_EQ(vb::Weekday(at(2000, 2, 29)), vb::vbTuesday);
    EXPECT_EQ(vb::Weekday(at(100, 1, 1)), vb::vbFriday);
    EXPECT_EQ(vb::Weekday(at(9999, 12, 31)), vb::vbFriday);
    EXPECT_EQ(vb::Weekday(at(1850, 1, 1)), vb::vbTuesday);
    const int systemNumber = vb::Weekday(saturday, vb::vbUseSystemDayOfWeek);
    EXPECT_GE(systemNumber, 1);
    EXPECT_LE(systemNumber, 7);
    EXPECT_EQ(errorNumberOf([&] { vb::Weekday(saturday, 8); }), vb::err::kInvalidProcedureCall);
    EXPECT_EQ(errorNumberOf([&] { vb::Weekday(saturday, -1); }), vb::err::kInvalidProcedureCall);
}

TEST(DateValueFormsTest, DoubleFormMatchesTheLanguage) {
    const struct {
        double days;
        VbDate date;
    } cases[] = {
        {0.0, VbDate()},
        {0.75, vb::TimeSerial(18, 0, 0)},
        {2.0, at(1900, 1, 1)},
        {36526.5, at(2000, 1, 1, 12, 0)},
        {-1.25, at(1899, 12, 29, 6, 0)},  // days count back, the fraction forward
        {-2.5, at(1899, 12, 28, 12, 0)},
        {45474.0 + 1.0 / 86400.0, at(2024, 7, 1, 0, 0, 1)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VbDate::fromOADate(c.days), c.date) << c.days;
        EXPECT_NEAR(c.date.toOADate(), c.days, 1e-9) << c.days;
    }
    EXPECT_EQ(VbDate::fromOADate(1.0 - 0.1 / 86400.0), at(1899, 12, 31));  // rounds to the second
}

TEST(DateValueFormsTest, StorageTextRoundTripsAndRejectsMalformedText) {
    const VbDate d = at(2024, 2, 29, 7, 5, 9);
    EXPECT_EQ(d.toStorageText(), QStringLiteral("2024-02-29 07:05:09"));
    EXPECT_EQ(VbDate().toStorageText(), QStringLiteral("1899-12-30 00:00:00"));
    EXPECT_EQ(at(100, 1, 1).toStorageText(), QStringLiteral("0100-01-01 00:00:00"));
    EXPECT_EQ(VbDate::fromStorageText(d.toStorageText()), d);
    EXPECT_EQ(VbDate::fromStorageText(u"2024-02-29"), at(2024, 2, 29));
    EXPECT_EQ(VbDate::fromStorageText(u"2024-02-29T07:05"), at(2024, 2, 29, 7, 5));
    EXPECT_EQ(VbDate::fromStorageText(u"2024-02-29T07:05:09"), d);
    const char16_t* bad[] = {u"",           u"2024-2-29",           u"2023-02-29",
                             u"2024-13-01", u"2024-02-29 24:00:00", u"2024-02-29 07:60",
                             u"2024/02/29", u"2024-02-29 07:05:09x", u"abcd-ef-gh",
                             u"2024-02-29 7:05:09"};
    for (const char16_t* text : bad)
        EXPECT_FALSE(VbDate::fromStorageText(QStringView(text)).has_value()) << QString::fromUtf16(text).toStdString();
}

// A stored date's bytes read as Latin-1 give what the string gives, also where the text before
// was of the same day (whose reckoning is kept) and its own time or date is wrong.
TEST(DateValueFormsTest, StorageTextFromBytesReadsAsTheString) {
    const char* const texts[] = {
        "2024-02-29 07:05:09", "2024-02-29 23:59:59", "2024-02-29", "2024-02-29T07:05", "2024-02-29 24:00:00",
        "2024-02-29 07:60",    "2024-02-29 07:05:09x", "2024-02-29 7:05:09", "2024-02-29x07:05:09", "2024-02-2",
        "2023-02-29 07:05:09", "2023-02-28 07:05:09", "0099-12-31 00:00:00", "9999-12-31 23:59:59", "2024/02/29",
        "",                    "2024-02-29 07:05:0\xe9",
    };
    for (const char* before : {"2024-02-29 00:00:00", "2023-02-28 12:00:00", "abc"}) {
        for (const char* text : texts) {
            vb::StorageTextDate(QLatin1StringView(before));
            const QLatin1StringView bytes(text);
            EXPECT_EQ(vb::StorageTextDate(bytes), VbDate::fromStorageText(QString(bytes))) << text << " after " << before;
        }
    }
}

}  // namespace
