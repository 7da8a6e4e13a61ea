// What a start, the minute's checks and a running program's catch-up record after the clock
// stepped, when the history holds little or nothing of a task: the table of cases in
// scheduler/RecordedOccurrences.h, each case a short script of what the program does.

#include "tests/scheduler/support/PassRunner.h"
#include "tests/scheduler/support/TaskDatabase.h"

#include "core/ProgramState.h"
#include "scheduler/mCheckTasksFire.h"
#include "scheduler/mCheckTasksMissed.h"

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace {

using schedtest::at;
using schedtest::PassRunner;
using schedtest::TaskDatabase;
using schedtest::TaskRow;
using vb::VbDate;

VbDate today(int hour, int minute, int second = 0) { return at(2024, 10, 27, hour, minute, second); }
VbDate plusSeconds(VbDate t, qint64 seconds) { return VbDate::fromSerialSeconds(t.serialSeconds() + seconds); }

TaskRow everyFiveMinutes() {
    return TaskRow::hourly(QStringLiteral("0|5|10|15|20|25|30|35|40|45|50|55"), at(2024, 1, 1));
}

/// One thing the program does, the clock standing at `clock`.
struct Step {
    enum Kind {
        Start,         ///< a start: the catch-up up to the clock's minute, then the check of that minute
        StartOwing,    ///< a start whose check of its minute found the database busy, and the end
        Check,         ///< the check of the clock's minute
        CatchUp,       ///< a running program's catch-up up to the clock's minute after `checkedUpTo`
        ClearHistory,  ///< the user deletes the history and dismisses every due reminder
    } kind;
    VbDate clock;
    VbDate checkedUpTo;
    /// A start's: the first minute whose check the previous run owed when it ended.
    VbDate owedSince = {};
};

Step start(VbDate clock, VbDate owedSince = {}) { return {Step::Start, clock, {}, owedSince}; }
Step startOwing(VbDate clock) { return {Step::StartOwing, clock, {}}; }
Step check(VbDate clock) { return {Step::Check, clock, {}}; }
Step catchUp(VbDate clock, VbDate checkedUpTo) { return {Step::CatchUp, clock, checkedUpTo}; }
Step clearHistory() { return {Step::ClearHistory, {}, {}}; }

/// The checks of every minute from `first` on, up to and including `last`'s minute, each at
/// the seconds of `first`.
std::vector<Step> eachMinute(VbDate first, VbDate last) {
    std::vector<Step> steps;
    for (VbDate t = first; t.toMinute() <= last.toMinute(); t = plusSeconds(t, 60)) steps.push_back(check(t));
    return steps;
}

std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Recorded {
    VbDate event;
    VbDate executed;
    bool missed = false;
    bool operator==(const Recorded&) const = default;
};

void PrintTo(const Recorded& r, std::ostream* os) {
    *os << r.event.toStorageText().toStdString() << " at " << r.executed.toStorageText().toStdString()
        << (r.missed ? " (missed)" : "");
}

void run(const TaskDatabase& db, PassRunner& runner, const Step& step) {
    const VbDate minute = step.clock.toMinute();
    const auto checkMinute = [&] { runner.check(minute, int(step.clock.serialSeconds() - minute.serialSeconds())); };
    mCheckTasks::CatchUpSettings settings;
    settings.catchUpTime = minute;
    switch (step.kind) {
    case Step::Start:
    case Step::StartOwing:
        mCheckTasks::ForgetKeptSchedules();  // a new process keeps nothing
        gStartupTime = minute;
        runner.clock->set(step.clock);
        settings.owedSince = step.owedSince;
        mCheckTasks::CheckMissedTasks(db.workspace(), db.database(), settings);
        if (step.kind == Step::Start) checkMinute();
        break;
    case Step::Check: checkMinute(); break;
    case Step::CatchUp:
        settings.checkedUpTo = step.checkedUpTo;
        settings.startupReminders = false;
        runner.clock->set(step.clock);
        mCheckTasks::CheckMissedTasks(db.workspace(), db.database(), settings);
        break;
    case Step::ClearHistory:
        db.database().Execute(QStringLiteral("DELETE FROM TasksLog"));
        db.database().Execute(QStringLiteral("DELETE FROM TasksShow"));
        break;
    }
}

struct ClockCase {
    const char* what;
    TaskRow task;
    VbDate lastTime;
    /// Occurrences in the history before the script runs: their event and executed times.
    std::vector<VbDate> inHistory;
    std::vector<Step> script;
    /// What the script adds to the history, in order.
    std::vector<Recorded> recorded;
};

TEST(ClockStep, WhatIsRecordedWhenTheHistoryHoldsLittleOrNothing) {
    const VbDate lastRecording = today(10, 10, 5);  // the occurrence of 10:10, recorded at 10:10:05
    const VbDate yearAhead = at(2025, 10, 27, 10, 30, 4);
    const ClockCase cases[] = {
        {"history deleted, a start with the clock 20 s behind the last recording", everyFiveMinutes(),
         lastRecording, {}, {start(plusSeconds(lastRecording, -20)), check(today(10, 10, 1)), check(today(10, 11, 1))},
         {}},
        {"the same with the history kept", everyFiveMinutes(), lastRecording, {today(10, 5), today(10, 10)},
         {start(plusSeconds(lastRecording, -20)), check(today(10, 10, 1)), check(today(10, 11, 1))}, {}},
        {"history deleted, a start 4 minutes behind: LastTime still vouches", everyFiveMinutes(), lastRecording, {},
         {start(today(10, 6, 5))}, {}},
        {"history deleted, a start 12 minutes behind: LastTime is no proof, the previous occurrence is missed",
         everyFiveMinutes(), lastRecording, {}, {start(today(9, 58, 5))}, {{today(9, 55), today(9, 58), true}}},
        {"a clock a year ahead at boot, put right, a start an hour later", TaskRow::hourly(QStringLiteral("30"), at(2024, 1, 1)),
         yearAhead, {yearAhead.toMinute()}, {start(today(11, 5, 3))}, {{today(10, 30), today(11, 5), true}}},
        {"a clock an hour ahead at boot, then put right: the hour's reminders at their minutes, none twice",
         everyFiveMinutes(), at(2024, 10, 26, 18, 0, 2), {},
         std::vector<Step>{start(today(11, 0, 10))} + eachMinute(today(10, 1, 2), today(11, 1, 2)),
         {{today(10, 55), today(11, 0), true}, {today(11, 0), today(11, 0)}, {today(10, 5), today(10, 5)},
          {today(10, 10), today(10, 10)}, {today(10, 15), today(10, 15)}, {today(10, 20), today(10, 20)},
          {today(10, 25), today(10, 25)}, {today(10, 30), today(10, 30)}, {today(10, 35), today(10, 35)},
          {today(10, 40), today(10, 40)}, {today(10, 45), today(10, 45)}, {today(10, 50), today(10, 50)}}},
        {"the clock set back an hour by hand, the history kept", TaskRow::hourly(QStringLiteral("20|40"), at(2024, 1, 1)),
         today(9, 59, 2), {}, eachMinute(today(10, 0, 2), today(10, 59, 2)) + eachMinute(today(10, 0, 3), today(10, 59, 3)),
         {{today(10, 20), today(10, 20)}, {today(10, 40), today(10, 40)}}},
        {"a step back of 30 s across a recording, history deleted and its reminder dismissed", everyFiveMinutes(),
         today(10, 5, 2), {today(10, 5)},
         {check(today(10, 9, 2)), check(today(10, 10, 2)), clearHistory(), check(today(10, 9, 35)),
          check(today(10, 10, 1)), check(today(10, 11, 1))},
         {}},
        {"a start's catch-up stamped its minute, the check of that minute was owed at the end; a restart",
         everyFiveMinutes(), today(10, 0, 2), {}, {startOwing(today(10, 10, 5)), start(today(10, 11, 20), today(10, 10))},
         {{today(10, 5), today(10, 10), true}, {today(10, 10), today(10, 11), true}}},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.what);
        TaskDatabase db;
        const qint32 id = db.add(TaskRow(c.task).set(QStringLiteral("LastTime"), c.lastTime));
        for (const VbDate event : c.inHistory)
            db.addTo(QStringLiteral("TasksLog"),
                     TaskRow().set(QStringLiteral("TaskID"), id).set(QStringLiteral("EventTime"), event)
                         .set(QStringLiteral("ExecutedTime"), event));
        const qint32 lastBefore = db.history().isEmpty() ? 0 : db.history().last().id;
        PassRunner runner(db);
        const VbDate previousStartup = gStartupTime;
        for (const Step& step : c.script) run(db, runner, step);
        gStartupTime = previousStartup;
        std::vector<Recorded> added;
        for (const auto& row : db.history())
            if (row.id > lastBefore) added.push_back({row.eventTime, row.executedTime, row.missed});
        EXPECT_EQ(added, c.recorded);
    }
}

// A resume after ten minutes asleep: the catch-up up to 10:10 records 10:05 as missed and
// stamps LastTime in 10:10; the check of 10:10 then finds the database busy and records
// nothing. However the retry comes (a catch-up told that the minutes up to some minute before
// 10:10 were checked, or the check of 10:10 itself), 10:10 is recorded, and once.
TEST(ClockStep, ACatchUpsStampNeverHidesTheMinuteItReached) {
    const VbDate reached = today(10, 10);
    struct Retry {
        const char* what;
        std::vector<Step> script;
        Recorded recorded;
    };
    const Retry retries[] = {
        {"a catch-up after the minutes up to 10:05", {catchUp(today(10, 11, 4), today(10, 5))},
         {reached, today(10, 11), true}},
        {"a catch-up after the minutes up to 10:09", {catchUp(today(10, 11, 4), today(10, 9))},
         {reached, today(10, 11), true}},
        {"the check of 10:10 a minute late", {check(today(10, 11, 4))}, {reached, reached, false}},
    };
    for (const Retry& retry : retries) {
        SCOPED_TRACE(retry.what);
        TaskDatabase db;
        const qint32 id = db.add(everyFiveMinutes().set(QStringLiteral("LastTime"), today(10, 0, 3)));
        PassRunner runner(db);
        run(db, runner, catchUp(today(10, 10, 50), today(10, 0)));
        ASSERT_EQ(db.taskValue(id, QStringLiteral("LastTime")).toDate(), today(10, 10, 50));
        ASSERT_EQ(db.history().size(), 1);
        for (const Step& step : retry.script) {
            if (step.kind == Step::Check) {
                gCheckTime = reached;  // the retry checks the minute it owes, whatever the clock says
                runner.clock->set(step.clock);
                mCheckTasks::CheckAllTasks(db.workspace(), db.database(), &runner.lists, false);
            } else {
                run(db, runner, step);
            }
        }
        // And whatever runs after it records 10:10 no more.
        run(db, runner, catchUp(today(10, 12, 2), today(10, 9)));
        gCheckTime = reached;
        runner.clock->set(today(10, 12, 3));
        mCheckTasks::CheckAllTasks(db.workspace(), db.database(), &runner.lists, false);

        const auto history = db.history();
        ASSERT_EQ(history.size(), 2);
        EXPECT_EQ(history[0].eventTime, today(10, 5));
        EXPECT_EQ((Recorded{history[1].eventTime, history[1].executedTime, history[1].missed}), retry.recorded);
    }
}

}  // namespace
