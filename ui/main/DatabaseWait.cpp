/*
 * Times a wait from its first busy report, kept in since_, and spaces the tries by the latest one,
 * kept in lastTry_. Busy from 10:00:00 on, mayTryAt turns true at 10:00:05, and busyAt returns
 * true once, at the first report from 10:03:00 on.
 */
#include "ui/main/DatabaseWait.h"

#include "runtime/dao/DaoErrors.h"

namespace mainwindow {

bool DatabaseWait::busyAt(vb::VbDate now) {
    if (!since_ || now < *since_) since_ = now;
    lastTry_ = now;
    if (told_ || now.serialSeconds() - since_->serialSeconds() < kTellAfterSeconds) return false;
    told_ = true;
    return true;
}

bool DatabaseWait::mayTryAt(vb::VbDate now) const {
    // After the clock is set back, now lies before lastTry_; allowing a try then avoids resting
    // until the clock catches up.
    return !since_ || now < lastTry_ || now.serialSeconds() - lastTry_.serialSeconds() >= kRetryAfterSeconds;
}

bool DatabaseWait::freed() {
    const bool told = told_;
    since_.reset();
    told_ = false;
    return told;
}

bool isDatabaseBusy(qint32 errorNumber) { return errorNumber == dao::err::kLocked; }

}  // namespace mainwindow
