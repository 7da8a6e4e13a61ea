/*
 * Encodes through Qt's toBase64, with line breaks added only by EncodeBase64Bytes, and decodes
 * with a loop of its own. To the decoder a CR or LF is a character outside the alphabet, so text
 * in several lines is decoded only up to the first line end; a caller must join the lines
 * beforehand.
 */
#include "mail/MailBase64.h"

namespace mail {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
constexpr int kPadValue = 64;
constexpr int kLineLength = 76;

/// The character's place in the alphabet ("=" is 64), -1 when it is not in it.
int alphabetValue(char c) {
    // The limit is inclusive so that "=" is found at 64, while the terminating zero behind it is
    // not.
    for (int i = 0; i <= kPadValue; ++i)
        if (kAlphabet[i] == c) return i;
    return -1;
}

}  // namespace

QByteArray EncodeBase64Line(const QByteArray& bytes) { return bytes.toBase64(); }

QByteArray EncodeBase64Bytes(const QByteArray& bytes) {
    const QByteArray encoded = bytes.toBase64();
    QByteArray lines;
    lines.reserve(encoded.size() + encoded.size() / kLineLength * 2 + 2);
    for (qsizetype at = 0; at < encoded.size(); at += kLineLength) {
        lines += encoded.mid(at, kLineLength);
        lines += "\r\n";
    }
    return lines;
}

QByteArray DecodeBase64(const QByteArray& text) {
    QByteArray decoded;
    for (qsizetype at = 0; at < text.size(); at += 4) {
        int values[4] = {0, 0, 0, 0};
        int count = 0;  // characters of the group before its "="
        for (int i = 0; i < 4; ++i) {
            const char c = at + i < text.size() ? text.at(at + i) : 'A';
            const int value = alphabetValue(c);
            if (value < 0) return decoded;
            if (value == kPadValue) break;
            values[i] = value;
            ++count;
        }
        const quint32 group = (quint32(values[0]) << 18) | (quint32(values[1]) << 12) |
                              (quint32(values[2]) << 6) | quint32(values[3]);
        // A group of n characters yields n - 1 bytes. "TWE=" has the values 19, 22 and 4, so count
        // is 3 and the bytes are "Ma"; a lone character yields nothing.
        for (int i = 0; i < count - 1; ++i) decoded += char((group >> (16 - 8 * i)) & 0xFF);
    }
    return decoded;
}

}  // namespace mail
