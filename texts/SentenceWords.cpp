/*
 * Composes schedule sentences by filling a pattern of the interface language with parts the caller
 * has prepared. scheduleSentence takes the pattern for the kind and number of items, writes the
 * items as a list and hands the pieces over as numbered arguments, so that a translation can order
 * them its own way. Letter case and leading zeros depend on whether the built-in English is in
 * use.
 */
#include "texts/SentenceWords.h"

#include "texts/InterfaceTexts.h"
#include "texts/mLanguageEng.h"

#include <QRegularExpression>

#include <array>

namespace texts {

namespace {

/// The words of one repeating kind's interval phrase.
struct IntervalWords {
    // The members refer to the interface texts themselves, so filling the struct copies no
    // strings.
    const QString& everyOne;
    const QString& unit;
    const QString& everyMany;
    const QString& units;
};

IntervalWords intervalWords(int kind) {
    switch (kind) {
    case 0: return {lggIntervalEveryHour, lggIntervalHour, lggIntervalEveryHours, lggIntervalHours};
    case 1: return {lggIntervalEveryDay, lggIntervalDay, lggIntervalEveryDays, lggIntervalDays};
    case 2: return {lggIntervalEveryWeek, lggIntervalWeek, lggIntervalEveryWeeks, lggIntervalWeeks};
    case 3: return {lggIntervalEveryMonth, lggIntervalMonth, lggIntervalEveryMonths, lggIntervalMonths};
    default: return {lggIntervalEveryYear, lggIntervalYear, lggIntervalEveryYears, lggIntervalYears};
    }
}

/// The pattern of kind `parts.kind`'s sentence, by how many items it names.
const QString& sentencePattern(const ScheduleSentence& parts) {
    // An empty list counts as singular. Kinds 1 and 2 have one pattern for any number of items.
    const bool many = parts.items.size() > 1;
    switch (parts.kind) {
    case 0: return many ? lggHourlySentenceMany : lggHourlySentence;
    case 1: return lggDailySentence;
    case 2: return lggWeeklySentence;
    case 3:
        // Tested before the count because this form names a single weekday.
        if (parts.onNthWeekday) return lggNthWeekdaySentence;
        return many ? lggMonthlySentenceMany : lggMonthlySentence;
    default: return many ? lggYearlySentenceMany : lggYearlySentence;
    }
}

}  // namespace

QString scheduleSentence(const ScheduleSentence& parts) {
    const QString& pattern = sentencePattern(parts);
    switch (parts.kind) {
    case 0:
    // The arguments go in with one call, so a "%1" inside a part is not taken for a place marker,
    // as it could be with chained arg() calls.
    case 1: return pattern.arg(parts.interval, listInSentence(parts.items));
    case 2: return pattern.arg(parts.interval, listInSentence(parts.items), parts.time);
    case 3: {
        // value(0) gives the empty text for an empty list, where at(0) would be out of range.
        if (parts.onNthWeekday)
            return pattern.arg(parts.interval, parts.ordinal, parts.items.value(0), parts.time);
        // Each day gets its sentence form before the list is joined; German needs the full stop
        // after every number, as in "1., 15. und 28.".
        QStringList days;
        for (const QString& day : parts.items) days << dayInSentence(day);
        return pattern.arg(parts.interval, listInSentence(days), parts.time);
    }
    default: return pattern.arg(parts.interval, listInSentence(parts.items), dayInSentence(parts.day), parts.time);
    }
}

QString listInSentence(const QStringList& items) {
    // Zero items give the empty text and one item comes back alone, so last() below has an item to
    // return.
    if (items.size() < 2) return items.join(QString());
    // For 0, 15 and 30, mid() takes the first two as "0, 15", then the word for "and" and the last
    // item follow.
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QLatin1Char(' ') + lggAnd + QLatin1Char(' ') +
           items.last();
}

QString dayInSentence(const QString& day) {
    if (mLanguageEng::BuiltInEnglishInUse()) return lggDayInSentence.arg(day);
    // The lookahead demands a digit after the zeros, so "05" becomes "5" while "0" stays "0" and
    // "10" is untouched.
    static const QRegularExpression leadingZeros(QStringLiteral("^0+(?=\\d)"));
    return lggDayInSentence.arg(QString(day).remove(leadingZeros));
}

QString wordInSentence(const QString& word) {
    return mLanguageEng::BuiltInEnglishInUse() ? word.toLower() : word;
}

QString intervalPhrase(int kind, bool one, const QString& count) {
    const IntervalWords words = intervalWords(kind);
    const QChar blank = QLatin1Char(' ');
    // The singular unit keeps the case of its text, as the editor's unit label shows it.
    if (one) return words.everyOne + blank + words.unit;
    // The count is text and goes in as given; only the unit is adapted to the inside of a
    // sentence.
    return words.everyMany + blank + count + blank + wordInSentence(words.units);
}

QString weekdayName(int vbDay) {
    // Holds addresses, not strings: the array is built on the first call only, yet shows the texts
    // of a language loaded later.
    static const std::array<const QString*, 7> names = {&lggSunday,   &lggMonday, &lggTuesday, &lggWednesday,
                                                        &lggThursday, &lggFriday, &lggSaturday};
    if (vbDay < 1 || vbDay > 7) return {};
    return *names[static_cast<std::size_t>(vbDay - 1)];
}

QString monthName(int month) {
    static const std::array<const QString*, 12> names = {&lggJanuary, &lggFebruary, &lggMarch,     &lggApril,
                                                         &lggMay,     &lggJune,     &lggJuly,      &lggAugust,
                                                         &lggSeptember, &lggOctober, &lggNovember, &lggDecember};
    if (month < 1 || month > 12) return {};
    return *names[static_cast<std::size_t>(month - 1)];
}

const QString* ordinalInSentence(int occurrence) {
    static const std::array<const QString*, 5> ordinals = {&lggFirstInSentence, &lggSecondInSentence,
                                                           &lggThirdInSentence, &lggFourthInSentence,
                                                           &lggLastInSentence};
    // Occurrence 4 is the last one, not a fifth. The range is tested before the cast, which would
    // turn a negative number into a huge index.
    if (occurrence < 0 || occurrence >= static_cast<int>(ordinals.size())) return nullptr;
    return ordinals[static_cast<std::size_t>(occurrence)];
}

}  // namespace texts
