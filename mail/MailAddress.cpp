/*
 * Checks addresses by their form alone, without any lookup. IsValidEmailAddress passes the part
 * after "@" to IsValidDomain, which accepts a dotted address through IsIPAddress and otherwise
 * tests label by label. Letters and digits are compared as ASCII ranges, so accented letters and
 * other scripts' digits are refused. FitsEnvelope is not called by the other checks, so a caller
 * that needs the part before "@" examined must call it as well.
 */
#include "mail/MailAddress.h"

#include <QStringList>

namespace mail {
namespace {

bool isDigits(const QString& text) {
    // Three digits at most keep the later toInt() far from overflow. Leading zeros pass, as in
    // "007".
    if (text.isEmpty() || text.size() > 3) return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

bool isLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isLabelCharacter(QChar c) {
    return isLetter(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-');
}

bool isHostLabel(const QString& label) {
    if (label.isEmpty() || label.size() > 63) return false;
    if (label.startsWith(QLatin1Char('-')) || label.endsWith(QLatin1Char('-'))) return false;
    for (QChar c : label)
        if (!isLabelCharacter(c)) return false;
    return true;
}

bool isTopLevelLabel(const QString& label) {
    if (label.size() < 2) return false;
    for (QChar c : label)
        if (!isLetter(c)) return false;
    return true;
}

}  // namespace

bool HasLineBreak(const QString& text) {
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

bool IsIPAddress(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4) return false;
    for (int i = 0; i < 4; ++i) {
        if (!isDigits(parts.at(i))) return false;
        if (parts.at(i).toInt() > (i == 0 ? 239 : 255)) return false;
    }
    return true;
}

bool IsValidDomain(const QString& text) {
    const QString domain = text.trimmed();
    if (domain.isEmpty() || HasLineBreak(domain)) return false;
    if (IsIPAddress(domain)) return true;
    if (domain.size() > 253) return false;
    const QStringList labels = domain.split(QLatin1Char('.'));
    if (labels.size() < 2) return false;
    for (const QString& label : labels)
        if (!isHostLabel(label)) return false;
    return isTopLevelLabel(labels.last());
}

bool FitsEnvelope(const QString& address) {
    for (QChar c : address) {
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7F) return false;
        if (c == QLatin1Char('<') || c == QLatin1Char('>')) return false;
    }
    return true;
}

bool IsValidEmailAddress(const QString& address) {
    // Tested on the whole address first, because IsValidDomain trims its text and would accept a
    // line break at the end.
    if (HasLineBreak(address)) return false;
    const QStringList parts = address.split(QLatin1Char('@'));
    return parts.size() == 2 && IsValidDomain(parts.at(1));
}

}  // namespace mail
