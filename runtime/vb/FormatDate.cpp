/*
 * Splits a date pattern into tokens and writes each one from the date. The same tokenizer serves
 * the test for a date pattern and the formatting itself, so both agree on what is quoted, escaped
 * or a part. Formatting then needs two passes over the tokens before any output: one decides which
 * "m" parts are minutes, the other whether hours run on a 12-hour clock. Both depend on
 * neighbouring or later tokens, so they cannot be settled while reading from left to right.
 */
#include "runtime/vb/FormatDate.h"

#include <QDate>
#include <QList>

namespace vb::format {

namespace {

/// One piece of a date pattern.
struct Token {
    enum class Kind { Literal, Part, AmPm };
    Kind kind;
    QChar letter;  // lower-case part letter: d m y h n s w q
    // The length of the piece, which selects its form: 1 for "d", 4 for "dddd"; it stays 0 for
    // literals and markers.
    int count = 0;
    QString text;  // literal text, or the AM/PM marker as written
};

const QStringView kAmPmMarkers[] = {u"AM/PM", u"A/P", u"AMPM"};

bool isPartLetter(QChar lower) {
    return QStringView(u"dmyhnswq").contains(lower);
}

/// The longest run of a part letter that renders as one piece (dddd, yyyy, mm ...).
int pieceLength(QChar letter, int run) {
    switch (letter.unicode()) {
    case 'd': return std::min(run, 6);
    case 'm': return std::min(run, 4);
    case 'y': return run >= 4 ? 4 : std::min(run, 2);
    default: return std::min(run, 2);
    }
}

QList<Token> tokenize(QStringView pattern) {
    QList<Token> tokens;
    const auto addLiteral = [&tokens](const QString& text) {
        // Neighbouring literals are joined into one token.
        if (!tokens.isEmpty() && tokens.last().kind == Token::Kind::Literal) tokens.last().text += text;
        else tokens.append({Token::Kind::Literal, {}, 0, text});
    };
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('"')) {
            const qsizetype end = pattern.indexOf(QLatin1Char('"'), i + 1);
            // A quote that is never closed takes the rest of the pattern as literal text.
            const qsizetype stop = end < 0 ? pattern.size() : end;
            addLiteral(pattern.mid(i + 1, stop - i - 1).toString());
            i = stop + 1;
            continue;
        }
        if (c == QLatin1Char('\\')) {
            // A backslash at the very end has nothing to escape and writes nothing.
            if (i + 1 < pattern.size()) addLiteral(QString(pattern[i + 1]));
            i += 2;
            continue;
        }
        bool marker = false;
        // Markers are tried before part letters; otherwise the "M" in "AM/PM" would be read as a
        // month.
        for (QStringView m : kAmPmMarkers) {
            if (pattern.mid(i).startsWith(m, Qt::CaseInsensitive)) {
                // The marker is copied from the pattern, not from the table, to keep the case it
                // was written in.
                tokens.append({Token::Kind::AmPm, {}, 0, pattern.mid(i, m.size()).toString()});
                i += m.size();
                marker = true;
                break;
            }
        }
        if (marker) continue;
        const QChar lower = c.toLower();
        if (!isPartLetter(lower)) {
            addLiteral(QString(c));
            ++i;
            continue;
        }
        int run = 0;
        while (i + run < pattern.size() && pattern[i + run].toLower() == lower) ++run;
        // A run longer than one piece is cut up from the left: seven "d" become a piece of six and
        // a piece of one.
        for (int left = run; left > 0;) {
            const int piece = pieceLength(lower, left);
            tokens.append({Token::Kind::Part, lower, piece, {}});
            left -= piece;
        }
        i += run;
    }
    return tokens;
}

/// "m" and "mm" mean minutes right after an hour or right before a second.
void markMinutes(QList<Token>& tokens) {
    QChar previousPart;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        Token& t = tokens[i];
        if (t.kind != Token::Kind::Part) continue;
        // "mmm" and "mmmm" are month names and are left alone whatever stands beside them.
        if (t.letter == QLatin1Char('m') && t.count <= 2) {
            QChar nextPart;
            // Literals and AM/PM markers are passed over, so the ":" in "mm:ss" does not hide the
            // second.
            for (qsizetype j = i + 1; j < tokens.size() && nextPart.isNull(); ++j)
                if (tokens[j].kind == Token::Kind::Part) nextPart = tokens[j].letter;
            if (previousPart == QLatin1Char('h') || nextPart == QLatin1Char('s')) t.letter = QLatin1Char('n');
        }
        // The letter is stored after the change. In "hh:mm mm/dd" the first "mm" becomes minutes,
        // so the second follows "n" rather than "h" and stays a month.
        previousPart = t.letter;
    }
}

QString twoDigits(int n) { return QString::asprintf("%02d", n); }

/// Qt numbers weekdays 1 Monday .. 7 Sunday.
int qtDayOfWeek(VbDate date) { return Weekday(date, vbMonday); }

QString renderPart(const Token& t, VbDate date, bool twelveHour, const QLocale& locale) {
    switch (t.letter.unicode()) {
    case 'd':
        switch (t.count) {
        case 1: return QString::number(Day(date));
        case 2: return twoDigits(Day(date));
        case 3: return locale.dayName(qtDayOfWeek(date), QLocale::ShortFormat);
        case 4: return locale.dayName(qtDayOfWeek(date), QLocale::LongFormat);
        // This calls formatDate again, but the inner pattern holds only a single "d", so it goes
        // no deeper.
        case 5: return formatDate(date, u"m/d/yyyy", locale);
        default: return locale.toString(QDate(Year(date), Month(date), Day(date)), QLocale::LongFormat);
        }
    case 'm':
        switch (t.count) {
        case 1: return QString::number(Month(date));
        case 2: return twoDigits(Month(date));
        case 3: return locale.monthName(Month(date), QLocale::ShortFormat);
        default: return locale.monthName(Month(date), QLocale::LongFormat);
        }
    case 'y':
        // A single "y" is the day of the year, so February 1 gives 32.
        if (t.count == 1) return QString::number(DatePart(Interval::DayOfYear, date));
        if (t.count == 2) return twoDigits(Year(date) % 100);
        return QString::asprintf("%04d", Year(date));
    case 'h': {
        int hour = Hour(date);
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        if (twelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
        return t.count == 1 ? QString::number(hour) : twoDigits(hour);
    }
    case 'n': return t.count == 1 ? QString::number(Minute(date)) : twoDigits(Minute(date));
    case 's': return t.count == 1 ? QString::number(Second(date)) : twoDigits(Second(date));
    case 'w': return QString::number(t.count == 1 ? Weekday(date) : DatePart(Interval::Week, date));
    case 'q': return QString::number(DatePart(Interval::Quarter, date));
    default: return {};
    }
}

/// "AM/PM" and "A/P" as written (their case), "AMPM" the locale's texts.
QString renderAmPm(const QString& marker, VbDate date, const QLocale& locale) {
    const bool pm = Hour(date) >= 12;
    // "AMPM" is handled first because it has no "/" and would leave no second half to pick below.
    if (marker.compare(QLatin1String("AMPM"), Qt::CaseInsensitive) == 0) return pm ? locale.pmText() : locale.amText();
    const QStringList halves = marker.split(QLatin1Char('/'));
    return pm ? halves[1] : halves[0];
}

}  // namespace

bool looksLikeDatePattern(QStringView pattern) {
    bool hasPart = false;
    for (const Token& t : tokenize(pattern)) {
        // An AM/PM marker counts as a part too, so it is enough on its own to make a date pattern.
        if (t.kind != Token::Kind::Literal) hasPart = true;
        else if (t.text.contains(QLatin1Char('0')) || t.text.contains(QLatin1Char('#'))) return false;
    }
    return hasPart;
}

QString formatDate(VbDate date, QStringView pattern, const QLocale& locale) {
    QList<Token> tokens = tokenize(pattern);
    // This must run before rendering, since renderPart tells months from minutes by the letter
    // alone.
    markMinutes(tokens);
    bool twelveHour = false;
    // One marker anywhere affects every hour in the pattern, including those written before it.
    for (const Token& t : tokens) twelveHour = twelveHour || t.kind == Token::Kind::AmPm;
    QString out;
    for (const Token& t : tokens) {
        switch (t.kind) {
        case Token::Kind::Literal: out += t.text; break;
        case Token::Kind::Part: out += renderPart(t, date, twelveHour, locale); break;
        case Token::Kind::AmPm: out += renderAmPm(t.text, date, locale); break;
        }
    }
    return out;
}

}  // namespace vb::format
