// The lead-time arithmetic, the shift of the check minute, and the rule that maps a check day
// to the event days it reminds for when the lead time is counted in months.

#include "tests/scheduler/support/TaskDatabase.h"

#include "scheduler/mCheckTasksDue.h"

#include "core/ProgramState.h"
#include "runtime/vb/VbError.h"

#include <gtest/gtest.h>

#include <QMap>

namespace {

using schedtest::at;
using vb::VbDate;

// The sign gives the direction, 1 forward and -1 back, and value the number of units. The cases
// below show the units: 0 minutes, 1 hours, 2 days, 3 weeks, 4 months.
struct DateAddCase {
    qint16 unit, value, sign;
    VbDate from, expected;
};

// Month steps are cut to the last day of a shorter month: 31 March back one month is 28 February
// in 2025 and 29 February in 2024. Minutes and hours carry over midnight and the year's end, so
// 00:30 less 59 minutes is 23:31 the day before.
TEST(MyDateAdd, MovesByTheLeadTimeUnits) {
    const DateAddCase cases[] = {
        {4, 1, -1, at(2025, 3, 31, 10, 0), at(2025, 2, 28, 10, 0)},
        {4, 1, -1, at(2024, 3, 31, 10, 0), at(2024, 2, 29, 10, 0)},
        {4, 1, 1, at(2025, 1, 30, 8, 15), at(2025, 2, 28, 8, 15)},
        {3, 2, 1, at(2024, 5, 6, 9, 0), at(2024, 5, 20, 9, 0)},
        {0, 59, -1, at(2024, 5, 1, 0, 30), at(2024, 4, 30, 23, 31)},
        {1, 3, 1, at(2024, 12, 31, 22, 0), at(2025, 1, 1, 1, 0)},
        {2, 0, 1, at(2024, 5, 6, 9, 0), at(2024, 5, 6, 9, 0)},
    };
    for (const DateAddCase& c : cases) {
        SCOPED_TRACE(c.from.toStorageText().toStdString());
        EXPECT_EQ(mCheckTasks::MyDateAdd(c.unit, c.value, c.sign, c.from), c.expected);
    }
}

TEST(MyDateAdd, RefusesUnknownUnitsAndOverflow) {
    // Gives the number of the VbError thrown, or 0 when the call succeeds.
    const auto errorOf = [](qint16 unit, qint16 value, qint16 sign) {
        try {
            mCheckTasks::MyDateAdd(unit, value, sign, at(2024, 5, 6));
        } catch (const vb::VbError& e) {
            return e.number();
        }
        return 0;
    };
    EXPECT_EQ(errorOf(5, 1, 1), vb::err::kInvalidProcedureCall);
    EXPECT_EQ(errorOf(-1, 1, 1), vb::err::kInvalidProcedureCall);
    // Value times sign must fit 16 bits: -32768 times -1 is 32768, one above the largest qint16,
    // while 32767 times -1 still fits.
    EXPECT_EQ(errorOf(0, -32768, -1), vb::err::kOverflow);
    EXPECT_EQ(errorOf(0, 32767, -1), 0);
}

// The results are globals shared by all calls, so the order of the steps matters: each call must
// overwrite what the one before it left behind.
TEST(ShiftCheckTime, SetsTheCheckStateForEachTask) {
    gCheckTime = at(2025, 1, 31, 8, 15);
    const auto task = [](qint16 option, qint16 unit, qint16 value) {
        scheduler::TaskRecord t;
        t.PlannedOptions = option;
        t.BeforeType = unit;
        t.BeforeValue = value;
        return t;
    };
    mCheckTasks::ShiftCheckTime(task(1, 2, 3));
    EXPECT_EQ(gShiftedCheckTime, at(2025, 2, 3, 8, 15));
    EXPECT_EQ(gMonthOffset, 0);

    // A lead of zero days must bring the shifted time back from the 3 February of the previous
    // step.
    mCheckTasks::ShiftCheckTime(task(1, 2, 0));
    EXPECT_EQ(gShiftedCheckTime, gCheckTime);

    // 31 January has no counterpart in February, so the shifted time is cut to the 28th. The
    // unshifted time and the month-end flag keep what that cut loses.
    mCheckTasks::ShiftCheckTime(task(1, 4, 1));
    EXPECT_EQ(gShiftedCheckTime, at(2025, 2, 28, 8, 15));
    EXPECT_EQ(gUnshiftedCheckTime, gCheckTime);
    EXPECT_TRUE(gCheckTimeIsMonthEnd);
    EXPECT_EQ(gMonthOffset, 4);

    // Option 0 ignores the lead time, although unit and value are those of the month case, and
    // clears all the month state.
    mCheckTasks::ShiftCheckTime(task(0, 4, 1));
    EXPECT_EQ(gShiftedCheckTime, gCheckTime);
    EXPECT_TRUE(gUnshiftedCheckTime.isZero());
    EXPECT_FALSE(gCheckTimeIsMonthEnd);
    EXPECT_EQ(gMonthOffset, 0);

    scheduler::TaskRecord nullUnit = task(1, 0, 5);
    nullUnit.BeforeType = vb::Variant::Null();
    EXPECT_THROW(mCheckTasks::ShiftCheckTime(nullUnit), vb::VbError);
    // A null option counts as no lead time, whereas a null unit under option 1 raises an error.
    // Were the lead of 5 minutes applied, the result would be 08:20.
    scheduler::TaskRecord nullOption = task(0, 0, 5);
    nullOption.PlannedOptions = vb::Variant::Null();
    mCheckTasks::ShiftCheckTime(nullOption);
    EXPECT_EQ(gShiftedCheckTime, gCheckTime);
}

struct EventDaysCase {
    VbDate check;
    int lead;
    int month, firstDay, lastDay;  // lastDay below firstDay: no event
};

// An event belongs to the check day it lands on when moved back by the lead. In 2025 the 28th to
// 31st of March all land on 28 February, so that day names four events. 29 January names none,
// since 28 February goes back to 28 January and there is no 29 February. The negative lead looks
// the other way, from January to 31 December.
TEST(MonthLeadEventDays, NamesTheEventDaysOfACheckDay) {
    const EventDaysCase cases[] = {
        {at(2025, 1, 28), 1, 2, 28, 28},
        {at(2025, 1, 29), 1, 2, 1, 0},
        {at(2025, 1, 31), 1, 2, 1, 0},
        {at(2025, 2, 28), 1, 3, 28, 31},
        {at(2024, 2, 28), 1, 3, 28, 28},
        {at(2024, 2, 29), 1, 3, 29, 31},
        {at(2025, 4, 30), 1, 5, 30, 31},
        {at(2025, 3, 31), 1, 4, 1, 0},
        {at(2025, 6, 15), 0, 6, 15, 15},
        {at(2024, 11, 30), 3, 2, 1, 0},
        {at(2025, 1, 31), -1, 12, 31, 31},
    };
    for (const EventDaysCase& c : cases) {
        SCOPED_TRACE(c.check.toStorageText().toStdString() + " lead " + std::to_string(c.lead));
        const mCheckTasks::EventDays days = mCheckTasks::MonthLeadEventDays(c.check, c.lead);
        EXPECT_EQ(days.month, c.month);
        // For an empty result only the month and isEmpty are fixed; the exact day bounds are left
        // open.
        if (c.lastDay < c.firstDay) {
            EXPECT_TRUE(days.isEmpty());
        } else {
            EXPECT_EQ(days.firstDay, c.firstDay);
            EXPECT_EQ(days.lastDay, c.lastDay);
        }
    }
}

// Over four years of days and leads of 1 to 13 months: every event day is named by exactly one
// check day, the one on which the event moved back by the lead falls.
TEST(MonthLeadEventDays, RemindsEveryEventDayExactlyOnce) {
    for (int lead = 1; lead <= 13; ++lead) {
        SCOPED_TRACE(lead);
        // Counts by the event's serial day how often it was named, across all check days of one
        // lead.
        QMap<qint64, int> timesNamed;
        const qint64 first = at(2023, 1, 1).serialDay(), last = at(2026, 12, 31).serialDay();
        for (qint64 day = first; day <= last; ++day) {
            const VbDate check = VbDate::fromSerialSeconds(day * VbDate::kSecondsPerDay);
            const mCheckTasks::EventDays days = mCheckTasks::MonthLeadEventDays(check, lead);
            for (int d = days.firstDay; d <= days.lastDay; ++d) {
                const VbDate event = vb::DateSerial(days.year, days.month, d);
                // Guards against a wrong naming: the event moved back by the lead must give the
                // very check day that named it.
                EXPECT_EQ(vb::DateAdd(vb::Interval::Month, -lead, event), check);
                ++timesNamed[event.serialDay()];
            }
        }
        // Events whose reminders fall inside the checked years.
        for (qint64 day = at(2024, 3, 1).serialDay(); day <= at(2026, 12, 31).serialDay(); ++day) {
            const VbDate event = VbDate::fromSerialSeconds(day * VbDate::kSecondsPerDay);
            if (vb::DateAdd(vb::Interval::Month, -lead, event).serialDay() < first) continue;
            if (vb::DateAdd(vb::Interval::Month, -lead, event).serialDay() > last) continue;
            // A day never named is absent from the map and reads as 0, so a forgotten event fails
            // here just as one named twice does.
            EXPECT_EQ(timesNamed.value(day), 1) << event.toStorageText().toStdString();
        }
    }
}

}  // namespace
