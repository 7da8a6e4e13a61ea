// The scheduler's calendar rules: the Nth or last weekday of a month and the start of the
// week, counted from the user's first day of the week, and the calendar arithmetic that the
// due checks rely on (month-end clamping, differences by boundaries crossed).

#include "core/ErrTrap.h"
#include "core/ProgramState.h"
#include "runtime/vb/Variant.h"
#include "runtime/vb/VbDate.h"
#include "runtime/vb/VbError.h"
#include "scheduler/mCheckTasksCalendar.h"

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace vb {
// Failures show dates as text (internal linkage: other test files may print dates their way).
[[maybe_unused]] static void PrintTo(VbDate d, std::ostream* os) { *os << d.toStorageText().toStdString(); }
}  // namespace vb

namespace {

using mCheckTasks::FirstMonday;
using mCheckTasks::StartOfWeek;
using vb::VbDate;

VbDate at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return vb::DateTimeSerial(y, mo, d, h, mi, s); }

/// Restores the program-wide first day of the week after a test changes it.
class FirstDayOfWeekGuard {
public:
    explicit FirstDayOfWeekGuard(int day) : saved_(gFirstDayOfWeek) { gFirstDayOfWeek = day; }
    ~FirstDayOfWeekGuard() { gFirstDayOfWeek = saved_; }
    FirstDayOfWeekGuard(const FirstDayOfWeekGuard&) = delete;
    FirstDayOfWeekGuard& operator=(const FirstDayOfWeekGuard&) = delete;

private:
    int saved_;
};

struct NthWeekdayCase {
    VbDate month;
    qint16 weekdayNumber;
    qint16 occurrence;
    int firstDayOfWeek;
    VbDate want;
};

TEST(CalendarRulesTest, NthAndLastWeekdayOfTheMonth) {
    const NthWeekdayCase cases[] = {
        // June 2024 starts on a Saturday; weeks from Monday: Monday is 1, Sunday 7.
        {at(2024, 6, 1), 1, 0, vb::vbMonday, at(2024, 6, 3)},
        {at(2024, 6, 1), 1, 3, vb::vbMonday, at(2024, 6, 24)},
        {at(2024, 6, 1), 1, 4, vb::vbMonday, at(2024, 6, 24)},  // 1 July is in the next month
        {at(2024, 6, 1), 7, 4, vb::vbMonday, at(2024, 6, 30)},  // the fifth Sunday
        {at(2024, 6, 1), 6, 0, vb::vbMonday, at(2024, 6, 1)},   // the 1st itself, a Saturday
        {at(2024, 6, 1), 6, 4, vb::vbMonday, at(2024, 6, 29)},
        // Weeks from Sunday: the same stored number 1 now means Sunday.
        {at(2024, 6, 1), 1, 0, vb::vbSunday, at(2024, 6, 2)},
        {at(2024, 6, 1), 2, 0, vb::vbSunday, at(2024, 6, 3)},
        {at(2024, 6, 1), 1, 4, vb::vbSunday, at(2024, 6, 30)},
        // February 2021: 28 days, the 1st a Monday.
        {at(2021, 2, 1), 1, 0, vb::vbMonday, at(2021, 2, 1)},
        {at(2021, 2, 1), 1, 3, vb::vbMonday, at(2021, 2, 22)},
        {at(2021, 2, 1), 1, 4, vb::vbMonday, at(2021, 2, 22)},
        // February of a leap year with five Thursdays.
        {at(2024, 2, 10), 4, 4, vb::vbMonday, at(2024, 2, 29)},
        // Only the year and month of the moment count.
        {at(2024, 6, 15, 23, 59, 59), 1, 0, vb::vbMonday, at(2024, 6, 3)},
        {at(2024, 6, 30, 12, 0), 7, 4, vb::vbMonday, at(2024, 6, 30)},
        {at(2024, 12, 31, 18, 0), 4, 4, vb::vbSaturday, at(2024, 12, 31)},  // Tuesday is 4 from Saturday
        // No such weekday or occurrence: the zero date.
        {at(2024, 6, 1), 0, 0, vb::vbMonday, VbDate()},
        {at(2024, 6, 1), 8, 0, vb::vbMonday, VbDate()},
        {at(2024, 6, 1), 1, 5, vb::vbMonday, VbDate()},
        {at(2024, 6, 1), 1, -1, vb::vbMonday, VbDate()},
    };
    for (const NthWeekdayCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.month.toStorageText().toStdString() << " weekday " << c.weekdayNumber
                                        << " occurrence " << c.occurrence << " first day " << c.firstDayOfWeek);
        EXPECT_EQ(FirstMonday(c.month, c.weekdayNumber, c.occurrence, c.firstDayOfWeek), c.want);
    }
}

TEST(CalendarRulesTest, NthWeekdayAgreesWithADayByDayWalkOfEveryMonth) {
    for (int year = 2020; year <= 2030; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const VbDate first = at(year, month, 1);
            const int days = vb::DaysInMonth(year, month);
            for (int firstDay = vb::vbSunday; firstDay <= vb::vbSaturday; ++firstDay) {
                for (qint16 weekday = 1; weekday <= 7; ++weekday) {
                    std::vector<VbDate> matches;
                    for (int day = 1; day <= days; ++day) {
                        const VbDate d = at(year, month, day);
                        if (vb::Weekday(d, firstDay) == weekday) matches.push_back(d);
                    }
                    for (qint16 occurrence = 0; occurrence <= 4; ++occurrence) {
                        const VbDate want = occurrence == 4 ? matches.back() : matches[size_t(occurrence)];
                        ASSERT_EQ(FirstMonday(first, weekday, occurrence, firstDay), want)
                            << year << "-" << month << " weekday " << weekday << " occurrence " << occurrence
                            << " first day " << firstDay;
                    }
                }
            }
        }
    }
}

TEST(CalendarRulesTest, StartOfWeekKeepsTheTimeOfDay) {
    const struct {
        VbDate date;
        int firstDayOfWeek;
        VbDate want;
    } cases[] = {
        {at(2024, 6, 15), vb::vbMonday, at(2024, 6, 10)},  // Saturday
        {at(2024, 6, 15), vb::vbSunday, at(2024, 6, 9)},
        {at(2024, 6, 16), vb::vbMonday, at(2024, 6, 10)},  // Sunday
        {at(2024, 6, 16), vb::vbSunday, at(2024, 6, 16)},  // already the first day
        {at(2024, 6, 16, 17, 45, 5), vb::vbSunday, at(2024, 6, 16, 17, 45, 5)},
        {at(2024, 6, 15, 8, 30), vb::vbMonday, at(2024, 6, 10, 8, 30)},
        {at(2024, 6, 15), vb::vbSaturday, at(2024, 6, 15)},
        {at(2025, 1, 2), vb::vbMonday, at(2024, 12, 30)},  // across the year end
        {at(2024, 3, 2), vb::vbWednesday, at(2024, 2, 28)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StartOfWeek(c.date, c.firstDayOfWeek), c.want)
            << c.date.toStorageText().toStdString() << " first day " << c.firstDayOfWeek;
    }
}

TEST(CalendarRulesTest, TheProgramsFirstDayOfWeekIsTheDefault) {
    {
        const FirstDayOfWeekGuard monday(vb::vbMonday);
        EXPECT_EQ(FirstMonday(at(2024, 6, 1), 1, 0), at(2024, 6, 3));
        EXPECT_EQ(StartOfWeek(at(2024, 6, 16)), at(2024, 6, 10));
    }
    {
        const FirstDayOfWeekGuard sunday(vb::vbSunday);
        EXPECT_EQ(FirstMonday(at(2024, 6, 1), 1, 0), at(2024, 6, 2));
        EXPECT_EQ(StartOfWeek(at(2024, 6, 16)), at(2024, 6, 16));
    }
}

TEST(CalendarRulesTest, FailuresPassToTheCallerWithTheProcedureName) {
    ErrTrap::reset();
    // 1 January 100 is a Friday, the first day the calendar has: its week starts before it.
    try {
        StartOfWeek(at(100, 1, 1), vb::vbSunday);
        FAIL() << "no error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), vb::err::kInvalidProcedureCall);
    }
    EXPECT_TRUE(ErrTrap::GetErrorText().contains(QStringLiteral("mCheckTasks.StartOfWeek")))
        << ErrTrap::GetErrorText().toStdString();
    ErrTrap::reset();
}

TEST(CalendarArithmeticTest, WorkedExamplesOfTheDueChecks) {
    // Month steps clamp to the month's end; the time of day stays.
    EXPECT_EQ(vb::DateAdd(u"m", -1, at(2024, 3, 31, 10, 0)), at(2024, 2, 29, 10, 0));
    EXPECT_EQ(vb::DateAdd(u"m", -1, at(2023, 3, 31)), at(2023, 2, 28));
    EXPECT_EQ(vb::DateAdd(u"m", 1, at(2024, 1, 30)), at(2024, 2, 29));
    EXPECT_EQ(vb::DateAdd(u"m", 1, at(2023, 1, 30)), at(2023, 2, 28));
    // A day past the month's end runs on into the next month.
    EXPECT_EQ(vb::DateSerial(2024, 4, 31), at(2024, 5, 1));
    // Differences count boundaries crossed.
    EXPECT_EQ(vb::DateDiff(u"h", at(2024, 6, 1, 23, 0), at(2024, 6, 2, 1, 0)), 2);
    EXPECT_EQ(vb::DateDiff(u"h", at(2024, 6, 1, 10, 50), at(2024, 6, 1, 11, 10)), 1);
    EXPECT_EQ(vb::DateDiff(u"m", at(2024, 1, 31), at(2024, 2, 1)), 1);
    EXPECT_EQ(vb::DateDiff(u"yyyy", at(2024, 12, 31, 23, 59), at(2025, 1, 1)), 1);
    EXPECT_EQ(vb::DateDiff(u"d", at(2024, 6, 1, 23, 59), at(2024, 6, 2)), 1);
    // Weeks: the first days of the week after a, up to and including b.
    for (int firstDay = vb::vbSunday; firstDay <= vb::vbSaturday; ++firstDay) {
        const VbDate a = at(2024, 6, 15, 12, 0);
        qint64 counted = 0;
        for (int day = 1; day <= 40; ++day) {
            const VbDate b = vb::DateAdd(vb::Interval::Day, day, a);
            if (vb::Weekday(b, firstDay) == 1) ++counted;
            ASSERT_EQ(vb::DateDiff(vb::Interval::Week, a, b, firstDay), counted) << day << " first day " << firstDay;
        }
    }
    // A Null field does not become a date.
    try {
        vb::Variant::Null().toDate();
        FAIL() << "no error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), vb::err::kInvalidUseOfNull);
    }
}

}  // namespace
