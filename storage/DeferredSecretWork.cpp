/*
 * Keeps one process-wide queue whose flag decides whether work runs at once or waits. Releasing
 * clears the flag and hands the whole batch to the event loop as a single queued call. The queue
 * has no lock, so its callers belong on one thread.
 */
#include "storage/DeferredSecretWork.h"

#include "core/ErrTrap.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <vector>

namespace storage {

namespace {

struct SecretWorkQueue {
    bool held = false;
    std::vector<std::function<void()>> waiting;
};

SecretWorkQueue& queue() {
    static SecretWorkQueue instance;
    return instance;
}

void runAll(const std::vector<std::function<void()>>& work) {
    for (const std::function<void()>& item : work) item();
}

/// The waiting work run from the event loop: nothing may escape into it, and one failing item
/// does not keep the others from running.
void runAllReported(const std::vector<std::function<void()>>& work) {
    for (const std::function<void()>& item : work) ErrTrap::topLevel("storage.ReleaseSecretWork", {}, item);
}

}  // namespace

void HoldSecretWork() { queue().held = true; }

void ReleaseSecretWork() {
    SecretWorkQueue& q = queue();
    q.held = false;
    // Emptied before anything runs, so an item that queues more work never changes the list being
    // walked.
    std::vector<std::function<void()>> waiting = std::move(q.waiting);
    q.waiting.clear();
    if (waiting.empty()) return;
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) {
        runAll(waiting);
        return;
    }
    // Work passed to RunSecretWork before the loop reaches this call runs ahead of the batch.
    QMetaObject::invokeMethod(application, [waiting = std::move(waiting)] { runAllReported(waiting); },
                              Qt::QueuedConnection);
}

void RunSecretWork(std::function<void()> work) {
    SecretWorkQueue& q = queue();
    if (q.held) {
        q.waiting.push_back(std::move(work));
        return;
    }
    work();
}

}  // namespace storage
