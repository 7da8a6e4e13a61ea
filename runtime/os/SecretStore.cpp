#include "runtime/os/SecretStore.h"

#include "runtime/registry/Registry.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>
#include <utility>

namespace os {

namespace {

/// One request while it is open: counted from its start until it is answered, given up, or
/// dropped by everything that could answer it (then nobody ever will).
class OpenRequest {
public:
    OpenRequest(std::shared_ptr<int> open, SecretStore::Reply reply) : open_(std::move(open)), reply_(std::move(reply)) {
        ++*open_;
    }
    ~OpenRequest() {
        if (!answered_) --*open_;
    }
    OpenRequest(const OpenRequest&) = delete;
    OpenRequest& operator=(const OpenRequest&) = delete;

    void answer(const SecretStore::Answer& answer) {
        if (std::exchange(answered_, true)) return;
        // No longer open when the reply runs: it may ask the user, or ask the store again.
        --*open_;
        const SecretStore::Reply reply = std::move(reply_);
        if (reply) reply(answer);
    }

private:
    std::shared_ptr<int> open_;
    SecretStore::Reply reply_;
    bool answered_ = false;
};

}  // namespace

SecretStore::Reply SecretStore::counted(Reply reply) {
    auto request = std::make_shared<OpenRequest>(open_, std::move(reply));
    if (QCoreApplication* application = QCoreApplication::instance()) {
        QTimer::singleShot(answerBound_, application, [waiting = std::weak_ptr<OpenRequest>(request)] {
            if (const std::shared_ptr<OpenRequest> given = waiting.lock()) given->answer({Status::Failed, {}});
        });
    }
    // Copies of the reply travel through the implementations: the first call answers, and the
    // request stays open until then even when the store itself has gone.
    return [request](const Answer& answer) { request->answer(answer); };
}

void SecretStore::write(const QString& key, const QString& secret, Reply reply) {
    startWrite(key, secret, counted(std::move(reply)));
}

void SecretStore::read(const QString& key, Reply reply) { startRead(key, counted(std::move(reply))); }

void SecretStore::remove(const QString& key, Reply reply) { startRemove(key, counted(std::move(reply))); }

void later(const QObject* context, std::function<void()> work) {
    QObject* target = const_cast<QObject*>(context != nullptr ? context : QCoreApplication::instance());
    if (target == nullptr) return work();  // no event loop at all: nothing could come later
    QMetaObject::invokeMethod(target, std::move(work), Qt::QueuedConnection);
}

void answerLater(const SecretStore::Reply& reply, SecretStore::Answer answer, const QObject* context) {
    later(context, [reply, answer = std::move(answer)] { reply(answer); });
}

bool secretRequestOpen() {
    const SecretStore* store = registry::find<SecretStore>();
    return store != nullptr && store->requestsOpen();
}

}  // namespace os
