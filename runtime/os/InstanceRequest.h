#pragma once
// The one line a later start sends to the running copy: "show", then each of its arguments as
// a blank and the argument's UTF-8 in Base64, then a line feed. The running copy answers
// "shown" and a line feed. A line is at most kMaxRequestBytes long; anything else is no request.

#include <QByteArray>
#include <QStringList>
#include <optional>

namespace os::request {

inline constexpr qsizetype kMaxRequestBytes = 8192;
inline const QByteArray kAnswer = QByteArrayLiteral("shown\n");

/// The request line for `arguments`; without them when the line would be too long (the
/// running copy still shows its window).
QByteArray encode(const QStringList& arguments);
/// The arguments a request line hands over; nothing when `line` is not a request.
std::optional<QStringList> decode(const QByteArray& line);

}  // namespace os::request
