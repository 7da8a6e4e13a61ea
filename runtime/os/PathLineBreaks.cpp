#include "runtime/os/PathLineBreaks.h"

namespace os {

namespace {

/// U+2060 WORD JOINER: no line break on either side of it, and nothing drawn.
constexpr QChar kWordJoiner(0x2060);

/// Whether a "/" after `before` starts a word: at the beginning, after a space, an opening
/// bracket or a quotation mark.
bool startsWord(QChar before) {
    switch (before.category()) {
    case QChar::Separator_Space:
    case QChar::Other_Control:  // a line break or a tab
    case QChar::Punctuation_Open:
    case QChar::Punctuation_InitialQuote: return true;
    default: return before == QLatin1Char('"') || before == QLatin1Char('\'');
    }
}

}  // namespace

QString withPathsBreakingAtSeparators(const QString& text) {
    QString shown;
    shown.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        shown += c;
        if (c != QLatin1Char('/') || i + 1 >= text.size()) continue;
        const QChar next = text.at(i + 1);
        if (next.isSpace() || next == QLatin1Char('/') || next == kWordJoiner) continue;
        if (i == 0 || startsWord(text.at(i - 1))) shown += kWordJoiner;
    }
    return shown;
}

}  // namespace os
