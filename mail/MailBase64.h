#pragma once
// The Base64 code of the mail client (standard alphabet, "=" padding).

#include <QByteArray>

namespace mail {

/// Lines of 76 characters, each ending with CR LF (so the whole text ends with CR LF); empty
/// input gives an empty result. Used for encoded words' bodies and attachments.
QByteArray EncodeBase64Bytes(const QByteArray& bytes);

/// One line without a line end, whatever its length: the answers of the login exchange, which
/// a line break would split into two answers.
QByteArray EncodeBase64Line(const QByteArray& bytes);

/// Four characters at a time: "=" ends its group (only the characters before it count), a
/// character outside the alphabet ends the decoding (what was decoded so far is the result),
/// and a group cut off by the end of the text is completed with "A".
QByteArray DecodeBase64(const QByteArray& text);

}  // namespace mail
