#pragma once
// The words the program composes its sentences from ("Every 2 weeks on Monday and Friday at
// 9:00", "15 minutes before the event"), in the interface language: names of weekdays and
// months, the interval phrase and the ordinals come from the interface texts, never from the
// regional settings, so that a sentence never mixes two languages.

#include <QString>
#include <QStringList>

namespace texts {

/// The parts of a repeating schedule's sentence, each as the sentence shows it.
struct ScheduleSentence {
    int kind = 0;          ///< 0 hourly, 1 daily, 2 weekly, 3 monthly, 4 yearly
    QString interval;      ///< intervalPhrase(): "Every 2 weeks"
    QStringList items;     ///< the minutes, times of day, weekdays, days of the month or months
    QString ordinal;       ///< monthly on a weekday: ordinalInSentence() ("last"), the weekday the one item
    bool onNthWeekday = false;
    QString day;           ///< yearly: the day of the month (a number)
    QString time;          ///< weekly, monthly, yearly: the time of day
};

/// The schedule's sentence in the interface language, its parts in the language's order:
/// "Every hour at 7 minute(s)", "Every 2 months on days 1, 15 and 28 at 9:00 AM", "Every year
/// in March on day 05 at 7:45 AM"; German "Jede Stunde zur Minute 7", "Alle 2 Monate am 1., 15.
/// und 28. um 09:00", "Jedes Jahr am 5. März um 07:45". Days of the month are written as the
/// language writes them in a sentence (dayInSentence), the items joined by listInSentence.
QString scheduleSentence(const ScheduleSentence& parts);

/// Items as a sentence lists them: "0, 15 and 30".
QString listInSentence(const QStringList& items);

/// A day of the month (a number, as text) as a sentence writes it: "15", German "15.". The
/// built-in English keeps the number as given (the editor writes a yearly day "05"); a
/// translation writes the number without leading zeros.
QString dayInSentence(const QString& day);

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
