#include "runtime/os/SecretStore.h"

#include "runtime/registry/Registry.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace os {

SecretStore::Reply SecretStore::counted(Reply reply) {
    ++*open_;
    // Copies of the reply travel through the implementations: the first call counts, and the
    // request stays open until then even when the store itself has gone.
    auto answered = std::make_shared<bool>(false);
    return [open = open_, answered, reply = std::move(reply)](const Answer& answer) {
        if (std::exchange(*answered, true)) return;
        --*open;
        if (reply) reply(answer);
    };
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
