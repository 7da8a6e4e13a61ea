/*
 * Turns a ScheduleSettings value into the texts of the editor's summary: a head with the event and
 * reminder lines, then a preview of coming reminder times. EventLine collects the chosen items
 * and, for a repeating kind, builds a sentence around them. PreviewText hands the same settings to
 * the scheduler's search for that kind and formats the dates it returns. An empty event line makes
 * the head empty, and callers take that as the sign to leave out the preview. Nothing is kept
 * between calls, so each text depends on its arguments, the interface texts and the regional
 * settings.
 */
#include "ui/editor/ScheduleSummary.h"

#include "core/ErrTrap.h"
#include "core/mCommonValues.h"
#include "scheduler/TaskRecord.h"
#include "scheduler/mCheckTasksNext.h"
#include "runtime/os/LocaleInfo.h"
#include "runtime/os/Services.h"
#include "texts/InterfaceTexts.h"
#include "texts/SentenceWords.h"
#include "texts/mDateTimeUnits.h"

#include <QStringList>
#include <QTime>
#include <algorithm>
#include <array>

namespace editor {

namespace {

using scheduler::TaskType;
using vb::VbDate;

constexpr int kPreviewCount = 5;

QString twoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

QString shortTime(ClockTime time) { return ShortTime(time.hour, time.minute); }

// Drops whatever time of day the date carries and puts the clock time in its place, with seconds
// set to 0.
VbDate atClock(VbDate date, ClockTime time) {
    return date.datePart().withTimeOf(vb::TimeSerial(time.hour, time.minute, 0));
}

// The lookup returns a null pointer for an occurrence it has no word for; that is raised as an
// error here, so the reference returned is never made from null.
const QString& ordinalText(int occurrence) {
    const QString* ordinal = texts::ordinalInSentence(occurrence);
    if (ordinal == nullptr) vb::Raise(vb::err::kInvalidProcedureCall);
    return *ordinal;
}

// Walks the boxes by index, so the items come out in ascending order. The caption function
// receives the index plus firstValue: with firstValue 1, box 0 is passed as 1, which suits days,
// weekdays and months, while minutes and hours start at 0.
template <std::size_t N>
QStringList tickedItems(const std::array<bool, N>& boxes, int firstValue, const auto& caption) {
    QStringList items;
    for (std::size_t i = 0; i < N; ++i) {
        if (boxes[i]) items << caption(static_cast<int>(i) + firstValue);
    }
    return items;
}

QString number(int value) { return QString::number(value); }

/// The items of the event line, in ascending order.
QStringList eventItems(const ScheduleSettings& s) {
    switch (s.kind) {
    case scheduler::ttHourly: return tickedItems(s.minutes, 0, number);
    case scheduler::ttDaily:
        // Each ticked hour is joined with the one shared minute, so hours 8 and 14 with
        // dailyMinute 30 become the times 8:30 and 14:30 in the regional format.
        return tickedItems(s.hours, 0, [&](int hour) { return shortTime({hour, s.dailyMinute}); });
    case scheduler::ttWeekly:
        return tickedItems(s.weekdays, 1, [&](int k) { return WeekdayName(k, s.firstDayOfWeek); });
    case scheduler::ttMonthly:
        // With the Nth weekday chosen, the weekday is the single item and the ticked days of the
        // month are ignored, even if some are still set.
        if (s.onNthWeekday) return {WeekdayName(s.weekday, s.firstDayOfWeek)};
        return tickedItems(s.days, 1, number);
    case scheduler::ttYearly: return tickedItems(s.months, 1, [](int m) { return MonthName(m); });
    case scheduler::ttOnce:
    case scheduler::ttPostponed: return {mCommon::ReportDateTimeFormat(atClock(s.onceDate, s.onceTime), -1)};
    default: return {};
    }
}

/// The sentence of a repeating kind with its items.
QString repeatingEventLine(const ScheduleSettings& s, const QStringList& items) {
    texts::ScheduleSentence sentence;
    sentence.kind = s.kind;
    // The kind is used directly as an index, so it has to be a repeating one. EventLine ensures
    // this by returning earlier for kinds without items and for those that do not repeat.
    const int interval = s.intervals[static_cast<std::size_t>(s.kind)];
    sentence.interval = texts::intervalPhrase(s.kind, interval == 1, number(interval));
    sentence.items = items;
    if (s.kind == scheduler::ttMonthly && s.onNthWeekday) {
        sentence.onNthWeekday = true;
        sentence.ordinal = ordinalText(s.weekdayOccurrence);
    }
    // Hourly and daily sentences get no separate time: the hourly items are the minutes
    // themselves, and the daily items already contain the full time.
    switch (s.kind) {
    case scheduler::ttWeekly: sentence.time = shortTime(s.weeklyTime); break;
    case scheduler::ttMonthly: sentence.time = shortTime(s.monthlyTime); break;
    case scheduler::ttYearly:
        sentence.time = shortTime(s.yearlyTime);
        sentence.day = twoDigits(s.yearlyDay);
        break;
    default: break;
    }
    return texts::scheduleSentence(sentence);
}

QString heading(const QString& text) {
    return QStringLiteral("\u2014 ") + text + QStringLiteral(" \u2014");
}

/// The schedule line of the preview's search: the ticked boxes' values joined by "|".
QString scheduleLine(const ScheduleSettings& s) {
    const auto joined = [](const QStringList& items) { return items.join(QLatin1Char('|')); };
    // Gives plain numbers instead of the captions shown to the user: minutes 0, 15 and 30 become
    // "0|15|30". For the Nth weekday the line is just the weekday's number. Yearly falls to the
    // default branch and lists months.
    switch (s.kind) {
    case scheduler::ttHourly: return joined(tickedItems(s.minutes, 0, number));
    case scheduler::ttDaily: return joined(tickedItems(s.hours, 0, number));
    case scheduler::ttWeekly: return joined(tickedItems(s.weekdays, 1, number));
    case scheduler::ttMonthly: return s.onNthWeekday ? number(s.weekday) : joined(tickedItems(s.days, 1, number));
    default: return joined(tickedItems(s.months, 1, number));
    }
}

/// One call of the kind's next-occurrence search.
VbDate nextReminder(const ScheduleSettings& s, qint16 k, VbDate previous) {
    // The line is rebuilt from the settings on each call; what moves the search forward is k and
    // the previous result, both supplied by repeatingPreview.
    const QString line = scheduleLine(s);
    const bool before = s.plannedOption == scheduler::poBefore;
    const auto beforeType = static_cast<qint16>(s.beforeType);
    const auto beforeValue = static_cast<qint16>(s.beforeValue);
    const auto interval = static_cast<qint16>(s.intervals[static_cast<std::size_t>(s.kind)]);
    const VbDate start = s.startDate.datePart();
    const VbDate end = s.endDate.datePart();
    switch (s.kind) {
    case scheduler::ttHourly:
        // The range runs from the start hour's first minute to the end hour's minute 59, so the
        // last hour counts in full: an end hour of 17 gives 17:59.
        return mCheckTasks::ShowResume0(interval, 0, 0, 0, line, atClock(start, {s.startHour, 0}),
                                        atClock(end, {s.endHour, 59}), s.hasEnd, before, beforeType,
                                        beforeValue, k, previous);
    case scheduler::ttDaily:
        return mCheckTasks::ShowResume1(interval, 0, 0, static_cast<qint16>(s.dailyMinute), line, start, end,
                                        s.hasEnd, before, beforeType, beforeValue, k, previous);
    case scheduler::ttWeekly:
        return mCheckTasks::ShowResume2(interval, 0, static_cast<qint16>(s.weeklyTime.hour),
                                        static_cast<qint16>(s.weeklyTime.minute), line, start, end, s.hasEnd,
                                        before, beforeType, beforeValue, k, previous);
    case scheduler::ttMonthly:
        // Both monthly searches take the same list of arguments. The Nth-weekday one receives the
        // occurrence as its second argument, where the day-of-month one receives 0, and its line
        // holds a weekday instead of days.
        if (s.onNthWeekday)
            return mCheckTasks::ShowResume33(interval, s.weekdayOccurrence, static_cast<qint16>(s.monthlyTime.hour),
                                             static_cast<qint16>(s.monthlyTime.minute), line, start, end,
                                             s.hasEnd, before, beforeType, beforeValue, k, previous);
        return mCheckTasks::ShowResume3(interval, 0, static_cast<qint16>(s.monthlyTime.hour),
                                        static_cast<qint16>(s.monthlyTime.minute), line, start, end, s.hasEnd,
                                        before, beforeType, beforeValue, k, previous);
    default:
        // A yearly schedule is bounded by month and year, so both limits are built as the first
        // day of their month; startDate and endDate play no part here.
        return mCheckTasks::ShowResume4(interval, s.yearlyDay, static_cast<qint16>(s.yearlyTime.hour),
                                        static_cast<qint16>(s.yearlyTime.minute), line,
                                        vb::DateSerial(s.startYear, s.startMonth, 1),
                                        vb::DateSerial(s.endYear, s.endMonth, 1), s.hasEnd, before, beforeType,
                                        beforeValue, k, previous);
    }
}

// Each result is passed to the next call as the previous reminder, so the calls must run in order;
// the first one, with k 0, gets a default date. A zero date means nothing further was found and
// ends the loop, which leaves fewer lines, or an empty text if it happens at once.
QString repeatingPreview(const ScheduleSettings& s) {
    QString text;
    VbDate previous;
    for (qint16 k = 0; k < kPreviewCount; ++k) {
        previous = nextReminder(s, k, previous);
        if (previous.isZero()) break;
        text = NextPointLine(text, previous);
    }
    return text;
}

QString oneTimePreview(const ScheduleSettings& s) {
    // The search functions take this last argument, but its content is not read after the call.
    VbDate unused;
    // A negative option, meaning no reminder choice, is passed to the search as 0.
    const auto option = static_cast<qint16>(s.plannedOption < 0 ? 0 : s.plannedOption);
    const auto search = s.kind == scheduler::ttPostponed ? &mCheckTasks::ShowResume6 : &mCheckTasks::ShowResume5;
    return search(static_cast<qint16>(s.onceTime.hour), static_cast<qint16>(s.onceTime.minute), s.onceDate, option,
                  static_cast<qint16>(s.beforeType), static_cast<qint16>(s.beforeValue),
                  static_cast<qint16>(s.specifiedTime.hour), static_cast<qint16>(s.specifiedTime.minute),
                  s.specifiedDate, unused);
}

}  // namespace

QString WeekdayName(int k, int firstDayOfWeek) {
    if (k < 1 || k > 7) vb::Raise(vb::err::kInvalidProcedureCall);
    // Shifts position k by the first day of the week and wraps after 7. With a week starting on
    // Monday (2), k 1 gives (1 + 0) % 7 + 1 = 2, Monday, and k 7 gives (1 + 6) % 7 + 1 = 1,
    // Sunday.
    const int vbDay = (firstDayOfWeek - 1 + k - 1) % 7 + 1;   // 1 Sunday .. 7 Saturday
    return texts::weekdayName(vbDay);
}

QString MonthName(int month) {
    if (month < 1 || month > 12) vb::Raise(vb::err::kInvalidProcedureCall);
    return texts::monthName(month);
}

QString ShortTime(int hour, int minute) {
    return os::services().locale().formatTimeWithoutSeconds(QTime(hour, minute));
}

QString KindName(int type) {
    switch (type) {
    case scheduler::ttHourly: return lggHourly;
    case scheduler::ttDaily: return lggDaily;
    case scheduler::ttWeekly: return lggWeekly;
    case scheduler::ttMonthly: return lggMonthly;
    case scheduler::ttYearly: return lggYearly;
    case scheduler::ttOnce: return lggOnce;
    case scheduler::ttPostponed: return lggPostponed;
    default: return {};
    }
}

QString IntervalUnitText(int kind, int interval) {
    switch (kind) {
    case scheduler::ttHourly: return interval == 1 ? lggIntervalHour : lggIntervalHours;
    case scheduler::ttDaily: return interval == 1 ? lggIntervalDay : lggIntervalDays;
    case scheduler::ttWeekly: return interval == 1 ? lggIntervalWeek : lggIntervalWeeks;
    case scheduler::ttMonthly: return interval == 1 ? lggIntervalMonth : lggIntervalMonths;
    default: return interval == 1 ? lggIntervalYear : lggIntervalYears;
    }
}

// Mirrors the choices of eventItems without formatting anything. It therefore does not raise the
// error that eventItems would raise for a weekday out of range. The two must be changed together,
// or this check and the event line would disagree about whether an event exists.
bool HasScheduleItems(const ScheduleSettings& s) {
    const auto any = [](const auto& boxes) { return std::find(boxes.begin(), boxes.end(), true) != boxes.end(); };
    switch (s.kind) {
    case scheduler::ttHourly: return any(s.minutes);
    case scheduler::ttDaily: return any(s.hours);
    case scheduler::ttWeekly: return any(s.weekdays);
    case scheduler::ttMonthly: return s.onNthWeekday || any(s.days);
    case scheduler::ttYearly: return any(s.months);
    case scheduler::ttOnce:
    case scheduler::ttPostponed: return true;
    default: return false;
    }
}

QString EventLine(const ScheduleSettings& s) {
    const QStringList items = eventItems(s);
    if (items.isEmpty()) return {};
    // A one-time kind has exactly one item, its date and time, so the join returns that text
    // unchanged.
    if (!scheduler::IsRepeatingType(static_cast<qint16>(s.kind))) return items.join(QStringLiteral(", "));
    return repeatingEventLine(s, items);
}

QString ReminderText(int plannedOption, int beforeValue, int beforeType, const QString& specifiedTimeText) {
    switch (plannedOption) {
    case scheduler::poAtEvent: return lggExactly2;
    case scheduler::poBefore:
        // The number and its unit word are separate: BeforeConvert receives the value as well as
        // the type when it supplies the word.
        return number(beforeValue) + QLatin1Char(' ') +
               mDateTime::BeforeConvert(static_cast<qint16>(beforeValue), static_cast<qint16>(beforeType)) +
               QLatin1Char(' ') + lggBefore;
    case scheduler::poAtSpecifiedTime: return specifiedTimeText;
    case scheduler::poNextStart: return lggAtNextStartup;
    case scheduler::poEachStart: return lggAtEachStartup;
    default: return {};
    }
}

QString ReminderLine(const ScheduleSettings& s) {
    // The specified date and time are formatted just for the option that shows them; for the
    // others an empty text is passed, which ReminderText does not use.
    const QString specified = s.plannedOption == scheduler::poAtSpecifiedTime
                                  ? mCommon::ReportDateTimeFormat(atClock(s.specifiedDate, s.specifiedTime), -1)
                                  : QString();
    return ReminderText(s.plannedOption, s.beforeValue, s.beforeType, specified);
}

QString NextPointLine(const QString& pLine, VbDate pNewResult) {
    return ErrTrap::passOn("Form2.NextPointLine(pLine,pNewResult)", ErrTrap::args(pLine, pNewResult), [&] {
        const QString text = mCommon::ReportDateTimeFormat(pNewResult, -1);
        return pLine.isEmpty() ? text : pLine + kCrLf + text;
    });
}

QString PreviewText(const ScheduleSettings& s) {
    return ErrTrap::passOn("Form2.NextPoint", {}, [&] {
        QString text;
        if (scheduler::IsRepeatingType(static_cast<qint16>(s.kind))) text = repeatingPreview(s);
        else if (scheduler::IsOneTimeType(static_cast<qint16>(s.kind))) text = oneTimePreview(s);
        // Tested after the search, so for an inactive reminder the lines found are replaced by the
        // inactive text. An error raised by the search skips this line, even when the reminder is
        // inactive.
        if (!s.active) return lggReminderIsNotActive;
        // The text is empty when the search found no reminder, and also when the kind is neither
        // repeating nor one-time.
        return text.isEmpty() ? lggPleaseCheckReminderSettings : text;
    });
}

QString SummaryHead(const ScheduleSettings& s) {
    const QString event = EventLine(s);
    if (event.isEmpty()) return {};
    return heading(lggEventDateAndTime) + kCrLf + event + kCrLf + kCrLf + heading(lggReminderDateAndTime) + kCrLf +
           ReminderLine(s);
}

QString PreviewBlock(const ScheduleSettings& s) {
    return kCrLf + kCrLf + heading(lggNextOccurrences) + kCrLf + PreviewText(s);
}

// Builds head and preview in one go, so an error in the preview loses the head as well.
// Form2::ShowResume calls the two parts itself in order to show the head first.
QString SummaryText(const ScheduleSettings& s) {
    const QString head = SummaryHead(s);
    return head.isEmpty() ? head : head + PreviewBlock(s);
}

}  // namespace editor
