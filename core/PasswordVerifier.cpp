#include "core/PasswordVerifier.h"

#include "runtime/vb/VbError.h"

#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace passwords {

namespace {

constexpr qint32 kInternalError = 51;
constexpr auto kBase64 = QByteArray::Base64Encoding;
const QChar kSeparator = QLatin1Char('$');

/// Overwrites a buffer that held a password before it is freed.
class ScrubbedBytes {
public:
    explicit ScrubbedBytes(QByteArray bytes) : bytes_(std::move(bytes)) {}
    ~ScrubbedBytes() { OPENSSL_cleanse(bytes_.data(), size_t(bytes_.size())); }
    ScrubbedBytes(const ScrubbedBytes&) = delete;
    ScrubbedBytes& operator=(const ScrubbedBytes&) = delete;
    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

/// Only the decimal digits of a count in range, without a sign or leading zeros.
std::optional<int> iterationsOf(const QString& text) {
    if (text.isEmpty() || text.size() > 9 || text.front() == QLatin1Char('0')) return std::nullopt;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    const int count = text.toInt();
    if (count < kIterations || count > kMaxIterations) return std::nullopt;
    return count;
}

/// The bytes of canonical Base64 of exactly `size` bytes; nullopt for anything else.
std::optional<QByteArray> bytesOf(const QString& text, qsizetype size) {
    const QByteArray encoded = text.toLatin1();
    if (QString::fromLatin1(encoded) != text) return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(encoded, kBase64 | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != size) return std::nullopt;
    if (decoded.decoded.toBase64(kBase64) != encoded) return std::nullopt;
    return decoded.decoded;
}

QByteArray randomSalt() {
    QByteArray salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
        vb::Raise(kInternalError, QStringLiteral("Internal error: no random salt for the password verifier"));
    return salt;
}

}  // namespace

std::optional<Verifier> parseVerifier(const QString& text) {
    const QStringList parts = text.split(kSeparator);
    if (parts.size() != 4 || parts[0] != kScheme) return std::nullopt;
    const std::optional<int> iterations = iterationsOf(parts[1]);
    const std::optional<QByteArray> salt = bytesOf(parts[2], kSaltBytes);
    const std::optional<QByteArray> hash = bytesOf(parts[3], kHashBytes);
    if (!iterations || !salt || !hash) return std::nullopt;
    return Verifier{*iterations, *salt, *hash};
}

QString verifierText(const Verifier& verifier) {
    return QStringList{kScheme, QString::number(verifier.iterations),
                       QString::fromLatin1(verifier.salt.toBase64(kBase64)),
                       QString::fromLatin1(verifier.hash.toBase64(kBase64))}
        .join(kSeparator);
}

QByteArray deriveHash(const QString& password, const QByteArray& salt, int iterations) {
    const ScrubbedBytes secret(password.toUtf8());
    QByteArray hash(kHashBytes, '\0');
    const int done = PKCS5_PBKDF2_HMAC(secret.bytes().constData(), int(secret.bytes().size()),
                                       reinterpret_cast<const unsigned char*>(salt.constData()),
                                       int(salt.size()), iterations, EVP_sha256(), kHashBytes,
                                       reinterpret_cast<unsigned char*>(hash.data()));
    if (done != 1) vb::Raise(kInternalError, QStringLiteral("Internal error: the password could not be hashed"));
    return hash;
}

QString makeVerifier(const QString& password) {
    const QByteArray salt = randomSalt();
    return verifierText({kIterations, salt, deriveHash(password, salt, kIterations)});
}

Check checkPassword(const QString& password, const QString& storedVerifier) {
    const std::optional<Verifier> stored = parseVerifier(storedVerifier);
    if (!stored) return Check::Malformed;
    const QByteArray typed = deriveHash(password, stored->salt, stored->iterations);
    const bool equal = CRYPTO_memcmp(typed.constData(), stored->hash.constData(), size_t(kHashBytes)) == 0;
    return equal ? Check::Match : Check::Mismatch;
}

}  // namespace passwords
