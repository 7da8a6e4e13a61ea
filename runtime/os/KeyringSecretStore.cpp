#include "runtime/os/SecretStore.h"

#include <qt6keychain/keychain.h>

namespace os {
namespace {

SecretStore::Status statusOf(QKeychain::Error error) {
    switch (error) {
    case QKeychain::NoError: return SecretStore::Status::Ok;
    case QKeychain::EntryNotFound: return SecretStore::Status::NotFound;
    // The user or the keyring said no: that choice stands, nothing goes to the file instead.
    case QKeychain::AccessDeniedByUser:
    case QKeychain::AccessDenied:
    case QKeychain::CouldNotDeleteEntry: return SecretStore::Status::Failed;
    // No keyring, or none that answers on the bus (no session bus, no default collection).
    default: return SecretStore::Status::Unavailable;
    }
}

/// Starts a keychain job; its reply comes when the job reports (asynchronously, from the event
/// loop). A job destroyed before it reported (the store went while the keyring waited for its
/// user) is answered Unavailable: an unfinished job never counts as done.
void run(QKeychain::Job* job, const SecretStore::Reply& reply,
         std::function<SecretStore::Answer(QKeychain::Job&)> answerOf) {
    job->setAutoDelete(false);
    auto finished = std::make_shared<bool>(false);
    QObject::connect(job, &QKeychain::Job::finished, job, [job, reply, finished, answerOf](QKeychain::Job*) {
        *finished = true;
        // The reply runs in a turn of its own, outside the bus's handler.
        answerLater(reply, answerOf(*job));
        job->deleteLater();
    });
    QObject::connect(job, &QObject::destroyed, [reply, finished] {
        if (!*finished) answerLater(reply, {SecretStore::Status::Unavailable, {}});
    });
    job->start();
}

SecretStore::Answer statusAnswer(QKeychain::Job& job) { return {statusOf(job.error()), {}}; }

}  // namespace

KeyringSecretStore::KeyringSecretStore(QString service)
    : service_(std::move(service)), jobs_(std::make_unique<QObject>()) {}

KeyringSecretStore::~KeyringSecretStore() = default;

void KeyringSecretStore::startWrite(const QString& key, const QString& secret, Reply reply) {
    auto* job = new QKeychain::WritePasswordJob(service_, jobs_.get());
    job->setKey(key);
    job->setTextData(secret);
    run(job, reply, statusAnswer);
}

void KeyringSecretStore::startRead(const QString& key, Reply reply) {
    auto* job = new QKeychain::ReadPasswordJob(service_, jobs_.get());
    job->setKey(key);
    run(job, reply, [](QKeychain::Job& finished) {
        Answer answer = statusAnswer(finished);
        if (answer.status == Status::Ok) answer.secret = static_cast<QKeychain::ReadPasswordJob&>(finished).textData();
        return answer;
    });
}

void KeyringSecretStore::startRemove(const QString& key, Reply reply) {
    auto* job = new QKeychain::DeletePasswordJob(service_, jobs_.get());
    job->setKey(key);
    run(job, reply, [](QKeychain::Job& finished) {
        Answer answer = statusAnswer(finished);
        if (answer.status == Status::NotFound) answer.status = Status::Ok;
        return answer;
    });
}

}  // namespace os
