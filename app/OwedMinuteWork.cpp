/*
 * Keeps a queue of catch-up and check steps that is filled at the back and worked off from the
 * front. While a check waits, each new minute rewrites what follows that check, so the queue stays
 * short however long the database is unavailable.
 */
#include "app/OwedMinuteWork.h"

namespace session {

namespace {

constexpr qint64 kMinute = 60;

MinuteStep catchUpStep(const mCheckTasks::CatchUpSettings& settings) {
    MinuteStep step;
    step.kind = MinuteStep::Kind::CatchUp;
    step.catchUp = settings;
    return step;
}

MinuteStep checkStep(vb::VbDate minute) {
    MinuteStep step;
    step.kind = MinuteStep::Kind::Check;
    step.minute = minute;
    return step;
}

}  // namespace

void OwedMinuteWork::addCatchUp(const mCheckTasks::CatchUpSettings& settings) { steps_.push_back(catchUpStep(settings)); }

void OwedMinuteWork::addMinute(vb::VbDate minute, bool catchUp, vb::VbDate lastChecked,
                               const mCheckTasks::CatchUpSettings& settings) {
    // A copy, because a catch-up of skipped minutes differs from the caller's settings: it brings
    // no start-up reminders and ends at this minute.
    mCheckTasks::CatchUpSettings skipped = settings;
    skipped.startupReminders = false;
    skipped.catchUpTime = minute;
    const int owed = firstCheck();
    if (owed >= 0) {
        // The check that waits stays; what came after it is covered again, up to this minute.
        steps_.erase(steps_.begin() + owed + 1, steps_.end());
        const vb::VbDate waiting = steps_[size_t(owed)].minute;
        // With 10:00 waiting, 10:01 is 60 seconds later and needs only its check. At 10:02 the
        // 10:01 check has been dropped, and 120 seconds call for a catch-up from 10:00.
        catchUp = minute.serialSeconds() - waiting.serialSeconds() > kMinute;
        lastChecked = waiting;
    }
    if (catchUp) {
        skipped.checkedUpTo = lastChecked;
        steps_.push_back(catchUpStep(skipped));
    }
    steps_.push_back(checkStep(minute));
}

vb::VbDate OwedMinuteWork::firstOwedMinute() const {
    vb::VbDate first;
    for (const MinuteStep& step : steps_) {
        // A catch-up whose owedSince is zero owes no minute and is passed over.
        const vb::VbDate owed = step.kind == MinuteStep::Kind::Check ? step.minute : step.catchUp.owedSince;
        if (!owed.isZero() && (first.isZero() || owed < first)) first = owed;
    }
    return first;
}

int OwedMinuteWork::firstCheck() const {
    for (size_t i = 0; i < steps_.size(); ++i)
        if (steps_[i].kind == MinuteStep::Kind::Check) return int(i);
    return -1;
}

}  // namespace session
