// The preferences' SMTP password: kept in the secret store, the settings key EmailPassword
// holding only a reference to it. Reading it may have to wait for the user (a keyring to
// unlock), so the start takes only the key's text and reads the secret later, as deferred
// secret-store work, or at once when a window needs the password first.

#include "app/mRegSettings.h"

#include "core/PreferenceState.h"
#include "runtime/os/SecretStore.h"
#include "runtime/os/Services.h"
#include "runtime/vb/Settings.h"
#include "storage/DeferredSecretWork.h"

#include <optional>

namespace mRegSettings {
namespace {

const QString kPasswordKey = QStringLiteral("EmailPassword");

struct PasswordState {
    /// The key's text, not read through yet.
    std::optional<QString> unread;
    /// The password that the key and the secret store hold as far as this run knows: a save
    /// of the same password writes nothing.
    QString kept;
};

PasswordState& state() {
    static PasswordState instance;
    return instance;
}

/// The password behind the key's text: a reference is looked up in the secret store (nothing
/// when the store cannot give it now: the reference stays, to be read again); a password stored
/// in clear by an earlier version moves into the secret store.
std::optional<QString> passwordFrom(const QString& stored) {
    if (stored.isEmpty()) return QString();
    QString secret;
    if (stored == kEmailPasswordReference) {
        switch (os::services().secrets().read(kEmailPasswordSecretKey, secret)) {
        case os::SecretStore::Status::Ok: return secret;
        case os::SecretStore::Status::NotFound: return QString();
        default: return std::nullopt;  // a keyring locked or dismissed this time
        }
    }
    // Moved only once the secret store holds it: a failed move must not lose the password.
    if (os::services().secrets().write(kEmailPasswordSecretKey, stored) == os::SecretStore::Status::Ok)
        vb::SaveSetting(kProgramTitle, kPreferencesSection, kPasswordKey, kEmailPasswordReference);
    return stored;
}

}  // namespace

void TakeStoredEmailPassword(const QString& stored) {
    PasswordState& s = state();
    gEmailPassword.clear();
    s.kept.clear();
    s.unread.reset();
    if (stored.isEmpty()) return;
    s.unread = stored;
    storage::RunSecretWork([] { EmailPassword(); });
}

const QString& EmailPassword() {
    PasswordState& s = state();
    if (s.unread) {
        // Forgotten only once read: a failed read (or a failed move, raised) tries again later.
        const std::optional<QString> password = passwordFrom(*s.unread);
        if (!password) return gEmailPassword;
        s.unread.reset();
        gEmailPassword = *password;
        s.kept = gEmailPassword;
    }
    return gEmailPassword;
}

bool SaveEmailPassword(const QString& password) {
    PasswordState& s = state();
    EmailPassword();
    gEmailPassword = password;
    // An unchanged password is not written again: a keyring that refuses once (an unlock
    // dismissed) must not cost the stored one.
    if (password == s.kept) return true;
    os::SecretStore& secrets = os::services().secrets();
    if (password.isEmpty()) {
        secrets.remove(kEmailPasswordSecretKey);
        vb::SaveSetting(kProgramTitle, kPreferencesSection, kPasswordKey, QString());
        s.kept.clear();
        s.unread.reset();
        return true;
    }
    // Refused: the key and the secret keep the password stored before; the new one is never
    // written in clear and serves for this run only.
    if (secrets.write(kEmailPasswordSecretKey, password) != os::SecretStore::Status::Ok) return false;
    vb::SaveSetting(kProgramTitle, kPreferencesSection, kPasswordKey, kEmailPasswordReference);
    s.kept = password;
    s.unread.reset();  // replaces a stored password that could not be read
    return true;
}

}  // namespace mRegSettings
