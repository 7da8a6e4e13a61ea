#include "runtime/os/SecretStore.h"
#include "runtime/vb/PrivateFolders.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace os {
namespace {

constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const QString kGroup = QStringLiteral("Secrets/");

/// Keys may hold "/" and other characters with a meaning in the file's syntax.
QString entryName(const QString& key) {
    return kGroup + QString::fromLatin1(key.toUtf8().toBase64(QByteArray::Base64UrlEncoding));
}

}  // namespace

FileSecretStore::FileSecretStore(QString path) : path_(std::move(path)) {}

bool FileSecretStore::preparePrivateFile() const {
    const QFileInfo info(path_);
    const QString folder = info.absolutePath();
    if (vb::makePrivateFolders(folder) != 0) return false;
    if (!info.exists()) {
        QFile file(path_);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kPrivateFile)) return false;
    }
    return QFile::setPermissions(path_, kPrivateFile);
}

SecretStore::Status FileSecretStore::write(const QString& key, const QString& secret) {
    if (!preparePrivateFile()) return Status::Failed;
    QSettings file(path_, QSettings::IniFormat);
    file.setValue(entryName(key), QString::fromLatin1(secret.toUtf8().toBase64()));
    file.sync();
    QFile::setPermissions(path_, kPrivateFile);
    return file.status() == QSettings::NoError ? Status::Ok : Status::Failed;
}

SecretStore::Status FileSecretStore::read(const QString& key, QString& secret) {
    if (!QFileInfo::exists(path_)) return Status::NotFound;
    QSettings file(path_, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) return Status::Failed;
    if (!file.contains(entryName(key))) return Status::NotFound;
    secret = QString::fromUtf8(QByteArray::fromBase64(file.value(entryName(key)).toString().toLatin1()));
    return Status::Ok;
}

SecretStore::Status FileSecretStore::remove(const QString& key) {
    if (!QFileInfo::exists(path_)) return Status::Ok;
    QSettings file(path_, QSettings::IniFormat);
    file.remove(entryName(key));
    file.sync();
    return file.status() == QSettings::NoError ? Status::Ok : Status::Failed;
}

FallbackSecretStore::FallbackSecretStore(std::unique_ptr<SecretStore> primary,
                                         std::unique_ptr<SecretStore> fallback)
    : primary_(std::move(primary)), fallback_(std::move(fallback)) {}

SecretStore::Status FallbackSecretStore::write(const QString& key, const QString& secret) {
    const Status status = primary_->write(key, secret);
    if (status == Status::Ok) {
        usingFallback_ = false;
        fallback_->remove(key);
        return status;
    }
    if (status != Status::Unavailable) return status;
    usingFallback_ = true;
    return fallback_->write(key, secret);
}

SecretStore::Status FallbackSecretStore::read(const QString& key, QString& secret) {
    const Status status = primary_->read(key, secret);
    if (status == Status::Ok) return status;
    if (status == Status::Unavailable) usingFallback_ = true;
    const Status fromFile = fallback_->read(key, secret);
    // A keyring that has no such entry while the file has none either: not found.
    return fromFile == Status::NotFound && status != Status::Unavailable ? status : fromFile;
}

SecretStore::Status FallbackSecretStore::remove(const QString& key) {
    const Status fromKeyring = primary_->remove(key);
    const Status fromFile = fallback_->remove(key);
    if (fromFile != Status::Ok) return fromFile;
    return fromKeyring == Status::Unavailable ? Status::Ok : fromKeyring;
}

std::unique_ptr<SecretStore> makeDefaultSecretStore(const QString& service) {
    const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QLatin1Char('/') + service + QStringLiteral("/secrets.conf");
    return std::make_unique<FallbackSecretStore>(std::make_unique<KeyringSecretStore>(service),
                                                 std::make_unique<FileSecretStore>(file));
}

}  // namespace os
