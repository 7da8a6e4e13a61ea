// A minute checked again after the clock went back (set back by hand, daylight saving's autumn
// hour, a clock that stood ahead corrected): the history and the due list, and a one-time
// task's Done, decide whether its occurrence is recorded already; a LastTime ahead of the clock
// proves nothing beyond its own minute. What is recorded is never recorded twice; what is not
// is recorded at its minute.

#include "tests/scheduler/support/PassRunner.h"
#include "tests/scheduler/support/TaskDatabase.h"

#include "core/ProgramState.h"
#include "scheduler/mCheckTasksFire.h"
#include "scheduler/mCheckTasksMissed.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using schedtest::at;
using schedtest::PassRunner;
using schedtest::TaskDatabase;
using schedtest::TaskRow;
using vb::Variant;
using vb::VbDate;

const VbDate kStart = at(2024, 1, 1);
// The clock stood at 10:00 when it was set back to 09:00; the minute checked again is 09:15.
const VbDate kReplayed = at(2024, 10, 27, 9, 15);

struct ReplayCase {
    const char* what;
    TaskRow task;
    std::optional<VbDate> lastTime;
    /// An occurrence already in the history: its event time.
    std::optional<VbDate> inHistory;
    bool recorded;
    /// Where that occurrence is: the history, or the due list after the history was deleted.
    const char* table = "TasksLog";
};

TEST(ReplayedMinute, TheHistoryDecidesWhatIsRecordedAgain) {
    const ReplayCase cases[] = {
        {"fired in this minute before the clock went back", TaskRow::hourly("15", kStart),
         at(2024, 10, 27, 9, 15, 4), kReplayed, false},
        {"fired later, this occurrence in the history", TaskRow::hourly("15|45", kStart),
         at(2024, 10, 27, 9, 45, 3), kReplayed, false},
        {"fired later, this occurrence passed over by a catch-up: a later LastTime proves nothing",
         TaskRow::hourly("15|45", kStart), at(2024, 10, 27, 9, 45, 3), std::nullopt, true},
        {"saved by the editor after the clock went back, this occurrence in the history",
         TaskRow::hourly("15|45", kStart), at(2024, 10, 27, 9, 5), kReplayed, false},
        {"fired a year ahead while the clock was wrong", TaskRow::hourly("15", kStart),
         at(2025, 10, 27, 9, 15, 4), at(2025, 10, 27, 9, 15), true},
        {"saved by the editor in this minute, the occurrence not yet recorded", TaskRow::hourly("15", kStart),
         kReplayed, std::nullopt, true},
        {"created after the clock went back", TaskRow::hourly("15", kStart), at(2024, 10, 27, 9, 5),
         std::nullopt, true},
        {"fired last yesterday", TaskRow::daily("9", 15, kStart), at(2024, 10, 26, 9, 15, 2),
         at(2024, 10, 26, 9, 15), true},
        {"never fired, no LastTime", TaskRow::hourly("15", kStart), std::nullopt, std::nullopt, true},
        {"one-time task created after the clock went back", TaskRow::once(kReplayed), at(2024, 10, 27, 9, 5),
         std::nullopt, true},
        {"one-time task created before, never recorded", TaskRow::once(kReplayed), at(2024, 10, 27, 9, 58),
         std::nullopt, true},
        {"one-time task another program recorded and marked Done",
         TaskRow::once(kReplayed).set("Done", true), at(2024, 10, 27, 9, 15, 2), kReplayed, false},
        {"one-time task marked Done, its history row deleted", TaskRow::once(kReplayed).set("Done", true),
         at(2024, 10, 27, 9, 15, 2), std::nullopt, false},
        {"fired in this minute, the history deleted, its due reminder waiting", TaskRow::hourly("15", kStart),
         at(2024, 10, 27, 9, 15, 4), kReplayed, false, "TasksShow"},
    };
    // The same with the main window's lists told (the pass reads the whole rows) and without.
    for (const bool withLists : {true, false}) {
        for (const ReplayCase& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(withLists ? "with the lists" : "without lists");
            TaskDatabase db;
            TaskRow task = c.task;
            if (c.lastTime) task.set("LastTime", *c.lastTime);
            const qint32 id = db.add(task);
            if (c.inHistory)
                db.addTo(c.table,
                         TaskRow().set("TaskID", id).set("EventTime", *c.inHistory).set("ExecutedTime", *c.inHistory));
            const int before = db.count("TasksLog");
            const int waitingBefore = db.count("TasksShow");
            PassRunner runner(db);
            const auto check = [&](int secondsIn) {
                if (withLists) {
                    runner.check(kReplayed, secondsIn);
                } else {
                    gCheckTime = kReplayed;
                    runner.clock->set(VbDate::fromSerialSeconds(kReplayed.serialSeconds() + secondsIn));
                    mCheckTasks::CheckAllTasks(db.workspace(), db.database(), nullptr, false);
                }
            };
            check(5);
            check(40);  // and the pass after an editor save in the same minute
            const auto history = db.history();
            ASSERT_EQ(history.size(), before + (c.recorded ? 1 : 0));
            if (c.recorded) {
                EXPECT_EQ(history.last().taskId, id);
                EXPECT_EQ(history.last().eventTime, kReplayed);
                EXPECT_EQ(history.last().executedTime, kReplayed) << "recorded at its minute";
            }
            EXPECT_EQ(db.count("TasksShow"), waitingBefore + (c.recorded ? 1 : 0));
        }
    }
}

// An hour replayed minute by minute, as on the night daylight saving ends: every occurrence of
// the hour is in the history once, and a task created during the replay fires at its minute.
TEST(ReplayedMinute, AnHourReplayedRecordsEachOccurrenceOnceAndTheNewTaskAtItsMinute) {
    TaskDatabase db;
    const qint32 quarters = db.add(TaskRow::hourly("15|45", kStart));
    const qint32 daily = db.add(TaskRow::daily("2", 30, kStart));
    PassRunner runner(db);
    runner.checkEveryMinute(at(2024, 10, 27, 2, 0), at(2024, 10, 27, 2, 59));
    ASSERT_EQ(db.count("TasksLog"), 3);

    // 03:00 becomes 02:00 again; at 02:10 a one-time task for 02:20 is saved.
    runner.checkEveryMinute(at(2024, 10, 27, 2, 0), at(2024, 10, 27, 2, 10));
    const qint32 added = db.add(TaskRow::once(at(2024, 10, 27, 2, 20)).set("LastTime", at(2024, 10, 27, 2, 10)));
    runner.checkEveryMinute(at(2024, 10, 27, 2, 11), at(2024, 10, 27, 3, 0));

    QList<std::pair<qint32, VbDate>> recorded;
    for (const auto& row : db.history()) recorded.append({row.taskId, row.eventTime});
    const QList<std::pair<qint32, VbDate>> expected{
        {quarters, at(2024, 10, 27, 2, 15)}, {daily, at(2024, 10, 27, 2, 30)}, {quarters, at(2024, 10, 27, 2, 45)},
        {added, at(2024, 10, 27, 2, 20)}};
    EXPECT_EQ(recorded, expected);
    EXPECT_EQ(db.history().last().executedTime, at(2024, 10, 27, 2, 20));
}

// A start whose catch-up runs on into the next minute: the start-up minute is checked
// afterwards, and the tasks the catch-up recorded still fire in it.
TEST(ReplayedMinute, ACatchUpThatRunsIntoTheNextMinuteLeavesItsOwnMinuteToTheCheck) {
    TaskDatabase db;
    const qint32 id = db.add(TaskRow::hourly("0|30", kStart).set("LastTime", at(2024, 10, 27, 8, 45)));
    PassRunner runner(db);
    const VbDate startup = at(2024, 10, 27, 10, 30);
    runner.clock->set(at(2024, 10, 27, 10, 31, 10));
    mCheckTasks::CatchUpSettings settings;
    settings.catchUpTime = startup;
    mCheckTasks::CheckMissedTasks(db.workspace(), db.database(), settings);
    EXPECT_EQ(db.taskValue(id, "LastTime").toDate(), at(2024, 10, 27, 10, 30, 59));
    runner.check(startup, 75);
    QList<VbDate> events;
    for (const auto& row : db.history()) events.append(row.eventTime);
    EXPECT_EQ(events, (QList<VbDate>{at(2024, 10, 27, 10, 0), startup}));
}

// A start after the clock stood ahead (LastTime a year on): the catch-up's search takes no word
// of LastTime, and what it finds is recorded unless the history holds it.
TEST(ReplayedMinute, ACatchUpAfterAClockThatStoodAheadRecordsWhatTheHistoryLacks) {
    struct Case {
        const char* what;
        std::optional<VbDate> latestRecorded;
        std::optional<VbDate> missed;
    };
    const VbDate startup = at(2024, 10, 27, 10, 45);
    const Case cases[] = {
        {"the latest occurrence recorded", at(2024, 10, 27, 10, 30), std::nullopt},
        {"recorded earlier", at(2024, 10, 27, 9, 30), at(2024, 10, 27, 10, 30)},
        {"nothing recorded", std::nullopt, at(2024, 10, 27, 10, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TaskDatabase db;
        const qint32 id = db.add(TaskRow::hourly("0|30", kStart).set("LastTime", at(2025, 10, 27, 10, 30, 2)));
        db.addTo("TasksLog", TaskRow().set("TaskID", id).set("EventTime", at(2025, 10, 27, 10, 30))
                                 .set("ExecutedTime", at(2025, 10, 27, 10, 30)));
        if (c.latestRecorded)
            db.addTo("TasksLog", TaskRow().set("TaskID", id).set("EventTime", *c.latestRecorded)
                                     .set("ExecutedTime", *c.latestRecorded));
        const int before = db.count("TasksLog");
        PassRunner runner(db);
        runner.clock->set(at(2024, 10, 27, 10, 45, 6));
        mCheckTasks::CatchUpSettings settings;
        settings.catchUpTime = startup;
        mCheckTasks::CheckMissedTasks(db.workspace(), db.database(), settings);
        const auto history = db.history();
        ASSERT_EQ(history.size(), before + (c.missed ? 1 : 0));
        if (c.missed) {
            EXPECT_EQ(history.last().eventTime, *c.missed);
            EXPECT_TRUE(history.last().missed);
            EXPECT_EQ(db.taskValue(id, "LastTime").toDate(), at(2024, 10, 27, 10, 45, 6)) << "LastTime put right";
        }
    }
}

}  // namespace
