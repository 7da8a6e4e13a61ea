/*
 * Keeps reports back while a pass runs. Each object makes itself the active queue and remembers
 * the one before it; delivering restores that one, then runs what was queued.
 */
#include "scheduler/DeferredReports.h"

namespace scheduler {

namespace {
DeferredReports*& activeQueue() {
    static DeferredReports* queue = nullptr;
    return queue;
}
}  // namespace

DeferredReports::DeferredReports() : outer_(activeQueue()) { activeQueue() = this; }

DeferredReports::~DeferredReports() {
    try {
        deliver();
    } catch (...) {  // NOLINT(bugprone-empty-catch): a report never ends the program
    }
}

void DeferredReports::reportAfterPass(Report report) {
    if (DeferredReports* queue = activeQueue()) {
        queue->queued_.push_back(std::move(report));
        return;
    }
    report();
}

bool DeferredReports::passRunning() { return activeQueue() != nullptr; }

void DeferredReports::deliver() {
    // Unlinked before the reports run, so a report made by one of them is not added here; the flag
    // makes the destructor's later call skip this.
    if (active_) {
        activeQueue() = outer_;
        active_ = false;
    }
    std::vector<Report> reports;
    reports.swap(queued_);
    for (const Report& report : reports) report();
}

}  // namespace scheduler
