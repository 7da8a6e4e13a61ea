/*
 * Splits and joins lists of text and strips blanks from its ends, each trim scanning past U+0020
 * alone.
 */
#include "runtime/vb/Strings.h"

namespace vb {

QStringList Split(const QString& text, const QString& delimiter) {
    if (text.isEmpty()) return {};
    if (delimiter.isEmpty()) return {text};
    return text.split(delimiter, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

QString Join(const QStringList& items, const QString& delimiter) { return items.join(delimiter); }

QString LTrim(QStringView text) {
    qsizetype start = 0;
    while (start < text.size() && text[start] == QLatin1Char(' ')) ++start;
    return text.mid(start).toString();
}

QString RTrim(QStringView text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' ')) --end;
    return text.left(end).toString();
}

// RTrim's temporary string lives until LTrim has copied its part out, so the view into it stays
// valid.
QString Trim(QStringView text) { return LTrim(RTrim(text)); }

}  // namespace vb
