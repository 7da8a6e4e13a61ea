#include "core/LibCrypto.h"

#include "runtime/vb/VbError.h"

#include <QHash>
#include <QLibrary>
#include <QMutex>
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

/// The library's functions, or empty ones when it is missing. A QLibrary that goes out of scope
/// leaves its library loaded, which is what OpenSSL's global state needs.
Functions functionsOf(const QString& name, int version) {
    static QMutex mutex;
    static QHash<QString, Functions> loaded;
    const QMutexLocker lock(&mutex);
    const QString key = name + QLatin1Char('.') + QString::number(version);
    if (const auto found = loaded.constFind(key); found != loaded.cend()) return *found;
    Functions functions;
    QLibrary library(name, version);
    if (library.load()) {
        functions.pbkdf2 = reinterpret_cast<Pbkdf2Function>(library.resolve("PKCS5_PBKDF2_HMAC"));
        functions.sha256 = reinterpret_cast<Sha256Function>(library.resolve("EVP_sha256"));
    }
    loaded.insert(key, functions);
    return functions;
}

}  // namespace

QByteArray pbkdf2HmacSha256(const QByteArray& secret, const QByteArray& salt, int iterations, int size,
                            const QString& name, int version) {
    const Functions functions = functionsOf(name, version);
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
