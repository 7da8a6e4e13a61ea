// The verifiers of the access passwords: their stored form, the derivation itself, and that
// nothing but a well-formed verifier of the very same password ever matches.

#include "core/PasswordVerifier.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using passwords::Check;

namespace {

// Checks the text form of a password verifier from both ends. makeVerifier produces real ones,
// which checkPassword must match or refuse, while verifierText and parseVerifier take a text apart
// and rebuild it so that a single part can be altered. The text has four parts joined by dollar
// signs: scheme, iteration count, salt and hash, the last two in Base64. The derivation itself is
// compared with a published vector through deriveHash, apart from the text form.
QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// Replaces one part of a verifier and leaves the others as they were: index 1 with "600001"
// changes the count alone. The index must exist, 0 to 3 for a well-formed verifier, because the
// list is written to without a check.
QString withPart(const QString& verifier, int index, const QString& part) {
    QStringList parts = verifier.split(QLatin1Char('$'));
    parts[index] = part;
    return parts.join(QLatin1Char('$'));
}

}  // namespace

TEST(PasswordVerifierTest, ANewVerifierHasTheStoredFormAndAFreshSalt) {
    const QString first = passwords::makeVerifier(QStringLiteral("Secret"));
    const QString second = passwords::makeVerifier(QStringLiteral("Secret"));
    // The lengths follow from Base64: 16 salt bytes give 22 characters and two padding signs, 32
    // hash bytes give 43 and one.
    static const QRegularExpression form(
        QStringLiteral("^pbkdf2-sha256\\$600000\\$[A-Za-z0-9+/]{22}==\\$[A-Za-z0-9+/]{43}=$"));
    EXPECT_TRUE(form.match(first).hasMatch()) << first.toStdString();
    // The form adds up to 13 + 1 + 6 + 1 + 24 + 1 + 44 = 90 characters, so the limit leaves ample
    // room.
    EXPECT_LE(first.size(), 255);
    EXPECT_FALSE(first.contains(QStringLiteral("Secret")));
    // The same password twice gives two different texts (a random salt), both of which match.
    EXPECT_NE(first.section(QLatin1Char('$'), 2, 2), second.section(QLatin1Char('$'), 2, 2));
    EXPECT_EQ(passwords::checkPassword(QStringLiteral("Secret"), first), Check::Match);
    EXPECT_EQ(passwords::checkPassword(QStringLiteral("Secret"), second), Check::Match);
}

TEST(PasswordVerifierTest, TheDerivationIsPbkdf2HmacSha256OfTheUtf8Bytes) {
    // RFC 7914, section 11: P = "passwd", S = "salt", c = 1 (the first 32 of its 64 bytes).
    EXPECT_EQ(passwords::deriveHash(QStringLiteral("passwd"), "salt", 1),
              hex("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"));
    // A password outside Latin-1 is hashed as UTF-8, so every character counts.
    const QString greek = QString::fromUtf8("\xce\xb1\xce\xb2\xce\xb3");
    // A conversion to Latin-1 would turn each of the three Greek letters into a question mark, and
    // both calls would then return the same hash.
    EXPECT_NE(passwords::deriveHash(greek, "salt", 1), passwords::deriveHash(QStringLiteral("???"), "salt", 1));
}

TEST(PasswordVerifierTest, OnlyTheExactPasswordMatches) {
    const QString stored = passwords::makeVerifier(QStringLiteral("Pass Word"));
    const struct {
        const char* entry;
        Check expected;
    } cases[] = {
        {"Pass Word", Check::Match},    {"pass word", Check::Mismatch}, {"Pass Word ", Check::Mismatch},
        {" Pass Word", Check::Mismatch}, {"PassWord", Check::Mismatch},  {"", Check::Mismatch},
    };
    // Case and blanks count, at the ends as well as inside. The stored text is well-formed
    // throughout, so a wrong entry gives Mismatch and not Malformed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(passwords::checkPassword(QString::fromUtf8(c.entry), stored), c.expected);
    }
}

TEST(PasswordVerifierTest, AnotherSaltOrIterationCountDoesNotMatch) {
    const QString stored = passwords::makeVerifier(QStringLiteral("Secret"));
    passwords::Verifier parts = *passwords::parseVerifier(stored);
    // Flipping the lowest bit guarantees a different salt byte whatever the random salt was. The
    // length stays 16, so the text still parses and the result is Mismatch.
    parts.salt[0] = char(parts.salt[0] ^ 0x01);
    EXPECT_EQ(passwords::checkPassword(QStringLiteral("Secret"), passwords::verifierText(parts)), Check::Mismatch);
    // 600001 is still an accepted count, so the refusal comes from deriving with the count in the
    // text, not from parsing.
    const QString moreIterations = withPart(stored, 1, QStringLiteral("600001"));
    EXPECT_EQ(passwords::checkPassword(QStringLiteral("Secret"), moreIterations), Check::Mismatch);
}

TEST(PasswordVerifierTest, AnythingButAWellFormedVerifierIsMalformed) {
    // Fixed bytes stand in for salt and hash, so no derivation is needed. The assertion below
    // proves this base well-formed, which ties each refusal of an altered copy to its alteration.
    const QString good = passwords::verifierText(
        {passwords::kIterations, QByteArray(16, 'S'), QByteArray(32, 'H')});
    ASSERT_TRUE(passwords::parseVerifier(good).has_value());
    const QString salt15 = QString::fromLatin1(QByteArray(15, 'S').toBase64());
    // 31 bytes also encode to 44 characters, as 32 do, with two padding signs instead of one. Only
    // the decoded length tells them apart.
    const QString hash31 = QString::fromLatin1(QByteArray(31, 'H').toBase64());
    const QString unpadded = good.section(QLatin1Char('$'), 2, 2).remove(QLatin1Char('='));
    // One spelling per value is accepted: "0600000", "+600000" and "6e5" all mean 600000 and are
    // refused all the same, as is a salt without its padding. The count is bounded on both sides,
    // with 599999 too low and 10000001 too high.
    const QString malformed[] = {
        QString(),
        QStringLiteral("3F 0A 91 C4 7B 22 E0 5D 18 6C A3 FF 04 B9 72 D1"),  // the reversible form
        QStringLiteral("Secret"),
        QLatin1Char('$') + good,
        good + QStringLiteral("$"),
        good + QLatin1Char(' '),
        withPart(good, 0, QStringLiteral("pbkdf2-sha1")),
        withPart(good, 0, QStringLiteral("PBKDF2-SHA256")),
        withPart(good, 1, QStringLiteral("599999")),
        withPart(good, 1, QStringLiteral("10000001")),
        withPart(good, 1, QStringLiteral("0600000")),
        withPart(good, 1, QStringLiteral("+600000")),
        withPart(good, 1, QStringLiteral("6e5")),
        withPart(good, 1, QString()),
        withPart(good, 2, salt15),
        withPart(good, 2, unpadded),
        withPart(good, 2, QStringLiteral("U1NTU1NTU1NTU1NTU1NTUw*=")),
        withPart(good, 3, hash31),
        withPart(good, 3, QString()),
    };
    for (const QString& text : malformed) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(passwords::parseVerifier(text).has_value());
        // Malformed is a result of its own, so a caller can tell an unusable stored text from a
        // wrong password.
        EXPECT_EQ(passwords::checkPassword(QString(), text), Check::Malformed);
    }
}
