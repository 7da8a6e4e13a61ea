#pragma once
// The text forms of a message: the character set, header values with encoded words, the
// sender and recipient texts, the date, the message identifier and the body.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace mail {

/// A message whose texts all fit Latin-1 is sent in ISO-8859-1; any other in UTF-8.
enum class Charset { Latin1, Utf8 };

Charset ChooseCharset(const QStringList& texts);
/// The name in the Content-Type header: "iso-8859-1" or "utf-8".
QString CharsetName(Charset charset);
/// The bytes of a text in the message's character set.
QByteArray EncodeText(const QString& text, Charset charset);
/// True when a character's code is above 126.
bool HasCharAbove126(const QString& text);

/// "+hhmm" or "-hhmm" of an offset from UTC in seconds: +0100, -0500, -0330, +0545.
QString TimeZoneText(int offsetFromUtcSeconds);
/// "Tue, 5 Mar 2024 09:07:03 +0100": English names, the offset of that local moment.
QString FormatMailDate(const QDateTime& local);
/// The local moment of a wall-clock time (the offset in force then, computed for each message).
QDateTime LocalMoment(int year, int month, int day, int hour, int minute, int second);

/// UTC "yyyyMMddhhmmsszzz", ".", 20 random characters of A-Z a-z 0-8, "@" and the host.
QString MakeMessageID(const QDateTime& utc, const QString& host);

/// A header value: encoded words when it holds a character above 126 (pieces of at most 42
/// characters, joined by CR LF TAB), else the value itself, in double quotes when asked for
/// (with " and \ escaped inside the quotes).
QString EncodeHeaderText(const QString& value, bool quote, Charset charset);

/// The sender: the quoted display name (or the quoted address without one), then " <address>".
QString SenderText(const QString& displayName, const QString& address, Charset charset);
/// The To or Cc header: one sender-like text per address, joined by ", " CR LF TAB.
QString AddressListText(const QStringList& addresses, const QStringList& names, Charset charset);

/// The body as sent: every line end becomes CR LF; a line of 999 characters or more is broken
/// after the last blank at or before its 998th character (at the 998th without one); every line
/// and every piece of a broken line that begins with "." gets a second "." in front.
QString FormatMessageBody(const QString& text);

}  // namespace mail
