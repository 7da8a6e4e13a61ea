/*
 * Describes where a password comes from and fetches it on demand. A source built from a stored
 * setting holds either a secret's key or the password itself; resolve() turns both into one
 * callback.
 */
#include "mail/MailRequest.h"

#include "runtime/os/SecretStore.h"
#include "runtime/os/Services.h"

namespace mail {
namespace {
const QString kReferencePrefix = QStringLiteral("secret-store:");
}

PasswordSource PasswordSource::fromSecretStore(const QString& key) {
    PasswordSource source;
    source.kind_ = Kind::SecretStore;
    source.secretKey_ = key;
    return source;
}

PasswordSource PasswordSource::typed(const QString& password) {
    PasswordSource source;
    // An empty password becomes Kind::None, which resolve() answers with an empty text, not with a
    // failure.
    source.kind_ = password.isEmpty() ? Kind::None : Kind::Typed;
    source.typed_ = password;
    return source;
}

PasswordSource PasswordSource::fromStoredValue(const QString& value) {
    // "secret-store:smtp" gives the key "smtp"; the match is case-sensitive.
    if (value.startsWith(kReferencePrefix)) return fromSecretStore(value.mid(kReferencePrefix.size()));
    return typed(value);
}

void PasswordSource::resolve(std::function<void(const std::optional<QString>&)> done) const {
    if (kind_ != Kind::SecretStore) {
        // Known at once, handed over in a later turn all the same: one way for every source.
        const QString known = kind_ == Kind::Typed ? typed_ : QString();
        os::later(nullptr, [done, known] { done(known); });
        return;
    }
    os::services().secrets().read(secretKey_, [done](const os::SecretStore::Answer& answer) {
        // Only a failed read yields nothing, so callers can tell it from an empty password.
        if (answer.status == os::SecretStore::Status::Ok) done(answer.secret);
        else done(std::nullopt);
    });
}

}  // namespace mail
