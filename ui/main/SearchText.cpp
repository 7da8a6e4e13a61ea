#include "ui/main/SearchText.h"

#include "ui/main/ListRow.h"

#include <algorithm>

namespace mainwindow {

namespace {

bool isAscii(QByteArrayView bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

}  // namespace

SearchText::SearchText(const QString& text) : text_(text) {
    const QByteArray utf8 = text.toUtf8();
    // Letter case ignored by Qt's rule is, between ASCII letters, ASCII's case: a text with any
    // other character is matched by that rule itself (a preview's K may be the Kelvin sign).
    ascii_ = isAscii(utf8);
    if (ascii_) {
        asciiLower_ = utf8;
        std::transform(asciiLower_.begin(), asciiLower_.end(), asciiLower_.begin(), asciiLower);
    }
}

bool SearchText::matches(const QString& preview) const { return MatchesSearchText(preview, text_); }

bool SearchText::matchesUtf8(QByteArrayView preview) const {
    if (preview.isEmpty()) return false;
    if (ascii_ && isAscii(preview)) return asciiMatches(preview);
    return matches(QString::fromUtf8(preview));
}

bool SearchText::asciiMatches(QByteArrayView preview) const {
    const qsizetype length = asciiLower_.size();
    const char* const text = asciiLower_.constData();
    for (qsizetype at = 0; at + length <= preview.size(); ++at) {
        qsizetype matched = 0;
        while (matched < length && asciiLower(preview[at + matched]) == text[matched]) ++matched;
        if (matched == length) return true;
    }
    return false;
}

}  // namespace mainwindow
