#include "app/SchedulerTick.h"

namespace session {

namespace {
constexpr qint64 kMinute = 60;
}

TickPlan PlanTick(const TickInputs& in) {
    TickPlan plan;
    if (in.blocked || in.waiting) {
        plan.idle = true;
        return plan;
    }
    if (in.startupCheckPending) {
        plan.clearStartupCheck = true;
        plan.checkMinute = in.checkTime;
        plan.check = !(in.startupCheckMaySkip && in.previousRunTime == in.startupTime && !in.previousRunOwedCheck);
        return plan;
    }
    const vb::VbDate minute = in.now.toMinute();
    if (minute == in.checkTime) return plan;
    plan.advance = true;
    plan.check = true;
    plan.checkMinute = minute;
    // Only minutes skipped forward can have been missed; a minute the clock went back to is
    // simply checked.
    if (minute.serialSeconds() - in.checkTime.serialSeconds() > kMinute) {
        plan.catchUp = true;
        plan.catchUpAfter = in.checkTime;
    }
    return plan;
}

}  // namespace session
