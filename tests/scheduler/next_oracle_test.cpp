// The closed-form searches against the minute check itself: for random schedules of every kind
// (month ends, 29 February, leads up to months, intervals, starts and ends), the next reminder
// is the first check minute at which the due test fires, and the catch-up's latest missed
// event is the latest event the due test fires strictly inside the gap.

#include "next_support.h"

#include "scheduler/mCheckTasksNext.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <random>

namespace {

using namespace nexttest;

// Every value comes from one seeded engine, so a seed repeats its cases under the same standard
// library. Adding, dropping or reordering a draw shifts all later cases of that seed.
class RandomTasks {
public:
    explicit RandomTasks(unsigned seed) : rng_(seed) {}

    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(int percent) { return between(1, 100) <= percent; }

    /// A moment in 2023 to 2026 at a random minute, often at a month's end or in February.
    VbDate moment() {
        const int year = between(2023, 2026);
        const int month = chance(30) ? 2 : between(1, 12);
        const int last = vb::DaysInMonth(year, month);
        // Four draws in ten land in the last four days of the month, 25 to 28 in February 2023.
        // The year range holds 2024, so 29 February turns up too.
        const int day = chance(40) ? between(std::max(1, last - 3), last) : between(1, last);
        return at(year, month, day, between(0, 23), between(0, 59));
    }

    // Gives up to `most` distinct numbers in ascending order. Repeated draws collapse, so 30, 5,
    // 30 becomes "5|30"; the sort comes first because unique() drops only neighbouring repeats.
    QString line(int lo, int hi, int most) {
        QList<int> values;
        const int count = between(1, most);
        for (int i = 0; i < count; ++i) values.append(between(lo, hi));
        std::sort(values.begin(), values.end());
        values.erase(std::unique(values.begin(), values.end()), values.end());
        QStringList pieces;
        for (int v : values) pieces.append(QString::number(v));
        return pieces.join(QLatin1Char('|'));
    }

    /// A task of `type` (3 with `nth` for the Nth weekday) around the moment `near`.
    TaskRecord task(qint16 type, bool nth, VbDate near, int spanDays) {
        TaskBuilder b(type);
        switch (type) {
        case scheduler::ttHourly: b.line(line(0, 59, 4)); break;
        case scheduler::ttDaily: b.line(line(0, 23, 3)).minutes(between(0, 59)); break;
        case scheduler::ttWeekly: b.line(line(1, 7, 3)); break;
        case scheduler::ttMonthly:
            // A Day from 0 to 4 picks which occurrence of the weekday is meant. The plain kind
            // leaves Day Null and lists days instead, half of the time only 28 to 31.
            if (nth) b.line(QString::number(between(1, 7))).day(between(0, 4));
            else b.line(chance(50) ? line(28, 31, 2) : line(1, 31, 3));
            break;
        default: b.line(line(1, 12, 3)).day(chance(50) ? between(28, 31) : between(1, 31)); break;
        }
        if (type != scheduler::ttHourly && type != scheduler::ttDaily) b.time(between(0, 23), between(0, 59));
        b.interval(between(1, type == scheduler::ttYearly ? 2 : 3));
        // For a span of 120 days the start falls between just under 121 days before `near` and 40
        // days after it, so some schedules begin only later than `near`.
        const VbDate start = plusMinutes(near, -qint64(between(-spanDays / 3, spanDays)) * 1440 - between(0, 1439));
        b.start(start);
        // The end can lie up to two days before the start, so schedules whose end precedes their
        // start are drawn as well.
        if (chance(40)) b.end(plusMinutes(start, qint64(between(-2, spanDays)) * 1440 + between(0, 1439)));
        if (chance(60)) {
            const int unit = between(0, 4);
            // Largest lead value for each unit, indexed by the unit. Zero is allowed except for
            // months, and then the reminder falls on the event itself.
            const int most[] = {59, 23, 10, 4, 3};
            b.lead(unit, between(unit == scheduler::buMonths ? 1 : 0, most[unit]));
        }
        return b;
    }

private:
    std::mt19937 rng_;
};

struct KindSpan {
    const char* name;
    qint16 type;
    bool nth;
    int spanDays;  ///< how far the walk looks
    int cases;
};

void PrintTo(const KindSpan& k, std::ostream* os) { *os << k.name; }

class OracleTest : public ::testing::TestWithParam<KindSpan> {};

// Keeps Null apart from a value and adds the global first weekday, without which a failing weekly
// or Nth-weekday case could not be rebuilt from the message.
std::string describe(const TaskRecord& t) {
    auto s = [](const vb::Variant& v) { return v.isNull() ? std::string("Null") : v.toString().toStdString(); };
    return "Line=" + s(t.Line) + " Day=" + s(t.Day) + " Minutes=" + s(t.Minutes) + " Time=" + s(t.Time) +
           " Interval=" + s(t.Interval) + " Start=" + s(t.StartTime) + " End=" + s(t.EndTime) +
           " PO=" + s(t.PlannedOptions) + " Before=" + s(t.BeforeType) + "/" + s(t.BeforeValue) +
           " FirstDay=" + std::to_string(gFirstDayOfWeek);
}

TEST_P(OracleTest, NextReminderIsTheFirstFiringMinute) {
    const KindSpan& k = GetParam();
    // nth enters the seed because both monthly kinds have the same type and would otherwise draw
    // from the same sequence.
    RandomTasks random(20240612u + unsigned(k.type) * 7u + (k.nth ? 1u : 0u));
    // The loop assigns gFirstDayOfWeek directly; this guard puts the earlier value back when the
    // test ends.
    FirstDayOfWeek keep(vb::vbSunday);
    int firing = 0;
    for (int i = 0; i < k.cases; ++i) {
        gFirstDayOfWeek = random.between(1, 7);
        const VbDate from = random.moment();
        const TaskRecord task = random.task(k.type, k.nth, from, k.spanDays);
        const VbDate horizon = plusDays(from, k.spanDays);
        const auto walked = firstFiringByWalk(task, from, horizon);
        const VbDate found = mCheckTasks::NextReminder(mCheckTasks::ScheduleOfTask(task), from);
        if (walked) {
            ++firing;
            EXPECT_EQ(found.toStorageText(), walked->toStorageText())
                << "from " << from.toStorageText().toStdString() << " " << describe(task);
        } else {
            // The walk stops at the horizon but the search does not. A find beyond it agrees with
            // the walk; one on or before it is a failure.
            EXPECT_TRUE(found.isZero() || found > horizon)
                << "found " << found.toStorageText().toStdString() << " from "
                << from.toStorageText().toStdString() << " " << describe(task);
        }
    }
    EXPECT_GT(firing, k.cases / 3) << "too few schedules fire: the comparison says little";
}

TEST_P(OracleTest, LatestMissedEventIsTheLatestEventFiredInTheGap) {
    const KindSpan& k = GetParam();
    RandomTasks random(19991231u + unsigned(k.type) * 11u + (k.nth ? 1u : 0u));
    FirstDayOfWeek keep(vb::vbSunday);
    int missed = 0;
    for (int i = 0; i < k.cases; ++i) {
        gFirstDayOfWeek = random.between(1, 7);
        const VbDate startup = random.moment();
        // The gap may be zero minutes long. The walk then finds nothing and the search must give
        // the zero date.
        const VbDate last = plusMinutes(startup, -random.between(0, k.spanDays * 1440));
        const TaskRecord task = random.task(k.type, k.nth, last, k.spanDays);
        const auto walked = latestEventByWalk(task, last, startup);
        if (walked) ++missed;
        const VbDate found = mCheckTasks::LatestMissedEvent(mCheckTasks::ScheduleOfTask(task), last, startup);
        // A walk without a find stands for the zero date, so both outcomes are compared exactly.
        // No horizon is needed, since the gap bounds both sides.
        EXPECT_EQ(found.toStorageText(), walked.value_or(VbDate()).toStorageText())
            << "last " << last.toStorageText().toStdString() << " startup "
            << startup.toStorageText().toStdString() << " " << describe(task);
    }
    EXPECT_GT(missed, k.cases / 4) << "too few gaps hold an occurrence: the comparison says little";
}

// Hourly and Daily are walked minute by minute, about 3 times 1440 = 4320 due tests for an hourly
// case; the others are tested once a day, about 120 times for a weekly one. The yearly span of
// 1500 days is a little over four years, which leaves room for an interval of two. The names
// become part of the test names, so they must be unique.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, OracleTest,
    ::testing::Values(KindSpan{"Hourly", scheduler::ttHourly, false, 3, 400},
                      KindSpan{"Daily", scheduler::ttDaily, false, 8, 300},
                      KindSpan{"Weekly", scheduler::ttWeekly, false, 120, 1500},
                      KindSpan{"MonthlyOnDays", scheduler::ttMonthly, false, 400, 1500},
                      KindSpan{"MonthlyNthWeekday", scheduler::ttMonthly, true, 400, 1500},
                      KindSpan{"Yearly", scheduler::ttYearly, false, 1500, 800}),
    [](const ::testing::TestParamInfo<KindSpan>& info) { return std::string(info.param.name); });

}  // namespace
