/*
 * Converts between text, Windows-1252 bytes and hexadecimal pairs, and reads and writes big-endian
 * words in byte arrays. StringToHex goes from text through ANSI bytes to digits; HexToString goes
 * the other way and hands its bytes back as text. Both use module-wide tables that are filled on
 * first use. Since each byte value has its own character, bytes can travel inside a QString and
 * come back unchanged.
 */
#include "texts/modHEX.h"

#include <array>
#include <optional>

namespace modHEX {

namespace {

// Characters of the bytes 0x80 to 0x9F in Windows-1252; the unassigned ones keep their own
// code so the mapping stays one to one.
constexpr std::array<char16_t, 32> kHighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr int kFirstDigitCode = 48;  // "0"
constexpr int kLastDigitCode = 70;   // "F"
// 70 - 48 + 1 = 23 codes: ten digits, the seven characters between "9" and "A", and six letters.
constexpr int kDigitCodeSpan = kLastDigitCode - kFirstDigitCode + 1;

struct HexTables {
    std::array<std::array<char16_t, 2>, 256> byteToDigits{};
    std::array<std::array<quint8, kDigitCodeSpan>, kDigitCodeSpan> digitsToByte{};
};

bool gTablesBuilt = false;
HexTables gTables;

// Lower-case letters give -1 as well.
int digitValue(int code) {
    if (code >= '0' && code <= '9') return code - '0';
    if (code >= 'A' && code <= 'F') return code - 'A' + 10;
    return -1;
}

const HexTables& tables() {
    if (!gTablesBuilt) InitHexTables();
    return gTables;
}

std::optional<quint8> byteOfDigits(quint8 high, quint8 low) {
    // Keeps the table indexes within 0 to 22. Characters between "9" and "A" pass this test, and
    // the table gives 0 for the whole pair: "1:" reads as 0, not 16.
    if (high < kFirstDigitCode || high > kLastDigitCode || low < kFirstDigitCode ||
        low > kLastDigitCode)
        return std::nullopt;
    return tables().digitsToByte[high - kFirstDigitCode][low - kFirstDigitCode];
}

char ansiByteOf(QChar ch) {
    const char16_t code = ch.unicode();
    // Codes 0x80 to 0x9F are left to the table: the euro sign stands at index 0 and gives 0x80,
    // while U+0080 itself is not in the table and becomes "?".
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
    for (size_t i = 0; i < kHighControlRange.size(); ++i)
        if (kHighControlRange[i] == code) return static_cast<char>(0x80 + i);
    return '?';
}

}  // namespace

void InitHexTables() {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int value = 0; value < 256; ++value)
        gTables.byteToDigits[value] = {static_cast<char16_t>(kDigits[value >> 4]),
                                       static_cast<char16_t>(kDigits[value & 0x0F])};
    for (int high = kFirstDigitCode; high <= kLastDigitCode; ++high) {
        for (int low = kFirstDigitCode; low <= kLastDigitCode; ++low) {
            const int h = digitValue(high);
            const int l = digitValue(low);
            gTables.digitsToByte[high - kFirstDigitCode][low - kFirstDigitCode] =
                (h < 0 || l < 0) ? 0 : static_cast<quint8>(h * 16 + l);
        }
    }
    // Set after both tables are filled, since tables() hands them out once it sees the flag.
    gTablesBuilt = true;
}

void GetDWord(quint32& value, const QByteArray& bytes, qint64 index) {
    // All four positions must fit: in an array of 8 bytes, 4 is the highest index accepted.
    if (index < 0 || index + 3 >= bytes.size()) return;
    const auto* p = reinterpret_cast<const quint8*>(bytes.constData() + index);
    value = (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

void PutDWord(quint32 value, QByteArray& bytes, qint64 index) {
    for (int i = 0; i < 4; ++i) {
        // In an array of 6 bytes, index 4 writes the two high bytes and stops. A negative index
        // writes nothing, as its first position is already outside.
        const qint64 position = index + i;
        if (position < 0 || position >= bytes.size()) return;
        bytes[position] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
    }
}

// Unsigned arithmetic wraps by definition: 0xFFFFFFFF + 2 gives 1.
quint32 UnsignedAdd(quint32 a, quint32 b) { return a + b; }

QString StringToHex(const QString& text, const QString& separator) {
    const QByteArray bytes = toAnsiBytes(text);
    const qsizetype count = bytes.size();
    if (count == 0) return {};
    const qsizetype separatorLength = separator.size();
    const QChar filler = separatorLength > 0 ? separator.at(0) : QLatin1Char(' ');
    // The text starts out full of the separator's first character and only the digits are
    // overwritten. Three bytes with a blank between them need 2 * 1 + 2 * 3 = 8 characters.
    QString result((count - 1) * separatorLength + 2 * count, filler);
    const HexTables& t = tables();
    for (qsizetype k = 0; k < count; ++k) {
        const auto& digits = t.byteToDigits[static_cast<quint8>(bytes[k])];
        result[k * (separatorLength + 2)] = QChar(digits[0]);
        result[k * (separatorLength + 2) + 1] = QChar(digits[1]);
    }
    return result;
}

QString HexToString(const QString& hexText, int separatorCount) {
    const QByteArray codes = toAnsiBytes(hexText);
    const qsizetype length = codes.size();
    const qsizetype stride = qsizetype(separatorCount) + 2;
    // Keeps the division below from a zero or negative stride.
    if (stride <= 0) return {};
    // The added 1 stands for the separator that the last pair lacks: "0A FF 10" has 8 characters,
    // and (8 + 1) / 3 = 3 pairs. A lone pair is read whatever the separator count.
    const qsizetype count = length == 2 ? 1 : (length + 1) / stride;
    QByteArray bytes(count, '\0');
    for (qsizetype k = 0; k < count; ++k) {
        const qsizetype at = k * stride;
        // Without separators, "ABC" counts as (3 + 1) / 2 = 2 pairs; the second has no low digit,
        // so the whole result is empty.
        if (at + 1 >= length) return {};
        const auto value = byteOfDigits(static_cast<quint8>(codes[at]),
                                        static_cast<quint8>(codes[at + 1]));
        if (!value) return {};
        bytes[k] = static_cast<char>(*value);
    }
    return fromAnsiBytes(bytes);
}

QByteArray toAnsiBytes(const QString& text) {
    QByteArray bytes(text.size(), '\0');
    for (qsizetype i = 0; i < text.size(); ++i) bytes[i] = ansiByteOf(text.at(i));
    return bytes;
}

QString fromAnsiBytes(const QByteArray& bytes) {
    QString text(bytes.size(), QChar());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const quint8 byte = static_cast<quint8>(bytes[i]);
        text[i] = (byte >= 0x80 && byte < 0xA0) ? QChar(kHighControlRange[byte - 0x80])
                                                : QChar(byte);
    }
    return text;
}

}  // namespace modHEX
