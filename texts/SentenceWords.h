#pragma once
// The words the program composes its sentences from ("Every 2 weeks on Monday and Friday at
// 9:00", "15 minutes before the event"), in the interface language: names of weekdays and
// months, the interval phrase and the ordinals come from the interface texts, never from the
// regional settings, so that a sentence never mixes two languages.

#include <QString>

namespace texts {

/// A word of the interface texts as it stands inside a sentence. The built-in English texts are
/// capitalised as captions ("Minute(s)") and English writes them in lower case inside a
/// sentence; a translation's word stays as its translator wrote it, so German nouns keep their
/// capital ("2 Wochen").
QString wordInSentence(const QString& word);

/// The interval phrase of repeating kind `kind` (0 hourly, 1 daily, 2 weekly, 3 monthly,
/// 4 yearly): "Every week" for an interval of one (`one`), else "Every" (the word before a
/// count), `count` and the plural unit ("Every 2 weeks"; German "Alle 2 Wochen").
QString intervalPhrase(int kind, bool one, const QString& count);

/// The name of weekday `vbDay` (1 Sunday .. 7 Saturday) in the interface language.
QString weekdayName(int vbDay);
/// The name of month 1..12 in the interface language.
QString monthName(int month);
/// The ordinal of occurrence 0..4 (first .. fourth, last) as it stands inside a sentence
/// ("on the last Friday"); null for another value.
const QString* ordinalInSentence(int occurrence);

}  // namespace texts
