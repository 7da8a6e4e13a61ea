#pragma once
// What a caller hands to the mail service: one e-mail with its server settings. The password is
// named, not carried: it is read from the secret store when the send starts.

#include <QString>
#include <functional>
#include <optional>

namespace mail {

/// Where the SMTP password of a send comes from.
class PasswordSource {
public:
    /// No password (no login, or an empty one).
    PasswordSource() = default;
    /// The secret stored under `key` in the secret store (os::services().secrets()).
    static PasswordSource fromSecretStore(const QString& key);
    /// A password the user has just typed and not stored (the test buttons); kept in memory.
    static PasswordSource typed(const QString& password);
    /// The stored form of a password field: "secret-store:<key>" names a secret; an empty text
    /// is no password; any other text is taken as the password itself.
    static PasswordSource fromStoredValue(const QString& value);

    enum class Kind { None, SecretStore, Typed };
    Kind kind() const { return kind_; }
    const QString& secretKey() const { return secretKey_; }
    /// Hands the password to `done` later, from the event loop (read from the secret store when
    /// it is kept there); nothing when the store cannot give it.
    void resolve(std::function<void(const std::optional<QString>&)> done) const;

private:
    Kind kind_ = Kind::None;
    QString secretKey_;
    QString typed_;
};

/// One e-mail, as the mail-sending window's public variables held it.
struct MailRequest {
    QString server;            // SMTP server; empty: the mail exchanger of the computer's domain
    QString from;              // sender address
    QString to;                // recipients separated by ";" (at most two)
    qint32 port = 25;
    qint16 priority = 0;       // EmailPriorityLevel: 0 normal, 1 high, 2 low
    bool authentication = false;
    QString userName;
    PasswordSource password;
    qint16 mailFormat = 0;     // EmailBodyFormat: 0 plain text, any other value HTML
    QString subject;
    QString message;
};

}  // namespace mail
