/*
 * Scans text by index, without regular expressions, to match keywords and collapse runs of blanks.
 */
#include "runtime/vb/AsciiText.h"

namespace vb::ascii {

namespace {

char16_t upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

}  // namespace

bool keywordAt(QStringView text, qsizetype at, QLatin1StringView keyword) {
    const qsizetype end = at + keyword.size();
    // Checked before the loop, so that text[at + i] stays in range.
    if (at < 0 || end > text.size()) return false;
    for (qsizetype i = 0; i < keyword.size(); ++i) {
        if (upper(text[at + i].unicode()) != keyword[i].unicode()) return false;
    }
    // FROM matches in "from(" but not in "fromage". The character before `at` is not looked at.
    return end == text.size() || !isWordChar(text[end]);
}

QString withSingleBlanks(QStringView text) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype end = skipBlanks(text, i);
        // A lone tab is copied unchanged, while a tab and a line feed together become one space.
        if (end - i >= 2) {
            result += QLatin1Char(' ');
            i = end;
        } else {
            result += text[i++];
        }
    }
    return result;
}

}  // namespace vb::ascii
