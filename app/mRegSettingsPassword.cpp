// The preferences' SMTP password: kept in the secret store, the settings key EmailPassword
// holding only a reference to it. The secret store answers later (a keyring may first wait for
// its user): the start takes only the key's text and asks for the secret as deferred secret-store
// work, or at once when a window needs the password first; until the answer comes the password
// is unknown, and windows that show it fill it in when it comes.

#include "app/mRegSettings.h"

#include "core/ErrTrap.h"
#include "core/PreferenceState.h"
#include "runtime/os/SecretStore.h"
#include "runtime/os/Services.h"
#include "runtime/vb/Settings.h"
#include "storage/DeferredSecretWork.h"

#include <QCoreApplication>
#include <QPointer>
#include <optional>
#include <vector>

namespace mRegSettings {
namespace {

const QString kPasswordKey = QStringLiteral("EmailPassword");

struct Waiter {
    QPointer<const QObject> context;
    std::function<void()> known;
};

struct PasswordState {
    /// The key's text, not read through yet.
    std::optional<QString> unread;
    /// A read of the secret is under way.
    bool reading = false;
    /// A password stored in clear by an earlier version, known but not moved into the secret
    /// store yet.
    std::optional<QString> owedMove;
    /// The move is under way.
    bool moving = false;
    /// Counts the changes of the password: a read answered after one is out of date.
    quint64 changes = 0;
    /// The password that the key and the secret store hold as far as this run knows: a save
    /// of the same password writes nothing.
    QString kept;
    /// Who waits for the password to be known.
    std::vector<Waiter> waiting;
};

PasswordState& state() {
    static PasswordState instance;
    return instance;
}

/// The password is known (or its read is over for now): those waiting learn it.
void tellWaiting() {
    std::vector<Waiter> waiting = std::move(state().waiting);
    state().waiting.clear();
    for (const Waiter& waiter : waiting)
        if (waiter.context != nullptr) waiter.known();
}

/// The password as known from now on.
void know(const QString& password) {
    PasswordState& s = state();
    s.unread.reset();
    s.reading = false;
    gEmailPassword = password;
    s.kept = password;
}

/// A password stored in clear by an earlier version moves into the secret store; the key names
/// the secret only once the store holds it, so a failed move loses nothing (it is tried again
/// when the password is next asked for).
void moveIntoSecretStore() {
    PasswordState& s = state();
    if (!s.owedMove || s.moving) return;
    s.moving = true;
    os::services().secrets().write(kEmailPasswordSecretKey, *s.owedMove,
                                   [changes = s.changes](const os::SecretStore::Answer& answer) {
        PasswordState& now = state();
        now.moving = false;
        if (now.changes != changes || answer.status != os::SecretStore::Status::Ok) return;
        ErrTrap::topLevel("mRegSettings.EmailPassword", {}, [&] {
            vb::SaveSetting(kProgramTitle, kPreferencesSection, kPasswordKey, kEmailPasswordReference);
            now.owedMove.reset();
        });
    });
}

/// Asks the secret store for the password the key names, unless that is under way or known.
void startRead() {
    PasswordState& s = state();
    if (!s.unread) return moveIntoSecretStore();
    if (s.reading) return;
    if (*s.unread != kEmailPasswordReference) {
        const QString stored = *s.unread;
        know(stored);
        s.owedMove = stored;
        moveIntoSecretStore();
        return tellWaiting();
    }
    s.reading = true;
    os::services().secrets().read(kEmailPasswordSecretKey,
                                  [changes = s.changes](const os::SecretStore::Answer& answer) {
        PasswordState& now = state();
        if (now.changes != changes) return;  // a password saved meanwhile stands
        now.reading = false;
        if (answer.status == os::SecretStore::Status::Ok) know(answer.secret);
        else if (answer.status == os::SecretStore::Status::NotFound) know(QString());
        // Else a keyring locked or dismissed this time: the reference stays, to be read again.
        tellWaiting();
    });
}

}  // namespace

void TakeStoredEmailPassword(const QString& stored) {
    PasswordState& s = state();
    ++s.changes;
    gEmailPassword.clear();
    s.kept.clear();
    s.unread.reset();
    s.reading = false;
    s.owedMove.reset();
    if (stored.isEmpty()) return;
    s.unread = stored;
    storage::RunSecretWork([] { startRead(); });
}

const QString& EmailPassword() {
    startRead();
    return gEmailPassword;
}

bool EmailPasswordUnknown() { return state().unread.has_value(); }

void WhenEmailPasswordRead(const QObject* context, std::function<void()> known) {
    if (!EmailPasswordUnknown()) return os::later(context, std::move(known));
    state().waiting.push_back({context, std::move(known)});
    startRead();
}

void SaveEmailPassword(const QString& password, std::function<void(bool)> done) {
    PasswordState& s = state();
    const auto answer = [done](bool kept) {
        if (done) os::later(nullptr, [done, kept] { done(kept); });
    };
    // An unchanged password is not written again: a keyring that refuses once (an unlock
    // dismissed) must not cost the stored one. An empty box over a password not read yet is
    // no change either.
    const bool unchanged = s.unread ? password.isEmpty() : password == s.kept;
    gEmailPassword = password;
    if (unchanged) return answer(true);
    ++s.changes;
    s.unread.reset();
    s.reading = false;
    s.owedMove.reset();
    tellWaiting();
    if (password.isEmpty()) {
        os::services().secrets().remove(kEmailPasswordSecretKey);
        vb::SaveSetting(kProgramTitle, kPreferencesSection, kPasswordKey, QString());
        s.kept.clear();
        return answer(true);
    }
    // Refused: the key and the secret keep the password stored before; the new one is never
    // written in clear and serves for this run only.
    os::services().secrets().write(kEmailPasswordSecretKey, password,
                                   [password, done](const os::SecretStore::Answer& stored) {
        bool kept = false;
        ErrTrap::topLevel("mRegSettings.SaveEmailPassword", {}, [&] {
            if (stored.status != os::SecretStore::Status::Ok) return;
            vb::SaveSetting(kProgramTitle, kPreferencesSection, kPasswordKey, kEmailPasswordReference);
            state().kept = password;
            kept = true;
        });
        if (done) done(kept);
    });
}

}  // namespace mRegSettings
