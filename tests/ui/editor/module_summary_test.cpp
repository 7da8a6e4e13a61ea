// The schedule summary: the event line of every kind, the reminder line of every option, the
// preview against the scheduler's own next occurrences, and the text's layout.

#include "tests/ui/editor/ModuleFixture.h"

#include "core/mCommonValues.h"
#include "scheduler/mCheckTasksNext.h"
#include "texts/InterfaceTexts.h"
#include "ui/editor/ScheduleSummary.h"

#include "tests/support/ShippedGerman.h"

#include <functional>

namespace editortest {
namespace {

using editor::ScheduleSettings;

// One schedule and the line it must produce. The set function changes a schedule prepared by the
// loop, so a case names only what differs from it. An empty line stands for a schedule that has no
// event to describe.
struct EventCase {
    const char* name;
    std::function<void(ScheduleSettings&)> set;
    const char* line;
};

// The cases vary the number of items as well as the kind, because the joining changes with it: one
// item stands alone, two are joined by "and", three read "0, 15 and 30". An interval of 1 drops
// the number ("Every hour"), a larger one shows it ("Every 2 hours"). The once-only line has
// commas from its date format and must not be mistaken for a list.
TEST_F(ModuleTest, EventLinesOfEveryKindTheirIntervalsAndTheirAnd) {
    const EventCase cases[] = {
        {"one minute, interval 1", [](auto& s) { s.kind = 0; s.minutes[7] = true; }, "Every hour at 7 minute(s)"},
        {"three minutes, every 2 hours",
         [](auto& s) { s.kind = 0; s.intervals[0] = 2; s.minutes[0] = s.minutes[15] = s.minutes[30] = true; },
         "Every 2 hours at 0, 15 and 30 minute(s)"},
        {"two daily hours",
         [](auto& s) { s.kind = 1; s.dailyMinute = 30; s.hours[8] = s.hours[20] = true; },
         "Every day at 8:30 AM and 8:30 PM"},
        {"weekly, every 3 weeks",
         [](auto& s) { s.kind = 2; s.intervals[2] = 3; s.weekdays[1] = s.weekdays[5] = true; s.weeklyTime = {9, 0}; },
         "Every 3 weeks on Monday and Friday at 9:00 AM"},
        {"monthly, one day",
         [](auto& s) { s.kind = 3; s.days[14] = true; s.monthlyTime = {18, 5}; },
         "Every month on day 15 at 6:05 PM"},
        {"monthly, three days every 2 months",
         [](auto& s) { s.kind = 3; s.intervals[3] = 2; s.days[0] = s.days[14] = s.days[27] = true; s.monthlyTime = {9, 0}; },
         "Every 2 months on days 1, 15 and 28 at 9:00 AM"},
        {"monthly, first Monday",
         [](auto& s) { s.kind = 3; s.onNthWeekday = true; s.weekdayOccurrence = 0; s.weekday = 2; s.monthlyTime = {9, 0}; },
         "Every month on the first Monday at 9:00 AM"},
        {"monthly, last Sunday",
         [](auto& s) { s.kind = 3; s.onNthWeekday = true; s.weekdayOccurrence = 4; s.weekday = 1; s.monthlyTime = {9, 0}; },
         "Every month on the last Sunday at 9:00 AM"},
        {"yearly, day 5",
         [](auto& s) { s.kind = 4; s.months[2] = true; s.yearlyDay = 5; s.yearlyTime = {7, 45}; },
         "Every year in March on day 05 at 7:45 AM"},
        {"once: commas but no and",
         [](auto& s) { s.kind = 5; s.onceDate = day(2026, 3, 12); s.onceTime = {16, 30}; },
         "Thu, 12-Mar-26, 4:30 PM"},
        {"no box ticked", [](auto& s) { s.kind = 2; }, ""},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Begins as an hourly schedule. Each case then sets its own kind, so the kind given here
        // is only a starting point.
        ScheduleSettings s = schedule(0);
        c.set(s);
        EXPECT_EQ(editor::EventLine(s), QString::fromUtf8(c.line));
        // Where no event line can be made, the whole summary must be empty too, without headings
        // over empty blocks. Where there is a line, the summary must have text.
        EXPECT_EQ(editor::SummaryText(s).isEmpty(), QString::fromUtf8(c.line).isEmpty());
    }
}

TEST_F(ModuleTest, ReminderLineOfEveryOption) {
    ScheduleSettings s = schedule(5);
    // For option 1 the unit counts from 0 for minutes through 1 for hours to 4 for months. The
    // singular is for exactly 1, so 0 reads "0 minutes". The other options ignore unit and amount,
    // which are just filled with 0.
    const struct {
        int option, unit, amount;
        const char* line;
    } cases[] = {
        {0, 0, 0, "At exact event time"},
        {1, 0, 15, "15 minutes before the event"},
        {1, 1, 1, "1 hour before the event"},
        {1, 0, 0, "0 minutes before the event"},
        {1, 4, 2, "2 months before the event"},
        {2, 0, 0, "Wed, 11-Mar-26, 9:05 AM"},
        {3, 0, 0, "At the next application startup"},
        {4, 0, 0, "At each application startup"},
    };
    // Set once for all cases, though only option 2 may show this date. The other lines would give
    // it away if they picked it up.
    s.specifiedDate = day(2026, 3, 11);
    s.specifiedTime = {9, 5};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        s.plannedOption = c.option;
        s.beforeType = c.unit;
        s.beforeValue = c.amount;
        EXPECT_EQ(editor::ReminderLine(s), QString::fromUtf8(c.line));
    }
}

// The summary under the shipped German texts (the region stays en_US): German words in German
// order, nouns with their capital, weekdays and months in German, "Alle" before a count,
// ordinals that fit the sentence and days of the month written "15.".
TEST_F(ModuleTest, GermanInterfaceComposesAGermanSummary) {
    // A named local, so that it lives until the last case has run. The expected lines below hold
    // only while the German texts are in place.
    const testsupport::ShippedGerman german;
    // The cases cover what changes with the grammar: "Jede", "Jeden" or "Jedes" by the unit, and
    // "Alle" with a plural from 2 on. A single month follows its day ("am 15. Dezember"), while
    // two months come first ("im März und Juni am 5."). Times keep AM and PM because they follow
    // the region, not the interface language.
    const struct {
        const char* name;
        std::function<void(ScheduleSettings&)> set;
        const char* event;
        const char* reminder;
    } cases[] = {
        {"hourly at one minute, at the event",
         [](auto& s) { s.kind = 0; s.minutes[32] = true; },
         "Jede Stunde zur Minute 32", "Genau zur Ereigniszeit"},
        {"hourly at two minutes, 2 days ahead",
         [](auto& s) {
             // Unit 2 is days, and an amount of 2 takes the plural "Tage".
             s.kind = 0; s.minutes[0] = s.minutes[30] = true;
             s.plannedOption = 1; s.beforeType = 2; s.beforeValue = 2;
         },
         "Jede Stunde zu den Minuten 0 und 30", "2 Tage vor dem Ereignis"},
        {"daily, two hours",
         [](auto& s) { s.kind = 1; s.dailyMinute = 30; s.hours[8] = s.hours[20] = true; },
         "Jeden Tag um 8:30 AM und 8:30 PM", "Genau zur Ereigniszeit"},
        {"every 2 weeks, 5 minutes ahead",
         [](auto& s) {
             s.kind = 2; s.intervals[2] = 2; s.weekdays[1] = s.weekdays[5] = true; s.weeklyTime = {9, 0};
             s.plannedOption = 1; s.beforeType = 0; s.beforeValue = 5;
         },
         "Alle 2 Wochen am Montag und Freitag um 9:00 AM", "5 Minuten vor dem Ereignis"},
        {"monthly, one day, 1 week ahead",
         [](auto& s) {
             // Unit 3 is weeks. With an amount of 1 the singular "Woche" is expected.
             s.kind = 3; s.days[14] = true; s.monthlyTime = {8, 24};
             s.plannedOption = 1; s.beforeType = 3; s.beforeValue = 1;
         },
         "Jeden Monat am 15. um 8:24 AM", "1 Woche vor dem Ereignis"},
        {"every 2 months, three days",
         [](auto& s) { s.kind = 3; s.intervals[3] = 2; s.days[0] = s.days[14] = s.days[27] = true; s.monthlyTime = {9, 0}; },
         "Alle 2 Monate am 1., 15. und 28. um 9:00 AM", "Genau zur Ereigniszeit"},
        {"first Monday, 1 hour ahead",
         [](auto& s) {
             // Occurrence 0 is the first and 4 the last. The weekday counts from Sunday as 1, so 2
             // is Monday.
             s.kind = 3; s.onNthWeekday = true; s.weekdayOccurrence = 0; s.weekday = 2; s.monthlyTime = {9, 0};
             s.plannedOption = 1; s.beforeType = 1; s.beforeValue = 1;
         },
         "Jeden Monat am ersten Montag um 9:00 AM", "1 Stunde vor dem Ereignis"},
        {"last Sunday", [](auto& s) { s.kind = 3; s.onNthWeekday = true; s.weekdayOccurrence = 4; s.weekday = 1; s.monthlyTime = {9, 0}; },
         "Jeden Monat am letzten Sonntag um 9:00 AM", "Genau zur Ereigniszeit"},
        {"yearly on 15 December, 3 months ahead",
         [](auto& s) {
             s.kind = 4; s.months[11] = true; s.yearlyDay = 15; s.yearlyTime = {8, 24};
             s.plannedOption = 1; s.beforeType = 4; s.beforeValue = 3;
         },
         "Jedes Jahr am 15. Dezember um 8:24 AM", "3 Monate vor dem Ereignis"},
        {"every 3 years on 1 May",
         [](auto& s) { s.kind = 4; s.intervals[4] = 3; s.months[4] = true; s.yearlyDay = 1; s.yearlyTime = {8, 0}; },
         "Alle 3 Jahre am 1. Mai um 8:00 AM", "Genau zur Ereigniszeit"},
        {"yearly in two months",
         [](auto& s) { s.kind = 4; s.months[2] = s.months[5] = true; s.yearlyDay = 5; s.yearlyTime = {7, 45}; },
         "Jedes Jahr im März und Juni am 5. um 7:45 AM", "Genau zur Ereigniszeit"},
        {"at the next start", [](auto& s) { s.kind = 2; s.weekdays[3] = true; s.weeklyTime = {7, 3}; s.plannedOption = 3; },
         "Jede Woche am Mittwoch um 7:03 AM", "Beim nächsten Programmstart"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScheduleSettings s = schedule(0);
        c.set(s);
        // Compared as UTF-8 bytes, which is how the expected literals with their umlauts are held.
        EXPECT_EQ(editor::EventLine(s).toStdString(), c.event);
        EXPECT_EQ(editor::ReminderLine(s).toStdString(), c.reminder);
    }
}

// The expected text is not typed in but made from the scheduler's own NextReminders, so the
// preview can't promise times at which the scheduler would not remind. The schedule is translated
// into the scheduler's form by hand here, independently of the editor's own translation.
TEST_F(ModuleTest, ThePreviewListsTheSchedulersNextFiveRemindersOfEveryRepeatingKind) {
    ScheduleSettings hourly = schedule(0);
    hourly.minutes[0] = hourly.minutes[30] = true;
    hourly.plannedOption = 1;
    hourly.beforeValue = 10;  // ten minutes before each event
    ScheduleSettings nth = schedule(3);
    nth.onNthWeekday = true;
    nth.weekdayOccurrence = 4;
    nth.weekday = 6;  // the last Friday
    nth.monthlyTime = {17, 0};
    ScheduleSettings yearly = schedule(4);
    // February and December on day 29. Seen from March 2026, the next five events reach February
    // 2027, which has 28 days, and February 2028, which has 29, so both lengths of the month are
    // covered.
    yearly.months[1] = yearly.months[11] = true;
    yearly.yearlyDay = 29;
    yearly.yearlyTime = {8, 0};
    for (const ScheduleSettings& s : {hourly, nth, yearly}) {
        SCOPED_TRACE(s.kind);
        mCheckTasks::RepeatingSchedule expected;
        expected.kind = s.kind == 0 ? mCheckTasks::RepeatKind::Hourly
                        : s.kind == 3 ? mCheckTasks::RepeatKind::MonthlyNthWeekday
                                      : mCheckTasks::RepeatKind::Yearly;
        expected.interval = 1;
        // The field has two meanings: for the Nth weekday it is the occurrence, here 4 for the
        // last one, and for the yearly kind the day of the month, here 29.
        expected.day = s.kind == 3 ? s.weekdayOccurrence : s.yearlyDay;
        expected.hours = s.kind == 3 ? 17 : 8;
        // Minutes and the weekday go in as they are, but months are counted from 1 for the
        // scheduler: the boxes 1 and 11 become 2 and 12.
        expected.line = s.kind == 0 ? QList<qint32>{0, 30} : s.kind == 3 ? QList<qint32>{6} : QList<qint32>{2, 12};
        // A yearly schedule starts with the first day of its start month, so the expected start is
        // 1 March and not the current day.
        expected.start = s.kind == 0 ? s.startDate : s.kind == 4 ? day(2026, 3, 1) : s.startDate;
        expected.before = s.kind == 0;
        // Only the hourly schedule has a lead time. Its reminders come ten minutes before minutes
        // 0 and 30, that is at 50 and 20.
        expected.beforeValue = s.kind == 0 ? 10 : 0;
        QString lines;
        for (const vb::VbDate reminder : mCheckTasks::NextReminders(expected, now(), 5))
            lines += (lines.isEmpty() ? QString() : QStringLiteral("\r\n")) + mCommon::ReportDateTimeFormat(reminder, -1);
        EXPECT_EQ(editor::PreviewText(s), lines);
        // Five reminders have four line breaks between them. Without this check, two empty texts
        // would also count as equal.
        EXPECT_EQ(lines.count(QStringLiteral("\r\n")), 4);
    }
}

TEST_F(ModuleTest, ThePreviewTellsAnInactiveTaskAndOneWithoutFurtherReminders) {
    ScheduleSettings s = schedule(1);
    s.hours[9] = true;
    // The schedule itself is complete, with an hour ticked, so the message can only come from the
    // inactive state.
    s.active = false;
    EXPECT_EQ(editor::PreviewText(s), lggReminderIsNotActive);
    s.active = true;
    s.hasEnd = true;
    s.endDate = day(2026, 3, 9);  // ended yesterday
    EXPECT_EQ(editor::PreviewText(s), lggPleaseCheckReminderSettings);
    // An end that leaves two reminders: tomorrow's and the day after's at 9:00.
    s.endDate = day(2026, 3, 12);
    // Now is 14:07 on 10 March, so 9:00 today has passed and the list begins with the 11th. The
    // end date itself still counts, which makes two entries, and the list stops there without
    // being filled up to five.
    EXPECT_EQ(editor::PreviewText(s), QStringLiteral("Wed, 11-Mar-26, 9:00 AM\r\nThu, 12-Mar-26, 9:00 AM"));
    ScheduleSettings once = schedule(5);
    // Option 3 is tied to the next start of the application and has no time that could be worked
    // out, so the preview shows the words in place of a date.
    once.plannedOption = 3;
    EXPECT_EQ(editor::PreviewText(once), lggAtNextStartup);
}

// Pins the exact layout, with an empty line between blocks and none after the last. The reminder
// is at the event time, so the same date appears in the first block as the event and in the last
// as its only occurrence.
TEST_F(ModuleTest, TheSummaryHasThreeBlocksUnderDashedHeadingsAndNoFinalLineBreak) {
    ScheduleSettings s = schedule(5);
    s.onceDate = day(2026, 3, 12);
    s.onceTime = {16, 30};
    EXPECT_EQ(editor::SummaryText(s),
              QStringLiteral("\u2014 Event Time \u2014\r\nThu, 12-Mar-26, 4:30 PM\r\n\r\n"
                             "\u2014 Scheduled Reminder \u2014\r\nAt exact event time\r\n\r\n"
                             "\u2014 Next Occurrences \u2014\r\nThu, 12-Mar-26, 4:30 PM"));
}

TEST_F(ModuleTest, IntervalUnitWordsAreSingularOnlyForOne) {
    // The first argument is the schedule kind, where 0 means hours and 4 years. This differs from
    // the units of the reminder's lead time, where 0 means minutes and 4 months.
    EXPECT_EQ(editor::IntervalUnitText(0, 1), lggIntervalHour);
    EXPECT_EQ(editor::IntervalUnitText(0, 2), lggIntervalHours);
    EXPECT_EQ(editor::IntervalUnitText(4, 10), lggIntervalYears);
}

}  // namespace
}  // namespace editortest
