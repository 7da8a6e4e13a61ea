#pragma once
// Access passwords are never stored. The task database keeps a salted, deliberately slow
// verifier of each one, derived with PBKDF2-HMAC-SHA256 (OpenSSL's libcrypto, loaded on first use) and written as
//
//   pbkdf2-sha256$<iterations>$<salt>$<hash>
//
// with the 16 random salt bytes and the 32 hash bytes in standard Base64 (about 90 characters,
// well inside the 255 characters of the password fields). A typed password is checked by
// deriving its hash again with the stored salt and iteration count and comparing the two in
// constant time. The password counts as its UTF-8 bytes exactly as typed: case and blanks
// count, nothing is trimmed, and any length is accepted.

#include <QByteArray>
#include <QString>
#include <optional>

namespace passwords {

inline const QString kScheme = QStringLiteral("pbkdf2-sha256");
/// The iterations of every new verifier; also the fewest a stored verifier may have.
inline constexpr int kIterations = 600000;
/// A stored count above this is refused as malformed: it would hold the login for minutes.
inline constexpr int kMaxIterations = 10000000;
inline constexpr int kSaltBytes = 16;
inline constexpr int kHashBytes = 32;

/// The parts of a verifier.
struct Verifier {
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

/// The parts of a well-formed verifier text; nullopt for anything else (another scheme, an
/// iteration count out of range, Base64 that is not canonical, a salt or hash of another size).
std::optional<Verifier> parseVerifier(const QString& text);
/// The stored text of a verifier.
QString verifierText(const Verifier& verifier);
/// The PBKDF2-HMAC-SHA256 hash of the password's UTF-8 bytes. Raises 51 when libcrypto fails.
QByteArray deriveHash(const QString& password, const QByteArray& salt, int iterations);
/// A new verifier for `password` with a fresh random salt and kIterations.
QString makeVerifier(const QString& password);

enum class Check { Match, Mismatch, Malformed };
/// Checks a typed password against a stored verifier text; a text that is not a well-formed
/// verifier answers Malformed and never matches.
Check checkPassword(const QString& password, const QString& storedVerifier);

}  // namespace passwords
