#include "runtime/vb/NumericText.h"

#include "runtime/vb/AsciiText.h"

#include <QString>
#include <cmath>

namespace vb::numeric {

namespace {

using vb::ascii::isDigit;

int digitValue(QChar c, int base) {
    int value = -1;
    if (isDigit(c)) value = c.unicode() - '0';
    else if (c >= QLatin1Char('a') && c <= QLatin1Char('f')) value = c.unicode() - 'a' + 10;
    else if (c >= QLatin1Char('A') && c <= QLatin1Char('F')) value = c.unicode() - 'A' + 10;
    return value >= 0 && value < base ? value : -1;
}

/// "&H1F" / "&O17": up to four digits are an Integer and up to eight a Long, both signed, as
/// the language reads them (so "&HFFFF" is -1). Returns no value for anything else.
std::optional<double> parseRadixNumber(QStringView text, bool requireWhole) {
    if (text.size() < 3 || text[0] != QLatin1Char('&')) return std::nullopt;
    const QChar kind = text[1].toUpper();
    const int base = kind == QLatin1Char('H') ? 16 : kind == QLatin1Char('O') ? 8 : 0;
    if (base == 0) return std::nullopt;
    quint64 value = 0;
    qsizetype i = 2;
    for (; i < text.size() && digitValue(text[i], base) >= 0; ++i) {
        value = value * static_cast<quint64>(base) + static_cast<quint64>(digitValue(text[i], base));
        if (value > 0xFFFFFFFFull) return std::nullopt;
    }
    if (i == 2 || (requireWhole && i != text.size())) return std::nullopt;
    if (value <= 0xFFFF && (base == 16 ? i - 2 <= 4 : value <= 0177777))
        return static_cast<double>(static_cast<qint16>(static_cast<quint16>(value)));
    return static_cast<double>(static_cast<qint32>(static_cast<quint32>(value)));
}

/// A decimal number at the start of `text` (already free of blanks where the caller wants):
/// returns the characters it used and the value's text in C form, or 0 when none.
qsizetype scanDecimal(QStringView text, bool allowCommas, QString& cForm) {
    qsizetype i = 0;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        cForm += text[i++];
    int digits = 0;
    while (i < text.size() && (isDigit(text[i]) || (allowCommas && digits > 0 && text[i] == QLatin1Char(',')))) {
        if (text[i] != QLatin1Char(',')) {
            cForm += text[i];
            ++digits;
        }
        ++i;
    }
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        cForm += QLatin1Char('.');
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            cForm += text[i++];
            ++digits;
        }
    }
    if (digits == 0) return 0;
    if (i < text.size() && (text[i].toUpper() == QLatin1Char('E') || text[i].toUpper() == QLatin1Char('D'))) {
        qsizetype j = i + 1;
        QString exponent = QStringLiteral("e");
        if (j < text.size() && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-'))) exponent += text[j++];
        const qsizetype firstExponentDigit = j;
        while (j < text.size() && isDigit(text[j])) exponent += text[j++];
        if (j > firstExponentDigit) {
            cForm += exponent;
            i = j;
        }
    }
    return i;
}

/// A text of a few plain digits, the most common number text by far (the values of a
/// schedule's list): its value at once, or nothing for any other text.
std::optional<double> plainDigits(QStringView text) {
    constexpr qsizetype kMostDigits = 9;  // below 10^9: exact, and no overflow
    if (text.isEmpty() || text.size() > kMostDigits) return std::nullopt;
    qint32 value = 0;
    for (const QChar c : text) {
        if (!isDigit(c)) return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return static_cast<double>(value);
}

}  // namespace

std::optional<double> parseWholeText(QStringView text) {
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    if (const std::optional<double> digits = plainDigits(trimmed)) return digits;
    if (trimmed[0] == QLatin1Char('&')) return parseRadixNumber(trimmed, true);
    QString cForm;
    if (scanDecimal(trimmed, true, cForm) != trimmed.size()) return std::nullopt;
    bool ok = false;
    const double value = cForm.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

double parseLeadingNumber(QStringView text) {
    QString compact;
    compact.reserve(text.size());
    for (QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            compact += c;
    }
    if (compact.startsWith(QLatin1Char('&'))) return parseRadixNumber(compact, false).value_or(0.0);
    QString cForm;
    if (scanDecimal(compact, false, cForm) == 0) return 0.0;
    bool ok = false;
    const double value = cForm.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

double roundHalfEven(double d) {
    const double nearest = std::round(d);  // halves away from zero
    if (std::fabs(d - std::trunc(d)) == 0.5 && std::fmod(nearest, 2.0) != 0.0) return nearest - std::copysign(1.0, d);
    return nearest;
}

}  // namespace vb::numeric
