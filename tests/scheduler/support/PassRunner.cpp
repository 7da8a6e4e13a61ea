/*
 * Drives the check pass through process-wide state: the constructor swaps in a manual clock and a
 * first weekday, each check sets the minute and the clock before running the pass, and the
 * destructor puts the previous clock and weekday back.
 */
#include "tests/scheduler/support/PassRunner.h"

#include "scheduler/mCheckTasksFire.h"

#include "core/ProgramState.h"

namespace schedtest {

PassRunner::PassRunner(const TaskDatabase& db, int firstDayOfWeek)
    : clock(std::make_shared<testsupport::ManualClock>(vb::VbDate())), db_(db),
      previousClock_(registry::install<vb::Clock>(clock)), previousFirstDayOfWeek_(gFirstDayOfWeek) {
    gFirstDayOfWeek = firstDayOfWeek;
    mCheckTasks::ForgetReportedMalformedTasks();
}

PassRunner::~PassRunner() {
    registry::install<vb::Clock>(previousClock_);
    gFirstDayOfWeek = previousFirstDayOfWeek_;
}

void PassRunner::check(vb::VbDate checkMinute, int secondsIn, bool fromSave) {
    gCheckTime = checkMinute;
    clock->set(vb::VbDate::fromSerialSeconds(checkMinute.serialSeconds() + secondsIn));
    mCheckTasks::CheckAllTasks(db_.workspace(), db_.database(), &lists, fromSave);
}

// Both ends are included: 10:00 to 10:02 runs three passes, and a last before first runs none.
void PassRunner::checkEveryMinute(vb::VbDate first, vb::VbDate last) {
    for (qint64 s = first.serialSeconds(); s <= last.serialSeconds(); s += 60)
        check(vb::VbDate::fromSerialSeconds(s));
}

}  // namespace schedtest
