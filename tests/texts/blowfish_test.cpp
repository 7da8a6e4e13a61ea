// The cipher object and its hexadecimal and ANSI support routines.

#include "texts/clsBlowfish.h"
#include "texts/modHEX.h"
#include "runtime/vb/VbError.h"

#include <gtest/gtest.h>

#include <QList>

#include <deque>
#include <memory>
#include <utility>

// Reaches the private block operations (friend of clsBlowfish).
class BlowfishBlockAccess {
public:
    // Both halves are replaced in place, so a caller that wants to compare must keep the plain
    // values elsewhere.
    static void encrypt(const clsBlowfish& cipher, quint32& L, quint32& R) {
        cipher.EncryptBlock(L, R);
    }
    static void decrypt(const clsBlowfish& cipher, quint32& L, quint32& R) {
        cipher.DecryptBlock(L, R);
    }
};

namespace {

// The frozen cipher texts below were made with these exact keys; a changed space or letter case
// would break them.
const QString kLanguageKey = QStringLiteral("ko vip8");
const QString kPasswordKey = QStringLiteral("qwe-xs dmb ipa-RT");

/// A key text whose ANSI bytes are the given hexadecimal bytes.
QString keyOfBytes(const char* hex) { return modHEX::fromAnsiBytes(QByteArray::fromHex(hex)); }

/// Header values drawn from a fixed list, so cipher texts can be compared with frozen ones.
clsBlowfish::RandomSource fixedRandom(std::initializer_list<qint32> values) {
    auto queue = std::make_shared<std::deque<qint32>>(values);
    // Copies of the lambda share one queue, so copying the source does not restart the values.
    // Each call uses one up, and the list must hold as many as are drawn, since front() on an
    // empty deque is undefined.
    return [queue] {
        const qint32 v = queue->front();
        queue->pop_front();
        return v;
    };
}

// Gives two characters for each UTF-16 unit, one per byte in memory order. On a little-endian
// machine "OK" becomes the bytes 4F 00 4B 00.
QString utf16Text(const QString& text) {
    QByteArray bytes(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return modHEX::fromAnsiBytes(bytes);
}

// n pairs with single separators take 3n - 1 characters, so 47 characters are (47 + 1) / 3 = 16
// pairs.
int hexPairs(const QString& hex) { return hex.isEmpty() ? 0 : (hex.size() + 1) / 3; }

// --- The block cipher with the published arrangement: published ECB test vectors ----------

struct EcbVector {
    const char* key;
    quint32 plainL, plainR, cipherL, cipherR;
};

TEST(BlowfishBlock, PublishedArrangementMatchesPublishedVectors) {
    const EcbVector vectors[] = {
        {"0000000000000000", 0x00000000, 0x00000000, 0x4EF99745, 0x6198DD78},
        {"FFFFFFFFFFFFFFFF", 0xFFFFFFFF, 0xFFFFFFFF, 0x51866FD5, 0xB85ECB8A},
        {"3000000000000000", 0x10000000, 0x00000001, 0x7D856F9A, 0x613063F2},
        {"1111111111111111", 0x11111111, 0x11111111, 0x2466DD87, 0x8B963C9D},
        {"0123456789ABCDEF", 0x11111111, 0x11111111, 0x61F9C380, 0x2281B096},
    };
    for (const EcbVector& v : vectors) {
        SCOPED_TRACE(v.key);
        // A new object for each vector, because a further key would be scheduled on top of the
        // earlier one.
        clsBlowfish cipher(clsBlowfish::SBoxArrangement::Published);
        cipher.Key(keyOfBytes(v.key));
        quint32 L = v.plainL, R = v.plainR;
        BlowfishBlockAccess::encrypt(cipher, L, R);
        EXPECT_EQ(L, v.cipherL);
        EXPECT_EQ(R, v.cipherR);
        // Starts from the halves just enciphered, so this checks the way back as well.
        BlowfishBlockAccess::decrypt(cipher, L, R);
        EXPECT_EQ(L, v.plainL);
        EXPECT_EQ(R, v.plainR);
    }
}

TEST(BlowfishBlock, ProgramArrangementDiffersFromPublished) {
    // Neither object is given a key, so the difference lies in the initial tables alone.
    clsBlowfish program;
    clsBlowfish published(clsBlowfish::SBoxArrangement::Published);
    quint32 pl = 0, pr = 0, ql = 0, qr = 0;
    BlowfishBlockAccess::encrypt(program, pl, pr);
    BlowfishBlockAccess::encrypt(published, ql, qr);
    EXPECT_NE(std::make_pair(pl, pr), std::make_pair(ql, qr));
    // The same eight bytes open the "no key" text below, whose two header values are both 0.
    EXPECT_EQ(pl, 0xB5246806u);  // frozen: the zero block under the program's initial tables
    EXPECT_EQ(pr, 0x2C7AE888u);
}

// --- Frozen cipher texts of the program's arrangement ---------------------------------------
// Stored passwords and language files depend on these; they were computed by an independent
// implementation of the same framing and must never change.

struct Golden {
    const char* name;
    QString plain;
    QString key;
    // The header values in the order they are drawn; fixing them makes the cipher text repeatable.
    qint32 random1, random2;
    const char* hex;
};

QList<Golden> goldenTexts() {
    return {
        {"no key", QStringLiteral("abc"), QString(), 0, 0,
         "B5 24 68 06 2C 7A E8 88 9E 49 87 30 8F 35 54 41"},
        {"language key", QStringLiteral("abc"), kLanguageKey, 0, 0,
         "5E 57 77 49 F3 B1 28 02 0B 66 E8 8D 05 54 A1 71"},
        {"UTF-16 text", utf16Text(QStringLiteral("OK")), kLanguageKey, 1, 2,
         "EB 2F F3 98 28 6C 23 DD 32 03 80 FA D1 C2 6F E0"},
        {"password key", QStringLiteral("Secret1"), kPasswordKey, 123456789, 987654321,
         "AE 4B 80 C0 7F A3 86 E4 36 76 43 6B 46 8F FE C4 77 E1 28 EB D2 25 C2 9D"},
        {"two blocks of text", QStringLiteral("Hello, World!"), kLanguageKey, 7, 2147483647,
         "7E 8C BF C2 AF F4 AF E1 AD 21 07 5B 23 9D D0 B0 C6 A2 5F CD 9D 76 5C BF 2B E7 C6 ED "
         "47 B2 DB 15"},
    };
}

TEST(BlowfishText, EnciphersToFrozenTextsAndBack) {
    for (const Golden& g : goldenTexts()) {
        SCOPED_TRACE(g.name);
        clsBlowfish encipher;
        encipher.setRandomSource(fixedRandom({g.random1, g.random2}));
        EXPECT_EQ(encipher.EncryptString(g.plain, g.key, true), QString::fromLatin1(g.hex));

        // A second object without the fixed source: deciphering needs the key alone, not the
        // values drawn for the header.
        clsBlowfish decipher;
        EXPECT_EQ(decipher.DecryptString(QString::fromLatin1(g.hex), g.key, false), g.plain);
    }
}

TEST(BlowfishText, FirstBlockOfZeroHeaderIsTheZeroBlockUnderInitialTables) {
    clsBlowfish cipher;
    // The first eight bytes hold just the two random values. With both 0 and no key set, they must
    // come out as the zero block under the initial tables.
    cipher.setRandomSource(fixedRandom({0, 0}));
    QByteArray bytes("abc");
    cipher.EncryptByte(bytes);
    quint32 L = 0, R = 0;
    BlowfishBlockAccess::encrypt(clsBlowfish(), L, R);
    quint32 firstL = 1, firstR = 1;
    modHEX::GetDWord(firstL, bytes, 0);
    modHEX::GetDWord(firstR, bytes, 4);
    EXPECT_EQ(firstL, L);
    EXPECT_EQ(firstR, R);
}

TEST(BlowfishText, CipherLengthFollowsPlainLength) {
    // Twelve bytes go before the text (two random values and the length), and the sum is rounded
    // up to whole blocks of eight. So 4 + 12 = 16 stays at 16, while 5 + 12 = 17 becomes 24. The
    // other lengths also sit at or next to such steps.
    const struct {
        int plainLength;
        int cipherBytes;
    } cases[] = {{0, 16}, {1, 16}, {4, 16}, {5, 24}, {12, 24}, {13, 32}, {68, 80}, {69, 88}};
    clsBlowfish cipher;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plainLength);
        const QString plain(c.plainLength, QLatin1Char('x'));
        const QString hex = cipher.EncryptString(plain, kPasswordKey);
        // Two digits for each byte and a separator between bytes, none at the end: 16 bytes give 3
        // * 16 - 1 = 47 characters.
        EXPECT_EQ(hex.size(), 3 * c.cipherBytes - 1);
        EXPECT_EQ(hexPairs(hex), c.cipherBytes);
        EXPECT_EQ(cipher.DecryptString(hex, kPasswordKey), plain);
    }
}

TEST(BlowfishText, RandomHeaderMakesEachCipherTextDifferent) {
    // No fixed source is set here. Text, key and object are the same in both calls, so only the
    // header can make the difference.
    clsBlowfish cipher;
    const QString first = cipher.EncryptString(QStringLiteral("same text"), kPasswordKey);
    const QString second = cipher.EncryptString(QStringLiteral("same text"), kPasswordKey);
    EXPECT_NE(first, second);
    EXPECT_EQ(cipher.DecryptString(first, kPasswordKey), QStringLiteral("same text"));
    EXPECT_EQ(cipher.DecryptString(second, kPasswordKey), QStringLiteral("same text"));
}

TEST(BlowfishText, AnsiTextSurvivesTheRoundTrip) {
    // Every byte value, including the ones Windows-1252 leaves unassigned.
    QByteArray all(256, '\0');
    // Byte 0 is among them, so the text must be carried by its length and not end at a null
    // character.
    for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
    const QString plain = modHEX::fromAnsiBytes(all);
    clsBlowfish cipher;
    const QString hex = cipher.EncryptString(plain, kLanguageKey);
    EXPECT_EQ(cipher.DecryptString(hex, kLanguageKey), plain);
}

// --- Keys: one object per key -------------------------------------------------------------

TEST(BlowfishKey, SecondKeyIsScheduledOnTopOfTheFirst) {
    clsBlowfish fresh;
    const QString made = fresh.EncryptString(QStringLiteral("password"), kPasswordKey);

    clsBlowfish reused;
    // Key() works on from the tables as they are, so the second key does not give the tables it
    // would give on a fresh object. Use one object for each key.
    reused.Key(kLanguageKey);
    reused.Key(kPasswordKey);
    EXPECT_NE(reused.DecryptString(made, kPasswordKey), QStringLiteral("password"));

    // Setting the key already in use is ignored. Without that, repeated calls with the same key
    // would keep altering the tables, and later texts would no longer match earlier ones.
    clsBlowfish sameKeyTwice;
    sameKeyTwice.Key(kPasswordKey);
    sameKeyTwice.Key(kPasswordKey);  // no effect
    EXPECT_EQ(sameKeyTwice.DecryptString(made, kPasswordKey), QStringLiteral("password"));
}

TEST(BlowfishKey, KeysDifferingInCaseAreDifferentKeys) {
    clsBlowfish cipher;
    const QString made = cipher.EncryptString(QStringLiteral("text"), QStringLiteral("Key"));
    // A fresh object, so the failure comes from the letter case and not from one key laid over
    // another.
    clsBlowfish other;
    EXPECT_NE(other.DecryptString(made, QStringLiteral("key")), QStringLiteral("text"));
}

TEST(BlowfishKey, EmptyKeyOverAKeyRaisesError9AndKeepsTheTables) {
    clsBlowfish cipher;
    const QString made = cipher.EncryptString(QStringLiteral("text"), kPasswordKey);
    try {
        cipher.Key(QString());
        // FAIL() leaves the test at once, so the check after the block runs only when the error
        // was raised.
        FAIL() << "no error raised";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 9);
    }
    // The tables are still those of the first key: deciphering without a key works.
    EXPECT_EQ(cipher.DecryptString(made), QStringLiteral("text"));

    clsBlowfish fresh;
    EXPECT_NO_THROW(fresh.Key(QString()));  // empty over empty: nothing happens
}

// --- Deciphering answers ------------------------------------------------------------------

TEST(BlowfishDecrypt, AnswersForTextsThatDoNotDecipher) {
    clsBlowfish cipher;
    // The digits of the "language key" text above, which deciphers to "abc" in upper case; the
    // letter case alone makes it fail.
    const QString lower = QStringLiteral("5e 57 77 49 f3 b1 28 02 0b 66 e8 8d 05 54 a1 71");
    // There are two different answers: text too short for one pair gives "00", while a wrong digit
    // gives empty text.
    const struct {
        const char* name;
        QString text;
        QString expected;
    } cases[] = {
        {"empty", QString(), QStringLiteral("00")},
        {"one character", QStringLiteral("A"), QStringLiteral("00")},
        {"lower-case digits", lower, QString()},
        {"letter past F", QStringLiteral("4G 00"), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cipher.DecryptString(c.text, kLanguageKey), c.expected);
    }
    // One valid pair is a single byte, too short for a block or a stored length, so one character
    // comes back. Only the size is checked.
    EXPECT_EQ(cipher.DecryptString(QStringLiteral("41"), kLanguageKey).size(), 1);
}

TEST(BlowfishDecrypt, WrongKeyGivesTheWholeDecipheredBuffer) {
    clsBlowfish maker;
    // A fixed header keeps the cipher text, and so the noise the wrong key makes of it, the same
    // on each run.
    maker.setRandomSource(fixedRandom({0, 0}));
    const QString hex = maker.EncryptString(QStringLiteral("abc"), kLanguageKey);
    clsBlowfish wrong;
    // The length read from the noise does not fit the buffer, so nothing is cut off: 12 bytes of
    // header, 3 of text and 1 of fill make 16.
    EXPECT_EQ(wrong.DecryptString(hex, kPasswordKey).size(), 16);
}

TEST(BlowfishDecrypt, AnySeparatorCharacterIsAccepted) {
    // The "language key" text again, with "-" where the spaces were.
    const QString hex = QStringLiteral("5E-57-77-49-F3-B1-28-02-0B-66-E8-8D-05-54-A1-71");
    clsBlowfish cipher;
    EXPECT_EQ(cipher.DecryptString(hex, kLanguageKey), QStringLiteral("abc"));
}

TEST(BlowfishDecrypt, ShortAndIncompleteArraysAreDecipheredAsFarAsTheyGo) {
    clsBlowfish cipher;
    QByteArray sevenBytes = QByteArray::fromHex("5E577749F3B128");
    cipher.DecryptByte(sevenBytes, kLanguageKey);
    EXPECT_EQ(sevenBytes.size(), 7);  // no length to read: left deciphered, not shortened

    // A stray byte after a whole cipher text: the incomplete block is tolerated and the
    // stored length still fits (N - s = 14).
    const QByteArray golden = QByteArray::fromHex("5E577749F3B128020B66E88D0554A171");
    // A well-formed text has 12 bytes of header and 0 to 7 of fill, so its N - s lies between 12
    // and 19; the golden one has 16 - 3 = 13.
    QByteArray seventeen = golden + QByteArray(1, '\0');
    cipher.DecryptByte(seventeen, kLanguageKey);
    EXPECT_EQ(seventeen, QByteArray("abc"));

    // A whole extra block: the stored length no longer fits (N - s = 21), so the whole
    // deciphered buffer stays, header and fill included.
    QByteArray extraBlock = golden + QByteArray(8, '\0');
    cipher.DecryptByte(extraBlock, kLanguageKey);
    EXPECT_EQ(extraBlock.size(), 24);
    // Bytes 8 to 11 hold the length, lowest byte first, and the text follows from byte 12. The
    // explicit 7 is needed because the literal contains null bytes.
    EXPECT_EQ(extraBlock.mid(8, 7), QByteArray("\x03\0\0\0abc", 7));
}

TEST(BlowfishDecrypt, EncipheredEmptyTextDeciphersToEmpty) {
    clsBlowfish cipher;
    const QString hex = cipher.EncryptString(QString(), kLanguageKey);
    // Even an empty text has its 12 header bytes, filled up to 16: 3 * 16 - 1 = 47 characters.
    EXPECT_EQ(hex.size(), 47);
    EXPECT_EQ(cipher.DecryptString(hex, kLanguageKey), QString());
}

// --- Progress -----------------------------------------------------------------------------

/// Records the percentages a cipher object reports.
class ProgressLog {
public:
    explicit ProgressLog(clsBlowfish& cipher) {
        // The lambda holds `this` and is connected without a receiver object, so it stays
        // connected until the cipher is destroyed. The cipher must not report progress after the
        // log is gone.
        QObject::connect(&cipher, &clsBlowfish::Progress, [this](qint32 p) { values_.append(p); });
    }
    // Empties the log, so the next check sees only the steps of the next operation.
    QList<int> take() { return std::exchange(values_, {}); }

private:
    QList<int> values_;
};

TEST(BlowfishProgress, ReportsEachPercentStepOnceAndHundredOnSuccess) {
    clsBlowfish cipher;
    ProgressLog log(cipher);
    QByteArray bytes("abc");
    cipher.EncryptByte(bytes, kLanguageKey);
    // Two blocks make 16 bytes: 0 of 16 is 0, 8 of 16 is 50, and 100 follows at the end.
    EXPECT_EQ(log.take(), (QList<int>{0, 50, 100}));

    cipher.DecryptByte(bytes, kLanguageKey);
    EXPECT_EQ(log.take(), (QList<int>{0, 50, 100}));

    QByteArray threeBlocks(24, '\0');  // deciphers to noise: only the steps matter here
    cipher.DecryptByte(threeBlocks, kLanguageKey);
    const QList<int> steps = log.take();
    // Only a minimum is asked for, because a closing 100 depends on whether the length found in
    // the noise happens to fit. The steps are 0, 8 and 16 of 24 bytes, rounded down.
    ASSERT_GE(steps.size(), 3);
    EXPECT_EQ(steps.mid(0, 3), (QList<int>{0, 33, 66}));
}

TEST(BlowfishProgress, FailedSizeCheckRaisesNoHundred) {
    clsBlowfish maker;
    const QString hex = maker.EncryptString(QStringLiteral("abc"), kLanguageKey);
    clsBlowfish wrong;
    ProgressLog log(wrong);
    wrong.DecryptString(hex, kPasswordKey);
    // Both blocks were worked through, yet 100 is missing: it stands for a result that passed the
    // size check, not for the end of the work.
    EXPECT_EQ(log.take(), (QList<int>{0, 50}));
}

// --- modHEX -------------------------------------------------------------------------------

TEST(HexWords, OutOfRangePositionsAreLeftAlone) {
    QByteArray bytes = QByteArray::fromHex("0102030405");
    quint32 value = 0xDEADBEEF;
    // Words are read highest byte first, unlike the length inside a cipher text, which has its
    // lowest byte first.
    modHEX::GetDWord(value, bytes, 0);
    EXPECT_EQ(value, 0x01020304u);
    modHEX::GetDWord(value, bytes, 2);  // needs bytes 2-5: position 5 is missing
    EXPECT_EQ(value, 0x01020304u);
    // A refused read leaves the variable as it was, so a caller cannot tell it from a successful
    // one by the value alone.
    modHEX::GetDWord(value, bytes, -1);
    EXPECT_EQ(value, 0x01020304u);

    // Reading is all or nothing, but writing puts down the bytes that fit: AA and BB here. CC and
    // DD are dropped and the array does not grow.
    modHEX::PutDWord(0xAABBCCDD, bytes, 3);  // writes 3 and 4, stops at 5
    EXPECT_EQ(bytes, QByteArray::fromHex("010203AABB"));

    // Sums wrap at 32 bits: FFFFFFFF + 2 is 100000001 in hexadecimal, which leaves 1.
    EXPECT_EQ(modHEX::UnsignedAdd(0xFFFFFFFFu, 2u), 1u);
    EXPECT_EQ(modHEX::UnsignedAdd(0x80000000u, 0x80000000u), 0u);
}

TEST(HexText, StringToHexWritesUpperCasePairs) {
    EXPECT_EQ(modHEX::StringToHex(QStringLiteral("abc"), QStringLiteral(" ")),
              QStringLiteral("61 62 63"));
    // A value below 16 keeps its leading zero, so each byte takes two digits even without
    // separators.
    EXPECT_EQ(modHEX::StringToHex(QStringLiteral("\xff\x0a"), QString()), QStringLiteral("FF0A"));
    // A longer separator is written as its first character repeated.
    EXPECT_EQ(modHEX::StringToHex(QStringLiteral("ab"), QStringLiteral("-+")),
              QStringLiteral("61--62"));
    EXPECT_EQ(modHEX::StringToHex(QString(), QStringLiteral(" ")), QString());
}

TEST(HexText, HexToStringReadsPairsAndRejectsBadDigits) {
    const struct {
        const char* hex;
        // How many characters to skip between pairs: with 1, pairs begin at 0, 3 and 6; with 0, at
        // 0, 2 and 4.
        int separators;
        // A bad digit empties the whole result, even after a good pair: "61 g2" does not give "a".
        // A text of one null character is a different answer from that empty text.
        QString expected;
    } cases[] = {
        {"61 62 63", 1, QStringLiteral("abc")},
        {"61x62y63", 1, QStringLiteral("abc")},   // separators are never examined
        {"616263", 0, QStringLiteral("abc")},
        {"61", 1, QStringLiteral("a")},
        {"61 6", 1, QStringLiteral("a")},          // a trailing incomplete pair is ignored
        {"6", 1, QString()},
        {"61 g2", 1, QString()},                   // lower case is not a digit
        {"61 2G", 1, QString()},
        {"3:", 1, QString(QChar(0))},             // between "9" and "A": looked up as 0
        {"@@", 1, QString(QChar(0))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(modHEX::HexToString(QString::fromLatin1(c.hex), c.separators), c.expected);
    }
}

TEST(AnsiCodePage, EveryByteConvertsToOneCharacterAndBack) {
    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
    const QString text = modHEX::fromAnsiBytes(all);
    // Stops here on a wrong size, since the checks below index into the text.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(modHEX::toAnsiBytes(text), all);
    EXPECT_EQ(text.at(0x80), QChar(0x20AC));  // euro sign
    EXPECT_EQ(text.at(0xE9), QChar(0xE9));
    // A character the code page lacks becomes "?", so only text within the code page survives the
    // way there and back.
    EXPECT_EQ(modHEX::toAnsiBytes(QStringLiteral("\u4e2d")), QByteArray("?"));
}

}  // namespace
