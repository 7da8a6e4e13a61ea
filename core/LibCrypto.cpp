#include "core/LibCrypto.h"

#include "runtime/registry/Registry.h"
#include "runtime/vb/VbError.h"

#include <QMutexLocker>
#include <openssl/evp.h>

namespace libcrypto {

namespace {

constexpr qint32 kInternalError = 51;

// The types come from OpenSSL's own declarations, so a mismatch fails to compile; naming the
// functions only in decltype references no symbol, so nothing links the library.
using Pbkdf2Function = decltype(&PKCS5_PBKDF2_HMAC);
using Sha256Function = decltype(&EVP_sha256);

struct Functions {
    Pbkdf2Function pbkdf2 = nullptr;
    Sha256Function sha256 = nullptr;
};

[[noreturn]] void raiseHashFailed() {
    vb::Raise(kInternalError, QStringLiteral("Internal error: the password could not be hashed"));
}

/// The library's functions, or empty ones when it or they are missing.
Functions functions() {
    LibrarySource& source = registry::get<LibrarySource>([] { return std::make_shared<LibrarySource>(); });
    Functions found;
    found.pbkdf2 = reinterpret_cast<Pbkdf2Function>(source.resolve("PKCS5_PBKDF2_HMAC"));
    found.sha256 = reinterpret_cast<Sha256Function>(source.resolve("EVP_sha256"));
    return found;
}

}  // namespace

QFunctionPointer LibrarySource::resolve(const char* symbol) {
    const QMutexLocker lock(&mutex_);
    if (!loaded_) loaded_ = load(library_);
    return *loaded_ ? library_.resolve(symbol) : nullptr;
}

bool LibrarySource::load(QLibrary& library) {
    library.setFileNameAndVersion(QStringLiteral("crypto"), 3);
    return library.load();
}

QByteArray pbkdf2HmacSha256(const QByteArray& secret, const QByteArray& salt, int iterations, int size) {
    const Functions functions = libcrypto::functions();
    if (!functions.pbkdf2 || !functions.sha256) raiseHashFailed();
    QByteArray hash(size, '\0');
    const int done = functions.pbkdf2(secret.constData(), int(secret.size()),
                                      reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                                      iterations, functions.sha256(), size,
                                      reinterpret_cast<unsigned char*>(hash.data()));
    if (done != 1) raiseHashFailed();
    return hash;
}

}  // namespace libcrypto
