#pragma once
// Reports of tasks that a pass left out wait until the pass's transaction has ended.
//
// A report may show the modal program-error window, and timers keep running while it is open:
// a scheduler tick must never find a pass half done, with its transaction open. So while a
// pass runs, its reports are queued, and a second pass does not start.

#include <functional>
#include <vector>

namespace scheduler {

class DeferredReports {
public:
    using Report = std::function<void()>;

    /// Becomes the queue of the pass that is starting.
    DeferredReports();
    /// Delivers what is still queued.
    ~DeferredReports();
    DeferredReports(const DeferredReports&) = delete;
    DeferredReports& operator=(const DeferredReports&) = delete;

    /// Runs `report` now, or queues it while a pass is running.
    static void reportAfterPass(Report report);
    /// A pass is running (its transaction may be open).
    static bool passRunning();

    /// Ends the pass and runs the queued reports in their order.
    void deliver();

private:
    std::vector<Report> queued_;
    DeferredReports* outer_;
    bool active_ = true;
};

}  // namespace scheduler
