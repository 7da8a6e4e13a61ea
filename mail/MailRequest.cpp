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
    source.kind_ = password.isEmpty() ? Kind::None : Kind::Typed;
    source.typed_ = password;
    return source;
}

PasswordSource PasswordSource::fromStoredValue(const QString& value) {
    if (value.startsWith(kReferencePrefix)) return fromSecretStore(value.mid(kReferencePrefix.size()));
    return typed(value);
}

bool PasswordSource::resolve(QString& password) const {
    switch (kind_) {
    case Kind::None:
        password.clear();
        return true;
    case Kind::Typed:
        password = typed_;
        return true;
    case Kind::SecretStore:
        return os::services().secrets().read(secretKey_, password) == os::SecretStore::Status::Ok;
    }
    return false;
}

}  // namespace mail
