#include "core/PasswordVerifier.h"

#include "core/LibCrypto.h"

#include <QRandomGenerator>
#include <QStringList>

namespace passwords {

namespace {

constexpr auto kBase64 = QByteArray::Base64Encoding;
const QChar kSeparator = QLatin1Char('$');

/// Overwrites a buffer that held a password before it is freed.
class ScrubbedBytes {
public:
    explicit ScrubbedBytes(QByteArray bytes) : bytes_(std::move(bytes)) {}
    ~ScrubbedBytes() {
        // Writes through a volatile pointer, so the compiler cannot drop them as dead stores.
        volatile char* byte = bytes_.data();
        for (qsizetype i = 0; i < bytes_.size(); ++i) byte[i] = 0;
    }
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

/// Salt from the operating system's random source (QRandomGenerator::system() never falls back
/// to a predictable generator).
QByteArray randomSalt() {
    static_assert(kSaltBytes % sizeof(quint32) == 0);
    QByteArray salt(kSaltBytes, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / sizeof(quint32));
    return salt;
}

/// Compares two equally long byte strings in time that does not depend on where they differ,
/// so the time of a failed login tells nothing about the stored hash.
bool equalInConstantTime(const QByteArray& first, const QByteArray& second) {
    if (first.size() != second.size()) return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < first.size(); ++i)
        difference |= static_cast<unsigned char>(first[i] ^ second[i]);
    return difference == 0;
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
    return libcrypto::pbkdf2HmacSha256(secret.bytes(), salt, iterations, kHashBytes);
}

QString makeVerifier(const QString& password) {
    const QByteArray salt = randomSalt();
    return verifierText({kIterations, salt, deriveHash(password, salt, kIterations)});
}

Check checkPassword(const QString& password, const QString& storedVerifier) {
    const std::optional<Verifier> stored = parseVerifier(storedVerifier);
    if (!stored) return Check::Malformed;
    const QByteArray typed = deriveHash(password, stored->salt, stored->iterations);
    return equalInConstantTime(typed, stored->hash) ? Check::Match : Check::Mismatch;
}

}  // namespace passwords
