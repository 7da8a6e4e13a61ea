#pragma once
// Runs the check pass the way the scheduler tick does: for one minute at a time, with the clock
// standing a few seconds into that minute, on a TaskDatabase, telling a recording list stand-in.

#include "tests/support/ManualClock.h"
#include "tests/scheduler/support/RecordingTaskLists.h"
#include "tests/scheduler/support/TaskDatabase.h"

#include "runtime/vb/Clock.h"

#include <memory>

namespace schedtest {

class PassRunner {
public:
    explicit PassRunner(const TaskDatabase& db, int firstDayOfWeek = vb::vbSunday);
    ~PassRunner();
    PassRunner(const PassRunner&) = delete;
    PassRunner& operator=(const PassRunner&) = delete;

    /// One pass for the minute `checkMinute`; `secondsIn` seconds of the minute have passed.
    void check(vb::VbDate checkMinute, int secondsIn = 5, bool fromSave = false);
    /// One pass for every minute from `first` up to and including `last`.
    void checkEveryMinute(vb::VbDate first, vb::VbDate last);

    RecordingTaskLists lists;
    std::shared_ptr<testsupport::ManualClock> clock;

private:
    const TaskDatabase& db_;
    std::shared_ptr<vb::Clock> previousClock_;
    int previousFirstDayOfWeek_;
};

}  // namespace schedtest
