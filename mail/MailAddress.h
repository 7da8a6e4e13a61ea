#pragma once
// The address checks of the SMTP client: dotted IPv4 addresses, domains and e-mail addresses.

#include <QString>

namespace mail {

/// True when the text holds a carriage return or a line feed: such a value could start a
/// command or header line of its own, so servers, addresses and subjects refuse it.
bool HasLineBreak(const QString& text);

/// Exactly four parts separated by ".", each a number of one to three digits, the first at
/// most 239 and the others at most 255.
bool IsIPAddress(const QString& text);

/// A dotted IPv4 address as above, or a DNS name: at least two labels of letters, digits and
/// hyphens (1 to 63 characters, no hyphen at either end), at most 253 characters, whose last
/// label is alphabetic and at least two letters long. Blanks at either end are ignored.
bool IsValidDomain(const QString& text);

/// True when the address can be written between the angle brackets of MAIL FROM or RCPT TO:
/// only printable ASCII characters (the envelope carries nothing else without SMTPUTF8), and
/// no blank, "<" or ">", which would end the address and add parameters of their own.
bool FitsEnvelope(const QString& address);

/// Splits at "@" into exactly two parts whose second part is a valid domain; the part before
/// "@" is not examined. An address holding a line break is never valid.
bool IsValidEmailAddress(const QString& address);

}  // namespace mail
