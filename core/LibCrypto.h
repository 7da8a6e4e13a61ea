#pragma once
// OpenSSL's libcrypto, loaded the first time a password is hashed. Most databases have no access
// passwords, and the library costs well over a megabyte of resident memory in a program that
// otherwise never needs it, so the program does not link it; the derivation itself must stay
// libcrypto's fast one (hundreds of thousands of iterations at every login).

#include <QByteArray>
#include <QFunctionPointer>
#include <QLibrary>
#include <QMutex>
#include <optional>

namespace libcrypto {

/// PBKDF2-HMAC-SHA256 of `secret` with `salt`, `iterations` rounds and `size` bytes of output.
/// Raises 51 when the library or its functions cannot be loaded or the derivation fails.
QByteArray pbkdf2HmacSha256(const QByteArray& secret, const QByteArray& salt, int iterations, int size);

/// Where the derivation's library comes from, found in the registry: by default the system's
/// libcrypto.so.3. It is loaded once; what that load answered is kept for the source's life, a
/// failure too, so a missing library is not searched for again at every login.
class LibrarySource {
public:
    virtual ~LibrarySource() = default;
    /// The address of `symbol` in the library, loaded on first use; nullptr when missing.
    QFunctionPointer resolve(const char* symbol);

protected:
    /// Loads the library into `library`; false when it cannot be loaded. Called once.
    virtual bool load(QLibrary& library);

private:
    QMutex mutex_;
    QLibrary library_;  // leaves the library loaded when it goes, as OpenSSL's global state needs
    std::optional<bool> loaded_;
};

}  // namespace libcrypto
