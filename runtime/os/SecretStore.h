#pragma once
// Storage of secrets (mail passwords): the desktop keyring, or, where no keyring answers, a
// file that only the user can read. Callers keep only the key of a secret elsewhere.

#include <QString>
#include <memory>

namespace os {

class SecretStore {
public:
    enum class Status { Ok, NotFound, Unavailable, Failed };
    virtual ~SecretStore() = default;
    virtual Status write(const QString& key, const QString& secret) = 0;
    virtual Status read(const QString& key, QString& secret) = 0;
    /// Removing a key that does not exist is Ok.
    virtual Status remove(const QString& key) = 0;
    /// True when secrets end up in the private file rather than a keyring (the options window
    /// tells the user so).
    virtual bool keepsSecretsInFile() const = 0;
};

/// Marks a secret request that waits for its answer: a keyring runs a nested event loop until the
/// user unlocks it or dismisses its prompt, and timers fire inside that loop. Work that must not
/// run nested in such a wait (the minute's check) asks secretRequestWaiting() and comes back
/// once it is over.
class SecretRequestWait {
public:
    SecretRequestWait();
    ~SecretRequestWait();
    SecretRequestWait(const SecretRequestWait&) = delete;
    SecretRequestWait& operator=(const SecretRequestWait&) = delete;
};

/// True while a SecretRequestWait is alive.
bool secretRequestWaiting();

/// The desktop keyring through QtKeychain (Secret Service or KWallet), under one service name.
class KeyringSecretStore : public SecretStore {
public:
    explicit KeyringSecretStore(QString service);
    Status write(const QString& key, const QString& secret) override;
    Status read(const QString& key, QString& secret) override;
    Status remove(const QString& key) override;
    bool keepsSecretsInFile() const override { return false; }

private:
    QString service_;
};

/// A 0600 file in a 0700 folder. The values are base64 only to keep any text intact in the
/// file's syntax; this is no protection beyond the file's permissions.
class FileSecretStore : public SecretStore {
public:
    explicit FileSecretStore(QString path);
    Status write(const QString& key, const QString& secret) override;
    Status read(const QString& key, QString& secret) override;
    Status remove(const QString& key) override;
    bool keepsSecretsInFile() const override { return true; }
    const QString& path() const { return path_; }

private:
    bool preparePrivateFile() const;
    QString path_;
};

/// The keyring first; the file when the keyring is unavailable. A secret written to the
/// keyring is removed from the file, so no stale copy stays behind.
class FallbackSecretStore : public SecretStore {
public:
    FallbackSecretStore(std::unique_ptr<SecretStore> primary, std::unique_ptr<SecretStore> fallback);
    Status write(const QString& key, const QString& secret) override;
    Status read(const QString& key, QString& secret) override;
    Status remove(const QString& key) override;
    bool keepsSecretsInFile() const override { return usingFallback_; }

private:
    std::unique_ptr<SecretStore> primary_;
    std::unique_ptr<SecretStore> fallback_;
    bool usingFallback_ = false;
};

/// The default store of the program: the keyring under `service`, else
/// $XDG_CONFIG_HOME/<service>/secrets.conf.
std::unique_ptr<SecretStore> makeDefaultSecretStore(const QString& service);

}  // namespace os
