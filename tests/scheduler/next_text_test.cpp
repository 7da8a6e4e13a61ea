// The schedule text of every kind, under an English and a German user locale: the words and the
// weekday and month names come from the interface texts, the time format from the locale; and
// under the shipped German interface texts.

#include "next_support.h"

#include "core/mCommonValues.h"
#include "runtime/os/LocaleInfo.h"
#include "runtime/os/Services.h"
#include "runtime/vb/VbError.h"
#include "scheduler/mCheckTasksText.h"
#include "texts/InterfaceTexts.h"
#include "texts/mDateTimeUnits.h"
#include "texts/mLanguageEng.h"

#include "tests/support/ShippedGerman.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

using namespace nexttest;

/// Sets the user locale for one test: Qt's default and the locale service both, as on a
/// machine set up that way.
class LocaleScope {
public:
    explicit LocaleScope(const char* name)
        : previous_(QLocale()), service_(std::make_shared<os::QtLocaleInfo>(QLocale(QString::fromLatin1(name)))) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
    }
    ~LocaleScope() { QLocale::setDefault(previous_); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    QLocale previous_;
    os::ScopedService<os::LocaleInfo, &os::Services::setLocale> service_;
};

struct TextCase {
    const char* name;
    TaskRecord task;
    const char* english;  ///< en_US, weeks from Sunday
    const char* german;   ///< de_DE, weeks from Sunday
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class ScheduleText : public ::testing::TestWithParam<TextCase> {
protected:
    void SetUp() override { mLanguageEng::lngEng(); }
    FirstDayOfWeek sunday{vb::vbSunday};
};

TEST_P(ScheduleText, ReadsInTheLocale) {
    const TextCase& c = GetParam();
    {
        LocaleScope english("en_US");
        EXPECT_EQ(mCheckTasks::ScheduledText(c.task, false).toStdString(), c.english);
    }
    {
        LocaleScope german("de_DE");
        EXPECT_EQ(mCheckTasks::ScheduledText(c.task, false).toStdString(), c.german);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, ScheduleText,
    ::testing::Values(
        TextCase{"HourlySingle", TaskBuilder(scheduler::ttHourly).line("15"), "Every hour at 15 minute(s)",
                 "Every hour at 15 minute(s)"},
        TextCase{"HourlyTwoValuesEveryTwo", TaskBuilder(scheduler::ttHourly).line("0|30").interval(2),
                 "Every 2 hours at 0 and 30 minute(s)", "Every 2 hours at 0 and 30 minute(s)"},
        TextCase{"HourlyThreeValues", TaskBuilder(scheduler::ttHourly).line("0|20|40"),
                 "Every hour at 0, 20 and 40 minute(s)", "Every hour at 0, 20 and 40 minute(s)"},
        TextCase{"HourlyNullLineLeavesTheValueOut", TaskBuilder(scheduler::ttHourly),
                 "Every hour at  minute(s)", "Every hour at  minute(s)"},
        TextCase{"DailySingle", TaskBuilder(scheduler::ttDaily).line("7").minutes(5), "Every day at 7:05 AM",
                 "Every day at 07:05"},
        TextCase{"DailyList", TaskBuilder(scheduler::ttDaily).line("8|12|18").minutes(30),
                 "Every day at 8:30 AM, 12:30 PM and 6:30 PM", "Every day at 08:30, 12:30 and 18:30"},
        TextCase{"WeeklySingle", TaskBuilder(scheduler::ttWeekly).line("2").time(9, 30).interval(2),
                 "Every 2 weeks on Monday at 9:30 AM", "Every 2 weeks on Monday at 09:30"},
        TextCase{"WeeklyList", TaskBuilder(scheduler::ttWeekly).line("2|4|6").time(9, 0),
                 "Every week on Monday, Wednesday and Friday at 9:00 AM",
                 "Every week on Monday, Wednesday and Friday at 09:00"},
        TextCase{"MonthlyOnDay", TaskBuilder(scheduler::ttMonthly).line("15").time(9, 30),
                 "Every month on day 15 at 9:30 AM", "Every month on day 15 at 09:30"},
        TextCase{"MonthlyOnDays", TaskBuilder(scheduler::ttMonthly).line("1|15|28").time(9, 0).interval(2),
                 "Every 2 months on days 1, 15 and 28 at 9:00 AM",
                 "Every 2 months on days 1, 15 and 28 at 09:00"},
        TextCase{"MonthlyLastFriday", TaskBuilder(scheduler::ttMonthly).line("6").day(4).time(18, 0),
                 "Every month on the last Friday at 6:00 PM", "Every month on the last Friday at 18:00"},
        TextCase{"MonthlyFirstFriday", TaskBuilder(scheduler::ttMonthly).line("6").day(0).time(18, 0),
                 "Every month on the first Friday at 6:00 PM", "Every month on the first Friday at 18:00"},
        TextCase{"MonthlyNthWithNullLineLeavesTheWeekdayOut",
                 TaskBuilder(scheduler::ttMonthly).day(1).time(18, 0), "Every month on the second  at 6:00 PM",
                 "Every month on the second  at 18:00"},
        TextCase{"YearlySingle", TaskBuilder(scheduler::ttYearly).line("3").day(15).time(9, 30),
                 "Every year in March on day 15 at 9:30 AM", "Every year in March on day 15 at 09:30"},
        TextCase{"YearlyList", TaskBuilder(scheduler::ttYearly).line("1|4|7|10").day(1).time(9, 0),
                 "Every year in January, April, July and October on day 1 at 9:00 AM",
                 "Every year in January, April, July and October on day 1 at 09:00"},
        TextCase{"UnknownKind", TaskBuilder(7).line("3"), "", ""}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

class ScheduleTextRules : public ::testing::Test {
protected:
    void SetUp() override { mLanguageEng::lngEng(); }
    LocaleScope english{"en_US"};
};

TEST_F(ScheduleTextRules, WeekdayNumbersCountFromTheFirstDayOfTheWeek) {
    const TaskRecord task = TaskBuilder(scheduler::ttWeekly).line("1").time(9, 30);
    FirstDayOfWeek monday(vb::vbMonday);
    EXPECT_TRUE(mCheckTasks::ScheduledText(task, false).contains(QStringLiteral("on Monday")));
    gFirstDayOfWeek = vb::vbSunday;
    EXPECT_TRUE(mCheckTasks::ScheduledText(task, false).contains(QStringLiteral("on Sunday")));
}

// A task's seconds are always 0: its times read in hours and minutes also where the locale's
// short format has seconds (the C locale's "HH:mm:ss"), as the editor's summary and the lists'
// dates show them.
TEST_F(ScheduleTextRules, TimesHaveNoSecondsWhereTheLocaleWouldShowThem) {
    LocaleScope c("C");
    EXPECT_EQ(mCheckTasks::ScheduledText(TaskBuilder(scheduler::ttDaily).line("15").minutes(31), false),
              QStringLiteral("Every day at 15:31"));
    EXPECT_EQ(mCheckTasks::ScheduledText(TaskBuilder(scheduler::ttWeekly).line("2|4").time(9, 5), false),
              QStringLiteral("Every week on Monday and Wednesday at 09:05"));
}

TEST_F(ScheduleTextRules, TranslatedUnitsKeepTheirCaseOnlyInTheSingular) {
    const QString saved = lggIntervalHours;
    const QString savedSingular = lggIntervalHour;
    lggIntervalHours = QStringLiteral("Stunden");
    lggIntervalHour = QStringLiteral("Stunde");
    EXPECT_TRUE(mCheckTasks::ScheduledText(TaskBuilder(scheduler::ttHourly).line("5").interval(3), false)
                    .startsWith(QStringLiteral("Every 3 stunden at")));
    EXPECT_TRUE(mCheckTasks::ScheduledText(TaskBuilder(scheduler::ttHourly).line("5"), false)
                    .startsWith(QStringLiteral("Every Stunde at")));
    lggIntervalHours = saved;
    lggIntervalHour = savedSingular;
}

// Under the shipped German texts the sentences are German in German word order: nouns keep
// their capital, an interval of more than one reads "Alle", ordinals take their form inside a
// sentence, a day of the month is written "15.", and weekdays and months are named in German
// whatever the region (en_US here); the single and the list forms alike.
TEST_F(ScheduleTextRules, GermanInterfaceComposesGermanSentences) {
    const testsupport::ShippedGerman german;
    FirstDayOfWeek sunday(vb::vbSunday);
    const struct {
        const char* what;
        TaskRecord task;
        const char* text;
    } cases[] = {
        {"hourly", TaskBuilder(scheduler::ttHourly).line("32"), "Jede Stunde zur Minute 32"},
        {"hourly, a list", TaskBuilder(scheduler::ttHourly).line("0|15|30"), "Jede Stunde zu den Minuten 0, 15 und 30"},
        {"every 3 days", TaskBuilder(scheduler::ttDaily).line("7").minutes(5).interval(3), "Alle 3 Tage um 7:05 AM"},
        {"every 2 weeks, a list", TaskBuilder(scheduler::ttWeekly).line("2|6").time(9, 0).interval(2),
         "Alle 2 Wochen am Montag und Freitag um 9:00 AM"},
        {"monthly on a day", TaskBuilder(scheduler::ttMonthly).line("15").time(8, 24), "Jeden Monat am 15. um 8:24 AM"},
        {"monthly, a list", TaskBuilder(scheduler::ttMonthly).line("1|15").time(8, 24),
         "Jeden Monat am 1. und 15. um 8:24 AM"},
        {"last Friday", TaskBuilder(scheduler::ttMonthly).line("6").day(4).time(18, 0),
         "Jeden Monat am letzten Freitag um 6:00 PM"},
        {"yearly in December", TaskBuilder(scheduler::ttYearly).line("12").day(15).time(8, 24),
         "Jedes Jahr am 15. Dezember um 8:24 AM"},
        {"every 2 years in March", TaskBuilder(scheduler::ttYearly).line("3").day(15).time(9, 30).interval(2),
         "Alle 2 Jahre am 15. März um 9:30 AM"},
        {"yearly, a list", TaskBuilder(scheduler::ttYearly).line("3|6").day(5).time(9, 30),
         "Jedes Jahr im März und Juni am 5. um 9:30 AM"},
    };
    for (const auto& c : cases) EXPECT_EQ(mCheckTasks::ScheduledText(c.task, false).toStdString(), c.text) << c.what;
}

// A lead time's unit: lower case in English, the translation's own case in German.
TEST(LeadTimeUnits, EnglishLowersGermanKeepsItsNouns) {
    const struct {
        qint16 count, unit;
        const char *english, *german;
    } cases[] = {{5, 0, "minutes", "Minuten"}, {1, 1, "hour", "Stunde"}, {2, 2, "days", "Tage"},
                 {1, 3, "week", "Woche"},      {3, 4, "months", "Monate"}, {1, 9, "", ""}};
    mLanguageEng::lngEng();
    for (const auto& c : cases)
        EXPECT_EQ(mDateTime::BeforeConvert(c.count, c.unit).toStdString(), c.english) << c.unit;
    const testsupport::ShippedGerman german;
    for (const auto& c : cases) EXPECT_EQ(mDateTime::BeforeConvert(c.count, c.unit).toStdString(), c.german) << c.unit;
}

TEST_F(ScheduleTextRules, OneTimeAndPostponedTasks) {
    const VbDate event = at(2024, 3, 16, 9, 0);
    const VbDate specified = at(2024, 3, 15, 18, 0);
    const QString eventText = mCommon::ReportDateTimeFormat(event, -1);
    const TaskRecord once = TaskBuilder(scheduler::ttOnce).time(event).option(2).specified(specified);
    EXPECT_EQ(mCheckTasks::ScheduledText(once, false), eventText);
    EXPECT_EQ(mCheckTasks::ScheduledText(once, true), eventText);
    const TaskRecord postponed = TaskBuilder(scheduler::ttPostponed).time(event).option(2).specified(specified);
    EXPECT_EQ(mCheckTasks::ScheduledText(postponed, false), eventText);
    EXPECT_EQ(mCheckTasks::ScheduledText(postponed, true), mCommon::ReportDateTimeFormat(specified, -1));
    EXPECT_EQ(mCheckTasks::ScheduledText(TaskBuilder(scheduler::ttPostponed).time(event).option(3), true),
              lggAtNextStartup);
    EXPECT_EQ(mCheckTasks::ScheduledText(TaskBuilder(scheduler::ttPostponed).time(event).option(4), true),
              lggAtEachStartup);
    // A postponed reminder at its event or a lead before it tells that reminder time.
    EXPECT_EQ(mCheckTasks::ScheduledText(TaskBuilder(scheduler::ttPostponed).time(event).lead(1, 2), true),
              mCommon::ReportDateTimeFormat(at(2024, 3, 16, 7, 0), -1));
}

TEST_F(ScheduleTextRules, ValuesOutOfRangeOrNoNumberRaise) {
    const TaskRecord bad[] = {
        TaskBuilder(scheduler::ttWeekly).line("8").time(9, 0),       // no such weekday
        TaskBuilder(scheduler::ttWeekly).line("1|9").time(9, 0),     // nor in the list form
        TaskBuilder(scheduler::ttYearly).line("13").day(1).time(9, 0),
        TaskBuilder(scheduler::ttHourly).line("5||10"),              // an empty piece
        TaskBuilder(scheduler::ttWeekly).time(9, 0),                 // Null Line in the single form
    };
    for (const TaskRecord& task : bad) EXPECT_THROW(mCheckTasks::ScheduledText(task, false), vb::VbError);
}

struct OddRowCase {
    const char* what;
    TaskRecord task;
    const char* described;
    bool reported;
};

// What the lists show of a row the sentence cannot say whole: each value that cannot be named as
// stored; the error comes along, for the list to report the row. Rows that only look odd (a list
// of hours on a one-time task, as earlier files store them) say their date and are no error.
TEST_F(ScheduleTextRules, OddRowsSayWhatCanBeSaid) {
    TaskRecord textInterval = TaskBuilder(scheduler::ttWeekly).line("2").time(9, 0);
    textInterval.Interval = QStringLiteral("abc");
    const VbDate event = at(2024, 3, 16, 9, 0);
    const std::string eventText = mCommon::ReportDateTimeFormat(event, -1).toStdString();
    const OddRowCase cases[] = {
        {"one-time task with a list of hours", TaskBuilder(scheduler::ttOnce).line("8|12|17").time(event),
         eventText.c_str(), false},
        {"postponed task with a list of hours", TaskBuilder(scheduler::ttPostponed).line("8|12|17").time(event),
         eventText.c_str(), false},
        {"list on a kind that names none", TaskBuilder(9).line("1|2"), "", false},
        {"weekday out of range in a list", TaskBuilder(scheduler::ttWeekly).line("2|9").time(9, 0),
         "Every week on Monday and 9 at 9:00 AM", true},
        {"weekday out of range alone", TaskBuilder(scheduler::ttWeekly).line("8").time(9, 0),
         "Every week on 8 at 9:00 AM", true},
        {"month out of range", TaskBuilder(scheduler::ttYearly).line("13").day(1).time(9, 0),
         "Every year in 13 on day 1 at 9:00 AM", true},
        {"hour that is no number", TaskBuilder(scheduler::ttDaily).line("8|x").minutes(30),
         "Every day at 8:30 AM and x", true},
        {"empty piece", TaskBuilder(scheduler::ttHourly).line("5||10"), "Every hour at 5, and 10 minute(s)", true},
        {"Null weekday", TaskBuilder(scheduler::ttWeekly).time(9, 0), "Every week on at 9:00 AM", true},
        {"interval that is no number", textInterval, "Every abc weeks on Monday at 9:00 AM", true},
        {"Null time", TaskBuilder(scheduler::ttMonthly).line("1|15"), "Every month on days 1 and 15 at", true},
    };
    for (const OddRowCase& c : cases) {
        SCOPED_TRACE(c.what);
        const mCheckTasks::ScheduleDescription description = mCheckTasks::DescribeSchedule(c.task, false);
        EXPECT_EQ(description.text.toStdString(), c.described);
        EXPECT_EQ(description.fault != nullptr, c.reported);
        if (!c.reported) {
            EXPECT_EQ(mCheckTasks::ScheduledText(c.task, false), description.text);
        }
    }
    // The error is the one the sentence raises, with the procedures it passed through.
    const TaskRecord odd = TaskBuilder(scheduler::ttWeekly).line("2|9").time(9, 0);
    try {
        std::rethrow_exception(mCheckTasks::DescribeSchedule(odd, false).fault);
    } catch (const vb::VbError& error) {
        EXPECT_EQ(error.number(), vb::err::kInvalidProcedureCall);
        EXPECT_TRUE(error.description().contains(QStringLiteral("mCheckTasks.ScheduledText")));
        EXPECT_TRUE(error.description().contains(QStringLiteral("mDateTime.ShowResumeInList")));
    }
}

}  // namespace
