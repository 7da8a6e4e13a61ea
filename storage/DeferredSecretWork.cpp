#include "storage/DeferredSecretWork.h"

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

}  // namespace

void HoldSecretWork() { queue().held = true; }

void ReleaseSecretWork() {
    SecretWorkQueue& q = queue();
    q.held = false;
    std::vector<std::function<void()>> waiting = std::move(q.waiting);
    q.waiting.clear();
    if (waiting.empty()) return;
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) {
        runAll(waiting);
        return;
    }
    QMetaObject::invokeMethod(application, [waiting = std::move(waiting)] { runAll(waiting); },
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
