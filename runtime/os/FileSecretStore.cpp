/*
 * Keeps secrets as entries of an INI file and joins that store with a primary one, so that the
 * file serves when the primary is unavailable. FileSecretStore does its work at once in writeNow,
 * readNow and removeNow and passes the result to answerLater. FallbackSecretStore chains replies
 * instead: the primary's answer decides whether the file is asked, and usingFallback_ notes when
 * it had to be.
 */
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
    // QSettings takes "/" as a group separator, and the URL-safe Base64 alphabet has none. The key
    // "a/b" becomes "Secrets/YS9i".
    return kGroup + QString::fromLatin1(key.toUtf8().toBase64(QByteArray::Base64UrlEncoding));
}

}  // namespace

FileSecretStore::FileSecretStore(QString path) : path_(std::move(path)) {}

// Must succeed before a secret is written, so that the file already has its owner-only mode when
// QSettings opens it.
bool FileSecretStore::preparePrivateFile() const {
    const QFileInfo info(path_);
    const QString folder = info.absolutePath();
    if (vb::makePrivateFolders(folder) != 0) return false;
    if (!info.exists()) {
        QFile file(path_);
        // NewOnly fails if something has appeared at the path since the check, and the mode
        // applies from creation on.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kPrivateFile)) return false;
    }
    return QFile::setPermissions(path_, kPrivateFile);
}

SecretStore::Status FileSecretStore::writeNow(const QString& key, const QString& secret) {
    if (!preparePrivateFile()) return Status::Failed;
    QSettings file(path_, QSettings::IniFormat);
    // Base64 keeps the value in plain ASCII, so neither the INI syntax nor the Latin-1 conversion
    // in readNow can change it.
    file.setValue(entryName(key), QString::fromLatin1(secret.toUtf8().toBase64()));
    file.sync();
    // The sync may put a new file in place of the old one, so the mode is set again.
    QFile::setPermissions(path_, kPrivateFile);
    return file.status() == QSettings::NoError ? Status::Ok : Status::Failed;
}

SecretStore::Answer FileSecretStore::readNow(const QString& key) {
    if (!QFileInfo::exists(path_)) return {Status::NotFound, {}};
    QSettings file(path_, QSettings::IniFormat);
    // An unreadable or malformed file is Failed, not NotFound, so it is not mistaken for a secret
    // that was never stored.
    if (file.status() != QSettings::NoError) return {Status::Failed, {}};
    if (!file.contains(entryName(key))) return {Status::NotFound, {}};
    return {Status::Ok, QString::fromUtf8(QByteArray::fromBase64(file.value(entryName(key)).toString().toLatin1()))};
}

SecretStore::Status FileSecretStore::removeNow(const QString& key) {
    // Removing from a file that does not exist is a success, since the entry is gone either way.
    if (!QFileInfo::exists(path_)) return Status::Ok;
    QSettings file(path_, QSettings::IniFormat);
    file.remove(entryName(key));
    file.sync();
    return file.status() == QSettings::NoError ? Status::Ok : Status::Failed;
}

void FileSecretStore::startWrite(const QString& key, const QString& secret, Reply reply) {
    answerLater(reply, {writeNow(key, secret), {}});
}

void FileSecretStore::startRead(const QString& key, Reply reply) { answerLater(reply, readNow(key)); }

void FileSecretStore::startRemove(const QString& key, Reply reply) { answerLater(reply, {removeNow(key), {}}); }

FallbackSecretStore::FallbackSecretStore(std::unique_ptr<SecretStore> primary,
                                         std::unique_ptr<SecretStore> fallback)
    : primary_(std::move(primary)), fallback_(std::move(fallback)) {}

void FallbackSecretStore::startWrite(const QString& key, const QString& secret, Reply reply) {
    // The callback holds its own copies of the members it needs and not this, because the reply
    // may come after this call has returned.
    auto fromKeyring = [key, secret, reply, fallback = fallback_, inFile = usingFallback_](const Answer& answer) {
        if (answer.status == Status::Ok) {
            *inFile = false;
            // Drops an older copy in the file, which a later read could otherwise return once the
            // keyring has no answer. The reply does not depend on this removal.
            fallback->remove(key);
            reply(answer);
            return;
        }
        // Only Unavailable leads to the file; any other failure goes to the caller and nothing is
        // stored there.
        if (answer.status != Status::Unavailable) {
            reply(answer);
            return;
        }
        *inFile = true;
        fallback->write(key, secret, reply);
    };
    primary_->write(key, secret, fromKeyring);
}

void FallbackSecretStore::startRead(const QString& key, Reply reply) {
    primary_->read(key, [key, reply, fallback = fallback_, inFile = usingFallback_](const Answer& fromKeyring) {
        if (fromKeyring.status == Status::Ok) {
            reply(fromKeyring);
            return;
        }
        // Unlike a write, a read tries the file after any answer but Ok, since the secret may have
        // been stored there while the keyring was away. If the keyring says Failed and the file
        // NotFound, the caller gets Failed.
        const bool unavailable = fromKeyring.status == Status::Unavailable;
        if (unavailable) *inFile = true;
        fallback->read(key, [reply, fromKeyring, unavailable](const Answer& fromFile) {
            // A keyring that has no such entry while the file has none either: not found.
            reply(fromFile.status == Status::NotFound && !unavailable ? fromKeyring : fromFile);
        });
    });
}

void FallbackSecretStore::startRemove(const QString& key, Reply reply) {
    primary_->remove(key, [key, reply, fallback = fallback_](const Answer& fromKeyring) {
        // The file is cleared whatever the keyring answered, as either may hold a copy. A failure
        // in the file is reported first; an unavailable keyring then counts as Ok, but a keyring
        // that Failed still gives Failed.
        fallback->remove(key, [reply, fromKeyring](const Answer& fromFile) {
            if (fromFile.status != Status::Ok) reply(fromFile);
            else reply({fromKeyring.status == Status::Unavailable ? Status::Ok : fromKeyring.status, {}});
        });
    });
}

std::unique_ptr<SecretStore> makeDefaultSecretStore(const QString& service) {
    const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QLatin1Char('/') + service + QStringLiteral("/secrets.conf");
    return std::make_unique<FallbackSecretStore>(std::make_unique<KeyringSecretStore>(service),
                                                 std::make_unique<FileSecretStore>(file));
}

}  // namespace os
