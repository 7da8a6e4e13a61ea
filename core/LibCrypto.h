#pragma once
// OpenSSL's libcrypto, loaded the first time a password is hashed. Most databases have no access
// passwords, and the library costs well over a megabyte of resident memory in a program that
// otherwise never needs it, so the program does not link it; the derivation itself must stay
// libcrypto's fast one (hundreds of thousands of iterations at every login).

#include <QByteArray>
#include <QString>

namespace libcrypto {

/// PBKDF2-HMAC-SHA256 of `secret` with `salt`, `iterations` rounds and `size` bytes of output
/// from the library `name` of major `version` ("crypto", 3 is the system's libcrypto.so.3).
/// Raises 51 when the library or its functions cannot be loaded or the derivation fails.
QByteArray pbkdf2HmacSha256(const QByteArray& secret, const QByteArray& salt, int iterations, int size,
                            const QString& name = QStringLiteral("crypto"), int version = 3);

}  // namespace libcrypto
