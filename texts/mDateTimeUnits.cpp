/*
 * Picks the word for a lead-time unit by its number and the count, then lets wordInSentence settle
 * the letter case for the current language.
 */
#include "texts/mDateTimeUnits.h"

#include "core/ErrTrap.h"
#include "texts/InterfaceTexts.h"
#include "texts/SentenceWords.h"

namespace mDateTime {

QString BeforeConvert(const qint16& count, const qint16& i) {
    return ErrTrap::passOn("mDateTime.BeforeConvert(i)", ErrTrap::args(i), [&] {
        // Only exactly 1 is singular, so 0 and negative counts take the plural word.
        const bool one = count == 1;
        switch (i) {
        case 0: return texts::wordInSentence(one ? lggBeforeSummaryMinute : lggBeforeSummaryMinutes);
        case 1: return texts::wordInSentence(one ? lggBeforeSummaryHour : lggBeforeSummaryHours);
        case 2: return texts::wordInSentence(one ? lggBeforeSummaryDay : lggBeforeSummaryDays);
        case 3: return texts::wordInSentence(one ? lggBeforeSummaryWeek : lggBeforeSummaryWeeks);
        case 4: return texts::wordInSentence(one ? lggBeforeSummaryMonth : lggBeforeSummaryMonths);
        default: return QString();
        }
    });
}

}  // namespace mDateTime
