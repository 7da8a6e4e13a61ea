#include "ui/editor/PortText.h"

#include <QRegularExpression>
#include <algorithm>

namespace editor {

namespace {

/// The leading digits of the text as a number; 0 when there are none. The box holds at most
/// five digits, but a stored row may give more: the value is capped instead of overflowing.
qint64 leadingNumber(const QString& text) {
    qint64 value = 0;
    for (const QChar c : text) {
        if (!c.isDigit() || c.unicode() > u'9') break;
        value = std::min<qint64>(value * 10 + (c.unicode() - u'0'), 1000000);
    }
    return value;
}

bool allDigits(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(text).hasMatch();
}

}  // namespace

QString NormalisedPortText(const QString& text) {
    const qint64 value = leadingNumber(text);
    return value == 0 ? QString::number(kDefaultPort) : QString::number(value);
}

bool IsUsablePort(const QString& text) {
    if (!allDigits(text)) return false;
    const qint64 value = leadingNumber(text);
    return value >= 1 && value <= kHighestPort;
}

vb::Variant StoredPort(const QString& text) {
    if (text.isEmpty()) return vb::Variant::Null();
    return static_cast<qint32>(IsUsablePort(text) ? leadingNumber(text) : kDefaultPort);
}

}  // namespace editor
