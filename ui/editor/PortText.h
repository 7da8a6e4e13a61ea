#pragma once
// The SMTP port box of the e-mail action: digits only, at most five of them, and the rules for
// a port that is empty, zero or beyond the ports that exist.

#include "runtime/vb/Variant.h"

#include <QString>

namespace editor {

inline constexpr int kDefaultPort = 25;
inline constexpr int kMaxPortDigits = 5;
inline constexpr int kHighestPort = 65535;

/// What the box shows once the focus leaves it: the number the text begins with, written
/// without leading zeros ("0080" gives "80", "12ab" gives "12"); "25" for an empty text, a
/// text without a leading number, or 0.
QString NormalisedPortText(const QString& text);

/// True when the text is a port that exists: a number from 1 to 65535.
bool IsUsablePort(const QString& text);

/// The EmailPort stored for the text: Null for an empty text, a usable port as it is, anything
/// else 25. With the e-mail action on the save has refused anything but a usable port; with it
/// off the box is disabled and must never block a save, so its value is normalised.
vb::Variant StoredPort(const QString& text);

}  // namespace editor
