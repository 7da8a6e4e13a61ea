#include "runtime/os/SecretStore.h"

#include <QEventLoop>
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

/// Runs a keychain job to its end (the jobs report asynchronously).
SecretStore::Status runJob(QKeychain::Job& job) {
    job.setAutoDelete(false);
    const SecretRequestWait waiting;
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return statusOf(job.error());
}

}  // namespace

KeyringSecretStore::KeyringSecretStore(QString service) : service_(std::move(service)) {}

SecretStore::Status KeyringSecretStore::write(const QString& key, const QString& secret) {
    QKeychain::WritePasswordJob job(service_);
    job.setKey(key);
    job.setTextData(secret);
    return runJob(job);
}

SecretStore::Status KeyringSecretStore::read(const QString& key, QString& secret) {
    QKeychain::ReadPasswordJob job(service_);
    job.setKey(key);
    const Status status = runJob(job);
    if (status == Status::Ok) secret = job.textData();
    return status;
}

SecretStore::Status KeyringSecretStore::remove(const QString& key) {
    QKeychain::DeletePasswordJob job(service_);
    job.setKey(key);
    const Status status = runJob(job);
    return status == Status::NotFound ? Status::Ok : status;
}

}  // namespace os
