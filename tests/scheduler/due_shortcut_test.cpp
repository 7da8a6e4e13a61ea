// The check pass tests a task only from its earliest due minute on (scheduler/KeptSchedules.h);
// the due test stays the judge. Over random schedules of every kind, walked minute by minute,
// testing only the kept tasks whose minute has come must find exactly what testing every task
// in every minute finds: the same occurrences, ends and failures at the same minutes. A
// deliberately broken earliest minute must make the comparison fail.

#include "next_support.h"

#include "scheduler/EarliestDueMinute.h"
#include "scheduler/KeptSchedules.h"

#include "runtime/vb/VbError.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QStringList>
#include <algorithm>
#include <random>

namespace {

using namespace nexttest;

/// What one due test at one minute said of one task.
struct Verdict {
    qint64 minute;
    qint32 id;
    QList<mCheckTasks::Occurrence> occurrences;
    bool ended = false;
    bool failed = false;
    bool operator==(const Verdict&) const = default;
};

/// Runs the due test; a verdict worth comparing, or nothing when the task is simply not due.
std::optional<Verdict> judge(const TaskRecord& task, VbDate minute) {
    Verdict v{minute.serialSeconds() / 60, task.ID, {}};
    try {
        const mCheckTasks::DueResult result = dueAt(task, minute);
        for (const auto& o : result.occurrences) v.occurrences.append(o);
        v.ended = result.scheduleEnded;
    } catch (const vb::VbError&) {
        v.failed = true;
    }
    if (v.occurrences.isEmpty() && !v.ended && !v.failed) return std::nullopt;
    return v;
}

/// The task leaves the pass: a fired one-time task and an ended schedule are deleted.
bool finishedBy(const TaskRecord& task, const Verdict& v) {
    return v.ended || (!v.occurrences.isEmpty() && scheduler::IsOneTimeType(task.Type.toInteger()));
}

QList<Verdict> everyTaskEveryMinute(QList<TaskRecord> tasks, VbDate first, VbDate last) {
    QList<Verdict> verdicts;
    for (VbDate m = first; m <= last; m = plusMinutes(m, 1)) {
        for (qsizetype i = 0; i < tasks.size();) {
            const auto v = judge(tasks[i], m);
            if (v) verdicts.append(*v);
            if (v && finishedBy(tasks[i], *v))
                tasks.removeAt(i);
            else
                ++i;
        }
    }
    return verdicts;
}

QList<Verdict> keptTasksOnly(const QList<TaskRecord>& tasks, VbDate first, VbDate last,
                             scheduler::KeptSchedules::EarliestMinute earliest) {
    scheduler::KeptSchedules kept(std::move(earliest));
    QMap<qint32, TaskRecord> byId;
    for (const TaskRecord& t : tasks) {
        byId.insert(t.ID, t);
        kept.keep(t, first);
    }
    QList<Verdict> verdicts;
    for (VbDate m = first; m <= last; m = plusMinutes(m, 1)) {
        for (const qint32 id : kept.takeDueBy(m)) {
            const TaskRecord& task = byId[id];
            const auto v = judge(task, m);
            if (v) verdicts.append(*v);
            if (!v || !finishedBy(task, *v)) kept.keep(task, plusMinutes(m, 1));
        }
    }
    return verdicts;
}

class RandomTasks {
public:
    RandomTasks(unsigned seed, VbDate first, int days) : rng_(seed), first_(first), days_(days) {}

    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(int percent) { return between(1, 100) <= percent; }
    /// A moment around the range walked, at a random minute.
    VbDate near() { return plusMinutes(first_, between(-3 * 1440, (days_ + 3) * 1440)); }

    QString line(int lo, int hi, int most) {
        QStringList pieces;
        for (int i = between(1, most); i > 0; --i) pieces << QString::number(between(lo, hi));
        return pieces.join(QLatin1Char('|'));
    }

    TaskRecord task(qint32 id) {
        const int kind = between(0, 7);  // 7: the Nth weekday
        const qint16 type = qint16(kind == 7 ? scheduler::ttMonthly : kind);
        TaskBuilder b(type);
        b.id(id);
        const VbDate anchor = near();
        switch (kind) {
        case scheduler::ttHourly: b.line(line(0, 59, 4)); break;
        case scheduler::ttDaily: b.line(line(0, 23, 3)).minutes(between(0, 59)); break;
        case scheduler::ttWeekly: b.line(line(1, 7, 3)); break;
        case scheduler::ttMonthly: b.line(chance(50) ? line(28, 31, 2) : QString::number(vb::Day(anchor))); break;
        case scheduler::ttYearly: b.line(QString::number(vb::Month(anchor))).day(chance(30) ? between(28, 31) : vb::Day(anchor)); break;
        case 7: b.line(QString::number(between(1, 7))).day(between(0, 4)); break;
        default:
            b.time(anchor);
            if (chance(20)) b.option(between(2, 4)).specified(near());
            break;
        }
        if (!scheduler::IsOneTimeType(type)) {
            if (type != scheduler::ttHourly && type != scheduler::ttDaily) b.time(vb::Hour(anchor), vb::Minute(anchor));
            b.interval(chance(10) ? between(-1, 0) : between(1, 3));
            b.start(plusMinutes(anchor, -between(0, 40) * 1440 - between(0, 1439)));
            if (chance(40)) b.end(near());
        }
        if (chance(50)) {
            const int unit = between(0, 4);
            const int most[] = {59, 23, 10, 4, 3};
            b.lead(unit, between(unit == scheduler::buMonths ? 1 : 0, most[unit]));
        }
        TaskRecord t = b;
        if (chance(3)) t.StartTime = vb::Variant::Null();      // malformed: judged every minute
        if (chance(3)) t.Line = QStringLiteral("0|x|30");       // malformed only in some minutes
        return t;
    }

private:
    std::mt19937 rng_;
    VbDate first_;
    int days_;
};

struct Range {
    const char* name;
    VbDate first;
    int days;
    unsigned seed;
};

void PrintTo(const Range& r, std::ostream* os) { *os << r.name; }

class ShortcutOracle : public ::testing::TestWithParam<Range> {
protected:
    QList<TaskRecord> tasks() const {
        const Range& r = GetParam();
        RandomTasks random(r.seed, r.first, r.days);
        QList<TaskRecord> all;
        for (qint32 id = 1; id <= 60; ++id) all.append(random.task(id));
        return all;
    }
    VbDate last() const { return plusMinutes(GetParam().first, qint64(GetParam().days) * 1440 - 1); }
};

TEST_P(ShortcutOracle, KeptTasksOnlyFindExactlyWhatEveryTaskEveryMinuteFinds) {
    FirstDayOfWeek fdw(int(GetParam().seed % 7) + 1);
    const QList<TaskRecord> all = tasks();
    const QList<Verdict> expected = everyTaskEveryMinute(all, GetParam().first, last());
    int fired = 0;
    for (const Verdict& v : expected) fired += v.occurrences.isEmpty() ? 0 : 1;
    EXPECT_GT(fired, 200) << "too few firings: the comparison says little";
    const QList<Verdict> got = keptTasksOnly(all, GetParam().first, last(), scheduler::EarliestDueMinute);
    ASSERT_EQ(got.size(), expected.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i], expected[i]) << "verdict " << i << ": task " << expected[i].id << " at minute "
                                       << VbDate::fromSerialSeconds(expected[i].minute * 60).toStorageText().toStdString();
    }
}

// The mutation check: an earliest minute one minute late, or one that forgets the end of a
// schedule, loses verdicts, and the comparison above sees it.
TEST_P(ShortcutOracle, ABrokenEarliestMinuteIsCaught) {
    FirstDayOfWeek fdw(int(GetParam().seed % 7) + 1);
    const QList<TaskRecord> all = tasks();
    const QList<Verdict> expected = everyTaskEveryMinute(all, GetParam().first, last());
    const auto oneMinuteLate = [](const TaskRecord& t, VbDate from) {
        const VbDate m = scheduler::EarliestDueMinute(t, from);
        return m.isZero() ? m : plusMinutes(m, 1);
    };
    EXPECT_NE(keptTasksOnly(all, GetParam().first, last(), oneMinuteLate), expected);
    const auto endForgotten = [](TaskRecord t, VbDate from) {
        t.EndTime = vb::Variant::Null();
        return scheduler::EarliestDueMinute(t, from);
    };
    EXPECT_NE(keptTasksOnly(all, GetParam().first, last(), endForgotten), expected);
}

INSTANTIATE_TEST_SUITE_P(MinuteByMinute, ShortcutOracle,
                         ::testing::Values(Range{"year_end", at(2024, 12, 24), 12, 11u},
                                           Range{"leap_february", at(2024, 2, 22), 12, 29u},
                                           Range{"thirty_day_month", at(2025, 4, 24), 12, 30u},
                                           Range{"common_february", at(2025, 2, 20), 12, 28u}),
                         [](const ::testing::TestParamInfo<Range>& info) { return std::string(info.param.name); });

}  // namespace
