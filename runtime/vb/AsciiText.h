#pragma once
// Character classes of number texts, format strings and SQL text, ASCII only: a digit is 0-9,
// a blank is space, tab, line feed, vertical tab, form feed or carriage return; other Unicode
// digits and spaces are neither here. Small scanners built on these also stand in for regular
// expressions on paths every start takes, which would otherwise load and compile the regular
// expression engine for a few short texts.

#include <QChar>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

namespace vb::ascii {

inline bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || (c >= QLatin1Char('\t') && c <= QLatin1Char('\r'));
}

inline bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

/// Letters, digits and the underscore: what a word boundary separates from anything else.
inline bool isWordChar(QChar c) {
    return isDigit(c) || c == QLatin1Char('_') || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

/// The position of the first character at or after `from` that is no blank.
inline qsizetype skipBlanks(QStringView text, qsizetype from) {
    while (from < text.size() && isBlank(text[from])) ++from;
    return from;
}

/// Whether `keyword` (upper-case ASCII) starts at `at` as a whole word, in any letter case of
/// ASCII: the way SQLite reads its keywords, which knows no other letters in them.
bool keywordAt(QStringView text, qsizetype at, QLatin1StringView keyword);

/// `text` with every run of two or more blanks as one space; a single blank stays as it is.
QString withSingleBlanks(QStringView text);

}  // namespace vb::ascii
