#pragma once
// The access protection of the task database: its one AccessMode row holds a verifier of the
// full-access password (FullPW), a verifier of the read-only password (ReadOnlyPW), Null for a
// mode without a password, and the start-up access mode (DefaultIsFull; Null reads as False).
//
// Everything here fails closed: a stored password that is neither Null nor a well-formed
// verifier locks its mode (no entry is accepted for it), and settings that were never read
// lock both modes.

#include "runtime/vb/Variant.h"

#include <QString>

namespace dao {
class Database;
}

namespace dbaccess {

enum class Mode { Full, ReadOnly };

/// A password field as it stands in the row.
struct StoredPassword {
    enum class State {
        None,      ///< Null: the mode has no password; exactly the empty entry is accepted.
        Verifier,  ///< a well-formed verifier
        Unusable,  ///< anything else: the mode is locked
    };
    State state = State::Unusable;
    /// The field as read, written back unchanged when the password is kept.
    vb::Variant value = vb::Variant::Null();

    static StoredPassword fromField(const vb::Variant& field);
    static StoredPassword none() { return {State::None, vb::Variant::Null()}; }
    /// A new verifier of `password`; an empty password gives none().
    static StoredPassword forPassword(const QString& password);
    bool isSet() const { return state != State::None; }
};

/// The three fields of the row.
struct AccessSettings {
    StoredPassword full;
    StoredPassword readOnly;
    bool defaultIsFull = false;

    const StoredPassword& password(Mode mode) const { return mode == Mode::Full ? full : readOnly; }
    Mode startUpMode() const { return defaultIsFull ? Mode::Full : Mode::ReadOnly; }
};

/// Reads the first AccessMode row. Raises when it cannot be read (3021 when there is none).
AccessSettings ReadAccessMode(const dao::Database& database);
/// Writes the three fields in one update of the first row; the row is unchanged on failure.
void WriteAccessMode(const dao::Database& database, const AccessSettings& settings);

enum class LoginAnswer { Accepted, WrongPassword, ModeLocked };
/// Checks an entry against a mode's stored password: case-sensitive, nothing trimmed.
LoginAnswer CheckEntry(const StoredPassword& stored, const QString& entry);

}  // namespace dbaccess
