// The rows of the four lists as the fill builds them from a real task database: every action
// and timing of the due reminders and the history, every schedule kind of the task lists,
// under en_US and de_DE; rows with missing values among good ones; the history's time filters.

#include "ListsFixture.h"

#include "ui/main/MainWindowState.h"
#include "ui/main/StoredPreviews.h"
#include "ui/main/TaskRows.h"

#include "runtime/vb/Settings.h"
#include "runtime/vb/VbError.h"
#include "scheduler/mCheckTasksText.h"
#include "tests/support/OtherConnection.h"
#include "texts/InterfaceTexts.h"

#include <algorithm>
#include <iterator>
#include <QApplication>

namespace maintest {
namespace {

// The parameter is the region: false for en_US, true for de_DE. Each test takes its expected
// captions from the English or the German column of one table, so a new case needs both.
class ListRows : public ListsTest, public ::testing::WithParamInterface<bool> {};

const QColor kRed = QColor::fromRgb(255, 0, 0);
const QColor kGreen = QColor::fromRgb(0, 128, 0);
const QColor kGrey = QColor::fromRgb(128, 128, 128);

// One stored occurrence and what both lists should show of it. The captions of the first five
// items are joined with " | "; the first item has an icon and no text, so each string begins with
// the separator.
struct OccurrenceCase {
    const char* what;
    TaskRow row;
    // Follows the action: 1 gives icon 1, 2 gives icon 2 if TaskActionIsRun is set and 3 if not, 3
    // gives icon 4. The unknown action 5 falls back to 0.
    int icon;
    QString captionsEnglish;  ///< items 0..4
    QString captionsGerman;
    QColor eventColor;        ///< invalid: the list's own colour
    // True when the reminder came at another time than planned; the planned time is then grey and
    // struck through.
    bool offPlan;
    // True for the message cases, those with action 1. The others are still entries of the due
    // list, but hidden ones.
    bool shownInDueList;
    QString preview;          ///< of the history row
};

// Each case is stored as a due row and as a history row, and both lists are filled from the
// database in one load. The cells must agree between the two lists; visibility and preview may
// differ.
TEST_P(ListRows, DueRemindersAndHistoryShowEachActionAndTiming) {
    const bool german = GetParam();
    // Has to come before load, because the dates turn into text while the lists are filled.
    useRegion(german);
    const vb::VbDate nine30 = at(9, 30);
    // The arguments of occurrence are kind, action, event time, time it came and planned time. The
    // event's colour compares the first two times: event 10:00 and came 9:45 is green, event 14
    // January 8:00 and came 15 January 10:00 is red, equal times leave it unset. Coming at 9:45 as
    // planned at 9:45 is early but not off plan.
    const OccurrenceCase cases[] = {
        {"a message at its event time", occurrence(5, 1, nine30, nine30, nine30).note(QStringLiteral("Call Anna")), 1,
         QStringLiteral(" | Once | Wed, 15-Jan-25, 9:30 AM | Wed, 15-Jan-25, 9:30 AM | Wed, 15-Jan-25, 9:30 AM"),
         QStringLiteral(" | Once | Mi., 15-Jan.-25, 09:30 | Mi., 15-Jan.-25, 09:30 | Mi., 15-Jan.-25, 09:30"), QColor(),
         false, true, QStringLiteral("Call Anna")},
        {"a message 15 minutes ahead, as planned",
         occurrence(1, 1, at(10, 0), at(9, 45), at(9, 45)).note(QStringLiteral("Stand-up")), 1,
         QStringLiteral(" | Daily | Wed, 15-Jan-25, 10:00 AM | Wed, 15-Jan-25, 9:45 AM | Wed, 15-Jan-25, 9:45 AM"),
         QStringLiteral(" | Daily | Mi., 15-Jan.-25, 10:00 | Mi., 15-Jan.-25, 09:45 | Mi., 15-Jan.-25, 09:45"), kGreen,
         false, true, QStringLiteral("Stand-up")},
        {"a program run missed yesterday, recorded at start",
         occurrence(2, 2, vb::DateAdd(vb::Interval::Day, -1, at(8, 0)), at(10, 0), vb::DateAdd(vb::Interval::Day, -1, at(8, 0)))
             .set(QStringLiteral("TaskActionIsRun"), true)
             .set(QStringLiteral("TaskObjectPath"), QStringLiteral("/usr/bin/backup")),
         2, QStringLiteral(" | Weekly | Tue, 14-Jan-25, 8:00 AM | Wed, 15-Jan-25, 10:00 AM | Tue, 14-Jan-25, 8:00 AM"),
         QStringLiteral(" | Weekly | Di., 14-Jan.-25, 08:00 | Mi., 15-Jan.-25, 10:00 | Di., 14-Jan.-25, 08:00"), kRed,
         true, false, QStringLiteral("/usr/bin/backup")},
        {"a message for the next start",
         occurrence(5, 1, nine30, nine30, vb::Variant::Null())
             .set(QStringLiteral("PlannedOptions"), qint16(3))
             .note(QStringLiteral("After the reboot")),
         1,
         QStringLiteral(" | Once | Wed, 15-Jan-25, 9:30 AM | Wed, 15-Jan-25, 9:30 AM | At the next application startup"),
         QStringLiteral(" | Once | Mi., 15-Jan.-25, 09:30 | Mi., 15-Jan.-25, 09:30 | At the next application startup"),
         QColor(), false, true, QStringLiteral("After the reboot")},
        {"an e-mail", 
         occurrence(3, 3, nine30, nine30, nine30)
             .set(QStringLiteral("EmailSubject"), QStringLiteral("Report"))
             .set(QStringLiteral("EmailMessage"), QStringLiteral("Numbers attached"))
             .set(QStringLiteral("EmailPassword"), QStringLiteral("secret-store:Tasks/1/EmailPassword")),
         4, QStringLiteral(" | Monthly | Wed, 15-Jan-25, 9:30 AM | Wed, 15-Jan-25, 9:30 AM | Wed, 15-Jan-25, 9:30 AM"),
         QStringLiteral(" | Monthly | Mi., 15-Jan.-25, 09:30 | Mi., 15-Jan.-25, 09:30 | Mi., 15-Jan.-25, 09:30"), QColor(),
         false, false, QStringLiteral("Report\r\nNumbers attached")},
        {"a folder shown in the file manager",
         occurrence(4, 2, nine30, nine30, nine30).set(QStringLiteral("TaskObjectPath"), QStringLiteral("/home/u/Tax")), 3,
         QStringLiteral(" | Yearly | Wed, 15-Jan-25, 9:30 AM | Wed, 15-Jan-25, 9:30 AM | Wed, 15-Jan-25, 9:30 AM"),
         QStringLiteral(" | Yearly | Mi., 15-Jan.-25, 09:30 | Mi., 15-Jan.-25, 09:30 | Mi., 15-Jan.-25, 09:30"), QColor(),
         false, false, QStringLiteral("/home/u/Tax")},
        {"an unknown kind and action playing the default sound",
         occurrence(7, 5, nine30, nine30, nine30).set(QStringLiteral("SoundType"), qint16(1)), 0,
         QStringLiteral(" |  | Wed, 15-Jan-25, 9:30 AM | Wed, 15-Jan-25, 9:30 AM | Wed, 15-Jan-25, 9:30 AM"),
         QStringLiteral(" |  | Mi., 15-Jan.-25, 09:30 | Mi., 15-Jan.-25, 09:30 | Mi., 15-Jan.-25, 09:30"), QColor(),
         false, false, QStringLiteral("/opt/quillaby/Sounds/sound_01.mp3")},
    };
    // The rows get the IDs 1, 2, 3 and so on in table order, which is why case i is looked up as i
    // + 1 below.
    for (const OccurrenceCase& c : cases) addDueAndHistory(c.row);
    Form1& window = load();
    // Filter 0 sets no period, so the count of history rows below does not depend on the clock.
    window.TasksShowLog(0);
    const qint32 count = qint32(std::size(cases));
    const mainwindow::OccurrenceEntries& dueRows = window.dueEntries();
    const mainwindow::OccurrenceEntries& historyRows = window.historyEntries();
    // The keys include hidden entries: all seven cases are counted here, while the due list shows
    // three.
    ASSERT_EQ(dueRows.keys().size(), count);
    ASSERT_EQ(historyRows.keys().size(), count);
    for (qint32 i = 0; i < count; ++i) {
        const OccurrenceCase& c = cases[i];
        const int due = entryOf(*window.repTasksShow, i + 1);
        const int history = entryOf(*window.repTasksLog, i + 1);
        // A row that is not found gives -1, and the entry is used as an index from here on, so the
        // test has to stop.
        ASSERT_GE(due, 0) << c.what;
        ASSERT_GE(history, 0) << c.what;
        for (const auto& [list, entry] : {std::pair(window.repTasksShow, due), std::pair(window.repTasksLog, history)}) {
            const controls::ReportEntries& rows = list->entries();
            // The first item after the five shown ones must be empty. The e-mail case stores a
            // reference to a password, which must not end up in a cell.
            EXPECT_TRUE(rows.cellOf(entry, 5).caption.isEmpty()) << c.what << ": no settings or secrets beside the shown cells";
            EXPECT_EQ(captions(*list, entry, 5), (german ? c.captionsGerman : c.captionsEnglish).toStdString()) << c.what;
            EXPECT_EQ(rows.cellOf(entry, 0).icon, c.icon) << c.what;
            // A default QColor is invalid and stands for no colour of its own, so this also
            // catches a colour set where none belongs.
            EXPECT_EQ(rows.cellOf(entry, 2).style.textColor, c.eventColor) << c.what;
            EXPECT_EQ(rows.cellOf(entry, 4).style.textColor, c.offPlan ? kGrey : QColor()) << c.what;
            EXPECT_TRUE(rows.cellOf(entry, 1).style.bold && rows.cellOf(entry, 2).style.bold) << c.what;
        }
        EXPECT_EQ(dueRows.isShown(due), c.shownInDueList) << c.what;
        // A hidden due entry is expected to have no preview, while the history keeps the preview
        // of each case.
        EXPECT_EQ(dueRows.previewOf(due), c.shownInDueList ? c.preview : QString()) << c.what;
        EXPECT_TRUE(historyRows.isShown(history)) << c.what;
        EXPECT_EQ(historyRows.previewOf(history), c.preview) << c.what;
        // The planned time of a reminder that came at another time is drawn struck through,
        // and nothing else is; the row's text, which the search matches, is its tooltip.
        const int row = window.repTasksLog->entryRow(history);
        const QAbstractItemModel* model = window.repTasksLog->view()->model();
        for (int position = 0; position < 5; ++position) {
            // This is a position on screen, not an item number: the planned time is item 4 but
            // stands at position 3.
            EXPECT_EQ(struckThrough(*window.repTasksLog, row, position), c.offPlan && position == 3)
                << c.what << " column " << position;
            EXPECT_EQ(model->index(row, position).data(Qt::ToolTipRole).toString(), c.preview) << c.what << " column " << position;
        }
    }
    // Reminders 1 and 4 both came at 9:30 and 2 at 9:45; the four hidden entries are missing from
    // the tags.
    EXPECT_EQ(shownTags(*window.repTasksShow), (QList<qint32>{1, 4, 2})) << "by the time they came";
    EXPECT_TRUE(reports->reports.isEmpty()) << qPrintable(reports->reports.join(QStringLiteral("\n")));
}

// One stored task and its row. A one-time or postponed task has six captions and ends with the
// next occurrence, a repeating one has eight. The Active cell has a checkbox and a single space as
// its text, hence the three spaces between two separators.
struct TaskCase {
    const char* what;
    TaskRow row;
    QString english;  ///< kind | event | reminder | Active | next | start | end (repeating)
    QString german;
    int icon;
    QString preview;
};

// Each case is added as a task, and the row is then looked up by ID in the list its kind belongs
// to. The next occurrences follow from the fixture's clock on Wednesday 15 January 2025, so a
// changed clock would change the expected texts.
TEST_P(ListRows, EachScheduleKindShowsItsTextsAndNextOccurrence) {
    const bool german = GetParam();
    useRegion(german);
    // A start two weeks before the clock's day, so that the repeating tasks are already running
    // and their next occurrence is found from the present, not from the start.
    const vb::VbDate jan1 = schedtest::at(2025, 1, 1);
    // Makes the row a message, whose preview is its note. The row is taken by value, so the
    // builders in the table can be passed in directly.
    const auto message = [](TaskRow row, const char* note) {
        return row.note(QString::fromLatin1(note)).set(QStringLiteral("AcionType"), qint16(1));
    };
    // Stored weekdays count from the region's first day. Weekday 6 as the last of the month is
    // Friday 31 January counted from Sunday, but Saturday 25 January counted from Monday. The
    // first argument of lead is the unit, 0 for minutes and 1 for hours: lead(1, 2) on 16 January
    // 7:00 gives 5:00. A specified time replaces the lead, so the event at 14:00 is announced at
    // 13:00.
    const TaskCase cases[] = {
        {"hourly", message(TaskRow::hourly(QStringLiteral("15|45"), jan1), "Stretch"),
         QStringLiteral(" | Hourly | Every hour at 15 and 45 minute(s) | At exact event time |   | Wed, 15-Jan-25, 10:15 AM | Wed, 01-Jan-25, 12:00 AM | No end date"),
         QStringLiteral(" | Hourly | Every hour at 15 and 45 minute(s) | At exact event time |   | Mi., 15-Jan.-25, 10:15 | Mi., 01-Jan.-25, 00:00 | No end date"),
         1, QStringLiteral("Stretch")},
        {"daily with an end", message(TaskRow::daily(QStringLiteral("8"), 30, jan1).end(schedtest::at(2025, 2, 28)), "Pills"),
         QStringLiteral(" | Daily | Every day at 8:30 AM | At exact event time |   | Thu, 16-Jan-25, 8:30 AM | Wed, 01-Jan-25 | Fri, 28-Feb-25"),
         QStringLiteral(" | Daily | Every day at 08:30 | At exact event time |   | Do., 16-Jan.-25, 08:30 | Mi., 01-Jan.-25 | Fr., 28-Feb.-25"),
         1, QStringLiteral("Pills")},
        {"weekly, 15 minutes ahead", message(TaskRow::weekly(QStringLiteral("2"), 9, 0, jan1).lead(0, 15), "Team"),
         QStringLiteral(" | Weekly | Every week on Monday at 9:00 AM | 15 minutes before the event |   | Mon, 20-Jan-25, 8:45 AM | Wed, 01-Jan-25 | No end date"),
         // Weeks from Monday: the stored weekday 2 is Tuesday; the names are the interface's.
         QStringLiteral(" | Weekly | Every week on Tuesday at 09:00 | 15 minutes before the event |   | Di., 21-Jan.-25, 08:45 | Mi., 01-Jan.-25 | No end date"),
         1, QStringLiteral("Team")},
        {"monthly on days, an e-mail",
         TaskRow::monthlyOnDays(QStringLiteral("1|15"), 9, 0, jan1)
             .set(QStringLiteral("AcionType"), qint16(3))
             .set(QStringLiteral("EmailSubject"), QStringLiteral("Rent"))
             .set(QStringLiteral("EmailMessage"), QString()),
         QStringLiteral(" | Monthly | Every month on days 1 and 15 at 9:00 AM | At exact event time |   | Sat, 01-Feb-25, 9:00 AM | Wed, 01-Jan-25 | No end date"),
         QStringLiteral(" | Monthly | Every month on days 1 and 15 at 09:00 | At exact event time |   | Sa., 01-Feb.-25, 09:00 | Mi., 01-Jan.-25 | No end date"),
         4, QStringLiteral("Rent\r\n")},
        {"monthly on the last Friday, a program",
         TaskRow::monthlyNthWeekday(6, 4, 18, 0, jan1)
             .set(QStringLiteral("AcionType"), qint16(2))
             .set(QStringLiteral("TaskActionIsRun"), true)
             .set(QStringLiteral("TaskObjectPath"), QStringLiteral("/usr/bin/report")),
         QStringLiteral(" | Monthly | Every month on the last Friday at 6:00 PM | At exact event time |   | Fri, 31-Jan-25, 6:00 PM | Wed, 01-Jan-25 | No end date"),
         QStringLiteral(" | Monthly | Every month on the last Saturday at 18:00 | At exact event time |   | Sa., 25-Jan.-25, 18:00 | Mi., 01-Jan.-25 | No end date"),
         2, QStringLiteral("/usr/bin/report")},
        {"yearly, the default sound",
         TaskRow::yearly(QStringLiteral("3"), 15, 9, 30, jan1)
             .set(QStringLiteral("AcionType"), qint16(0))
             .set(QStringLiteral("SoundType"), qint16(1)),
         QStringLiteral(" | Yearly | Every year in March on day 15 at 9:30 AM | At exact event time |   | Sat, 15-Mar-25, 9:30 AM | Wed, 01-Jan-25 | No end date"),
         QStringLiteral(" | Yearly | Every year in March on day 15 at 09:30 | At exact event time |   | Sa., 15-März-25, 09:30 | Mi., 01-Jan.-25 | No end date"),
         0, QStringLiteral("/opt/quillaby/Sounds/sound_01.mp3")},
        {"inactive daily, no sound",
         TaskRow::daily(QStringLiteral("7"), 0, jan1)
             .set(QStringLiteral("Active"), false)
             .set(QStringLiteral("AcionType"), qint16(0))
             .set(QStringLiteral("SoundType"), qint16(0)),
         QStringLiteral(" | Daily | Every day at 7:00 AM | At exact event time |   | Reminder is inactive | Wed, 01-Jan-25 | No end date"),
         QStringLiteral(" | Daily | Every day at 07:00 | At exact event time |   | Reminder is inactive | Mi., 01-Jan.-25 | No end date"),
         0, QString()},
        {"once at a specified time, a folder",
         TaskRow::once(schedtest::at(2025, 1, 20, 14, 0))
             .plannedOption(2)
             .set(QStringLiteral("SpecifiedTime"), schedtest::at(2025, 1, 20, 13, 0))
             .set(QStringLiteral("AcionType"), qint16(2))
             .set(QStringLiteral("TaskObjectPath"), QStringLiteral("/home/u/Tax")),
         QStringLiteral(" | Once | Mon, 20-Jan-25, 2:00 PM | Mon, 20-Jan-25, 1:00 PM |   | Mon, 20-Jan-25, 1:00 PM"),
         QStringLiteral(" | Once | Mo., 20-Jan.-25, 14:00 | Mo., 20-Jan.-25, 13:00 |   | Mo., 20-Jan.-25, 13:00"), 3,
         QStringLiteral("/home/u/Tax")},
        {"postponed, two hours ahead",
         message(TaskRow::once(schedtest::at(2025, 1, 16, 7, 0)).set(QStringLiteral("Type"), qint16(6)).lead(1, 2), "Flight"),
         QStringLiteral(" | Postponed | Thu, 16-Jan-25, 7:00 AM | 2 hours before the event |   | Thu, 16-Jan-25, 5:00 AM"),
         QStringLiteral(" | Postponed | Do., 16-Jan.-25, 07:00 | 2 hours before the event |   | Do., 16-Jan.-25, 05:00"), 1,
         QStringLiteral("Flight")},
        {"once with a list of hours, as earlier files store it",
         message(TaskRow::once(schedtest::at(2025, 1, 21, 8, 0)).set(QStringLiteral("Line"), QStringLiteral("8|12|17")),
                 "Dentist"),
         QStringLiteral(" | Once | Tue, 21-Jan-25, 8:00 AM | At exact event time |   | Tue, 21-Jan-25, 8:00 AM"),
         QStringLiteral(" | Once | Di., 21-Jan.-25, 08:00 | At exact event time |   | Di., 21-Jan.-25, 08:00"), 1,
         QStringLiteral("Dentist")},
    };
    QList<qint32> ids;
    // The ID is stored at the index of its case, so ids[i] and cases[i] belong together in the
    // loop below. The added value goes into a copy, which leaves the table as written.
    for (const TaskCase& c : cases) ids.append(db.add(TaskRow(c.row).set(QStringLiteral("LastTime"), at(10, 0))));
    Form1& window = load();
    for (int i = 0; i < ids.size(); ++i) {
        const TaskCase& c = cases[i];
        // The table's order counts: cases 0 to 6 repeat, 7 to 9 are one-time or postponed. A case
        // put in between moves this limit, the inactive case 6 checked below and the fixed indexes
        // after the loop.
        const bool once = i >= 7;
        const controls::ReportList& list = once ? *window.repTasksOnce : *window.repTasksRegular;
        const std::optional<mainwindow::ListRow> row = taskRowOf(list, ids[i]);
        ASSERT_TRUE(row.has_value()) << c.what;
        // A task belongs to one list, so finding it in the other one too would be a failure.
        EXPECT_FALSE(taskRowOf(once ? *window.repTasksRegular : *window.repTasksOnce, ids[i]).has_value()) << c.what;
        EXPECT_EQ(captions(*row), (german ? c.german : c.english).toStdString()) << c.what;
        EXPECT_EQ(row->cells[0].icon, c.icon) << c.what;
        EXPECT_EQ(row->previewText, c.preview) << c.what;
        EXPECT_TRUE(row->cells[4].hasCheckbox) << c.what;
        // Case 6 is the inactive one. Its row stays visible, with the box unchecked and a text in
        // place of the next occurrence.
        EXPECT_EQ(row->cells[4].checked, i != 6) << c.what;
        EXPECT_TRUE(row->visible) << c.what;
    }
    // The one-time list sorts a specified reminder time by its date, the repeating list the
    // schedule by its text.
    EXPECT_EQ(taskRowOf(*window.repTasksOnce, ids[7]).value().cells[3].value, vb::Variant(schedtest::at(2025, 1, 20, 13, 0)));
    const mainwindow::ListRow daily = taskRowOf(*window.repTasksRegular, ids[0]).value();
    EXPECT_EQ(daily.cells[2].value, vb::Variant(daily.cells[2].caption));
    // With no next occurrence there is no date to sort by, so the value is one second after the
    // start of the date count, earlier than the dates real tasks have.
    EXPECT_EQ(taskRowOf(*window.repTasksRegular, ids[6]).value().cells[5].value, vb::Variant(vb::VbDate::fromSerialSeconds(1)))
        << "an inactive task sorts before every real occurrence";
    EXPECT_TRUE(reports->reports.isEmpty()) << qPrintable(reports->reports.join(QStringLiteral("\n")));
}

// Bool() runs each test with false and with true; the lambda puts the region into the test's name,
// so a failure shows which one broke.
INSTANTIATE_TEST_SUITE_P(Regions, ListRows, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "de_DE" : "en_US"; });

class OddListRows : public ListsTest {};

// The rows get the IDs 1 to 4 in both tables: good, missing values, a time that is no date, good.
// A missing value leaves its cell empty and keeps the row, while an impossible time removes the
// row. The good row after them shows that the fill goes on.
TEST_F(OddListRows, ARowWithMissingValuesIsShownAmongTheGoodOnesAndReportedOnce) {
    const vb::VbDate nine = at(9, 0);
    const auto good = [&](const char* note) { return occurrence(5, 1, nine, nine, nine).note(QString::fromLatin1(note)); };
    addDueAndHistory(good("first"));
    // Kind, action and event time are Null, but the time it came is there, so the row can still be
    // placed among the others.
    addDueAndHistory(occurrence(5, 1, nine, nine, nine)
                         .set(QStringLiteral("Type"), vb::Variant::Null())
                         .set(QStringLiteral("AcionType"), vb::Variant::Null())
                         .set(QStringLiteral("EventTime"), vb::Variant::Null()));
    addDueAndHistory(occurrence(5, 1, nine, nine, nine).note(QStringLiteral("huge")));
    // The number is written by SQL after the row was stored, because it is no date that the row
    // builder could be given. ID 3 is the third row in both tables.
    for (const char* table : {"TasksShow", "TasksLog"})
        db.database().Execute(QStringLiteral("UPDATE %1 SET ExecutedTime = 1e300 WHERE ID = 3").arg(QLatin1String(table)));
    addDueAndHistory(good("last"));
    const qint32 goodTask = addTask(TaskRow::once(at(12, 0)), QStringLiteral("good task"), at(10, 0));
    // Inactive, so that the start's catch-up leaves it alone: only the list meets it.
    const qint32 oddTask = db.add(TaskRow::daily(QStringLiteral("8|x"), 0, at(0, 0))
                                      .set(QStringLiteral("Note"), vb::Variant::Null())
                                      .set(QStringLiteral("StartTime"), vb::Variant::Null())
                                      .set(QStringLiteral("Active"), false)
                                      .set(QStringLiteral("AcionType"), qint16(1)));
    const qint32 lastTask = addTask(TaskRow::daily(QStringLiteral("8"), 0, at(0, 0)), QStringLiteral("last task"), at(10, 0));
    gHistoryShowMode = 0;  // a number in a date column sorts before every date
    Form1& window = load();
    // Three of four: the row with Null values counts, the one with the impossible time does not.
    ASSERT_EQ(window.dueEntries().keys().size(), 3);
    ASSERT_EQ(window.historyEntries().keys().size(), 3);
    const int nulls = entryOf(*window.repTasksLog, 2);
    EXPECT_EQ(captions(*window.repTasksLog, nulls, 5), " |  |  | Wed, 15-Jan-25, 9:00 AM | Wed, 15-Jan-25, 9:00 AM");
    EXPECT_EQ(window.historyEntries().cellOf(nulls, 0).icon, 0) << "the default icon";
    // Without an action the row cannot be told to be a message, so it is an entry of the due list
    // but stays hidden.
    EXPECT_FALSE(window.dueEntries().isShown(entryOf(*window.repTasksShow, 2))) << "not known to be a message";
    EXPECT_EQ(entryOf(*window.repTasksLog, 3), -1) << "a time that is no date leaves its row out";
    EXPECT_EQ(entryOf(*window.repTasksShow, 3), -1);
    EXPECT_EQ(window.dueEntries().previewOf(entryOf(*window.repTasksShow, 4)), QStringLiteral("last"));
    EXPECT_EQ(taskCount(*window.repTasksOnce), 1);
    EXPECT_EQ(taskRowOf(*window.repTasksOnce, goodTask).value().previewText, QStringLiteral("good task"));
    const mainwindow::ListRow oddRow = taskRowOf(*window.repTasksRegular, oddTask).value();
    // The readable hour is formatted for the region and the other part is passed on as it is
    // stored, so the cell reads "Every day at", the time for 8, "and x".
    EXPECT_EQ(oddRow.cells[2].caption, QStringLiteral("Every day at %1 and x").arg(mCheckTasks::LocaleTimeText(8, 0)))
        << "what can be said";
    EXPECT_EQ(oddRow.cells[6].caption, QString());
    EXPECT_EQ(oddRow.previewText, QString());
    EXPECT_EQ(taskRowOf(*window.repTasksRegular, lastTask).value().previewText, QStringLiteral("last task"));
    // One report per fill that met odd rows, naming the first of them.
    ASSERT_EQ(reports->reports.size(), 3) << qPrintable(reports->reports.join(QStringLiteral("\n")));
    EXPECT_TRUE(reports->reports[0].contains(QStringLiteral("TasksShow"))) << qPrintable(reports->reports[0]);
    EXPECT_TRUE(reports->reports[1].contains(QStringLiteral("Tasks"))) << qPrintable(reports->reports[1]);
    EXPECT_TRUE(reports->reports[2].contains(QStringLiteral("TasksLog"))) << qPrintable(reports->reports[2]);
    // The check timer has to be running after all this, as no more reminders would come if the odd
    // rows had broken off the start.
    EXPECT_TRUE(window.tmrCheck.isActive());
}

// A due or history row whose time is there but no date (written by another program or an older
// version, or damaged) is left out of the lists, so that no popup, action or command acts on
// it, and reported once, not at every fill: the start and the later fills go on without it.
TEST_F(OddListRows, ARowWhoseTimeIsNoDateIsLeftOutAndReportedOnce) {
    const vb::VbDate nine = at(9, 0);
    const auto row = [&](const char* note) { return occurrence(5, 1, nine, nine, nine).note(QString::fromLatin1(note)); };
    addDueAndHistory(row("before"));
    // Each entry is the assignment of an UPDATE and spoils one time column. Together they cover
    // all three columns, and numbers as well as texts.
    const char* const noDates[] = {
        "EventTime = '10000-01-01 00:00:00'",  // a year past 9999
        "ExecutedTime = 1e300",                 // a number past every date
        "ExecutedTime = 3000000",               // a number of the year 10113
        "EventTime = -800000",                  // a number of a year before 100
        "EventTime = 'tomorrow'",               // text of another kind
        "PlannedTime = '2025-02-30 09:00:00'",  // a day no month has
    };
    for (const char* noDate : noDates) {
        // The row is stored with good times first and then gets its one bad value, so that value
        // alone can be the reason it is left out.
        const qint32 id = addRow("TasksShow", row("no date"));
        // The loop below updates both tables with one ID, so the two inserts must have given the
        // same number.
        ASSERT_EQ(addRow("TasksLog", row("no date")), id);
        for (const char* table : {"TasksShow", "TasksLog"})
            db.database().Execute(QStringLiteral("UPDATE %1 SET %2 WHERE ID = ?").arg(QLatin1String(table), QLatin1String(noDate)),
                                  {vb::Variant(id)});
    }
    addDueAndHistory(row("after"));
    // The good rows are the first and the last one added. Six bad ones take the IDs 2 to 7, so the
    // last is 6 + 2 = 8.
    const QList<qint32> whole{1, qint32(std::size(noDates)) + 2};
    gHistoryShowMode = 0;
    Form1& window = load();
    // Collects the IDs of all entries, hidden ones included. They are sorted because the question
    // is which rows are there, not in what order.
    const auto listed = [](const controls::ReportList& list) {
        QList<qint32> ids;
        for (const scheduler::OccurrenceKey& key : occurrences(list)->keys()) ids.append(qint32(key.id));
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    EXPECT_EQ(listed(*window.repTasksShow), whole);
    EXPECT_EQ(listed(*window.repTasksLog), whole);
    // One report for each table, although six rows were left out of each.
    ASSERT_EQ(reports->reports.size(), 2) << qPrintable(reports->reports.join(QStringLiteral("\n")));
    EXPECT_TRUE(reports->reports[0].contains(QStringLiteral("TasksShow"))) << qPrintable(reports->reports[0]);
    EXPECT_TRUE(reports->reports[1].contains(QStringLiteral("TasksLog"))) << qPrintable(reports->reports[1]);
    EXPECT_TRUE(window.tmrCheck.isActive()) << "the start went on";

    // The fills that follow (a refill, the history's other filters, the due list alone).
    window.FillAll2();
    window.TasksShowLog(1);
    window.TasksShowLog(0);
    window.UpdateTasksShowAndLogList(false);
    EXPECT_EQ(listed(*window.repTasksShow), whole);
    EXPECT_EQ(listed(*window.repTasksLog), whole);
    // The count is still that of the first load: the fills above met the same rows again and added
    // nothing.
    EXPECT_EQ(reports->reports.size(), 2) << "reported once";
}

// A task's start or end that is a number outside the years 100..9999 (another program's) is no
// date: its cell shows none, neither another date ("Tue, 19-Sep-13" for the year 10113) nor "No
// end date", and the row is reported once with the fill.
TEST_F(OddListRows, ATaskPeriodThatIsANumberOutsideTheYearsShowsNoDate) {
    // Builds a daily message that is switched off, so that the start does not act on it and the
    // list is what meets its odd dates. The note serves as the preview.
    const auto inactive = [](const char* note) {
        return TaskRow::daily(QStringLiteral("8"), 0, at(0, 0))
            .set(QStringLiteral("Note"), QString::fromLatin1(note))
            .set(QStringLiteral("Active"), false)
            .set(QStringLiteral("AcionType"), qint16(1));
    };
    // The row to compare with: its start and end are real dates, so the empty cells of the other
    // two can be put down to their stored numbers.
    const qint32 good = db.add(inactive("good").end(at(12, 0)));
    const qint32 lateEnd = db.add(inactive("late end"));
    const qint32 earlyStart = db.add(inactive("early start"));
    // The numbers go in by SQL after the row was stored, one column in each row, so that each cell
    // is tested by itself.
    db.database().Execute(QStringLiteral("UPDATE Tasks SET EndTime = 3000000 WHERE ID = ?"), {vb::Variant(lateEnd)});
    db.database().Execute(QStringLiteral("UPDATE Tasks SET StartTime = -800000 WHERE ID = ?"), {vb::Variant(earlyStart)});
    Form1& window = load();
    using mainwindow::taskitem::kEndDate;
    using mainwindow::taskitem::kStartDate;
    const mainwindow::ListRow goodRow = taskRowOf(*window.repTasksRegular, good).value();
    EXPECT_FALSE(goodRow.cells[kStartDate].caption.isEmpty());
    EXPECT_FALSE(goodRow.cells[kEndDate].caption.isEmpty());
    const mainwindow::ListRow late = taskRowOf(*window.repTasksRegular, lateEnd).value();
    // An empty cell differs from "No end date", which is the text for a task that has no end.
    // Showing that text here would tell the user something untrue about the task.
    EXPECT_EQ(late.cells[kEndDate].caption, QString()) << captions(late);
    EXPECT_EQ(late.previewText, QStringLiteral("late end"));
    const mainwindow::ListRow early = taskRowOf(*window.repTasksRegular, earlyStart).value();
    EXPECT_EQ(early.cells[kStartDate].caption, QString()) << captions(early);
    // This task was given no end, so the usual text is expected. The odd start must not affect the
    // cell next to it.
    EXPECT_EQ(early.cells[kEndDate].caption, lggNoEndDate);
    // Two tasks are odd, but one fill gives one report.
    ASSERT_EQ(reports->reports.size(), 1) << qPrintable(reports->reports.join(QStringLiteral("\n")));
    EXPECT_TRUE(reports->reports[0].contains(QStringLiteral("Tasks"))) << qPrintable(reports->reports[0]);
}

/// History rows one hour apart; the clock and the first day of the week vary.
class HistoryFilters : public ListsTest {
protected:
    /// A history row executed at `when`, tagged in the order added.
    qint32 historyAt(vb::VbDate when) { return addRow("TasksLog", occurrence(5, 1, when, when, when).note(QStringLiteral("x"))); }
    // Chooses the filter, which fills the history anew, and returns the IDs in the order of the
    // rows on screen.
    QList<qint32> shownAfter(Form1& window, qint16 mode) {
        window.TasksShowLog(mode);
        return shownTags(*window.repTasksLog);
    }
};

// The rows lie on both sides of the limits: 31 December 23:00 just before the year, 1 January 0:00
// exactly on it, 30 January 9:00 and 10:00 around the time one day before the clock.
TEST_F(HistoryFilters, AtAMonthEndEachFilterShowsItsPeriod) {
    using schedtest::at;
    const qint32 lastYear = historyAt(at(2024, 12, 31, 23, 0));
    const qint32 jan1 = historyAt(at(2025, 1, 1, 0, 0));
    const qint32 jan2 = historyAt(at(2025, 1, 2, 12, 0));
    const qint32 jan25 = historyAt(at(2025, 1, 25, 12, 0));
    const qint32 jan30Morning = historyAt(at(2025, 1, 30, 9, 0));
    const qint32 jan30Late = historyAt(at(2025, 1, 30, 10, 0));
    const qint32 jan31Early = historyAt(at(2025, 1, 31, 0, 0));
    const qint32 jan31Nine = historyAt(at(2025, 1, 31, 9, 0));
    // Friday 31 January 2025, 09:00:30, weeks from Sunday (26 January).
    clock.set(at(2025, 1, 31, 9, 0, 30));
    Form1& window = load();
    EXPECT_EQ(shownTags(*window.repTasksLog), (QList<qint32>{jan31Early, jan31Nine})) << "today is the default";
    // Filters 1 to 3 start at a midnight: filter 2 begins on Sunday 26 January and drops the 25th,
    // filter 3 includes 1 January 0:00. Filters 4 to 6 count back from the present second: one day
    // before 31 January 9:00:30 is 30 January 9:00:30, so the row of 9:00 falls out by 30 seconds.
    // Thirty days back is 1 January 9:00:30, which drops the row of that midnight.
    const struct {
        qint16 mode;
        QList<qint32> shown;
    } cases[] = {
        {0, {lastYear, jan1, jan2, jan25, jan30Morning, jan30Late, jan31Early, jan31Nine}},
        {1, {jan31Early, jan31Nine}},
        {2, {jan30Morning, jan30Late, jan31Early, jan31Nine}},
        {3, {jan1, jan2, jan25, jan30Morning, jan30Late, jan31Early, jan31Nine}},
        {4, {jan30Late, jan31Early, jan31Nine}},                              // from 30 Jan 09:00:30
        {5, {jan25, jan30Morning, jan30Late, jan31Early, jan31Nine}},         // from 24 Jan 09:00:30
        {6, {jan2, jan25, jan30Morning, jan30Late, jan31Early, jan31Nine}},   // from 1 Jan 09:00:30
    };
    for (const auto& c : cases) EXPECT_EQ(shownAfter(window, c.mode), c.shown) << "filter " << c.mode;
    // "All" holds for this run only: the stored choice is the last filter 1 to 6.
    shownAfter(window, 0);
    // The choice in memory is 0 while the stored one is still 6, the last filter of the loop
    // above. A changed order of the cases would change the expected number.
    EXPECT_EQ(gHistoryShowMode, 0);
    EXPECT_EQ(vb::GetSetting(mRegSettings::kProgramTitle, mRegSettings::kPreferencesSection, QStringLiteral("HistoryShowMode")),
              QStringLiteral("6"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy pointer is gone after every fill";
}

// The same filter is asked twice with the same rows and clock, and only the first day of the week
// changes in between.
TEST_F(HistoryFilters, ThisWeekStartsOnTheConfiguredFirstDayOfTheWeek) {
    using schedtest::at;
    // Sunday 16 March 2025, 09:00.
    const qint32 saturday = historyAt(at(2025, 3, 15, 12, 0));
    // With weeks from Sunday the period begins with this row, at 16 March 0:00. With weeks from
    // Monday it begins on 10 March 0:00, so the row of 9 March 23:59 is one minute too early and
    // is shown in neither case.
    const qint32 sundayMidnight = historyAt(at(2025, 3, 16, 0, 0));
    const qint32 monday = historyAt(at(2025, 3, 10, 0, 0));
    const qint32 sundayBefore = historyAt(at(2025, 3, 9, 23, 59));
    clock.set(at(2025, 3, 16, 9, 0));
    Form1& window = load();
    // Set after load, so that nothing done while loading can replace it. The next fill reads the
    // new value.
    gFirstDayOfWeek = vb::vbSunday;
    EXPECT_EQ(shownAfter(window, 2), (QList<qint32>{sundayMidnight}));
    gFirstDayOfWeek = vb::vbMonday;
    EXPECT_EQ(shownAfter(window, 2), (QList<qint32>{monday, saturday, sundayMidnight}));
    EXPECT_FALSE(shownAfter(window, 0).isEmpty());
    Q_UNUSED(sundayBefore);
}

TEST_F(HistoryFilters, AStoredFilterOutsideTheRangeTakesTheDefault) {
    // 9 lies above the highest filter, 6.
    vb::SaveSetting(mRegSettings::kProgramTitle, mRegSettings::kPreferencesSection, QStringLiteral("HistoryShowMode"),
                    QStringLiteral("9"));
    // Reads the preferences again. It has to follow the line above, or the wrong number would not
    // be met at all.
    mRegSettings::IniPreferences();
    EXPECT_EQ(gHistoryShowMode, 1);
    // This row should stay out: it shows that the default of today is really applied by the fill,
    // not merely held in the variable.
    const qint32 yesterday = historyAt(vb::DateAdd(vb::Interval::Day, -1, at(9, 0)));
    const qint32 today = historyAt(at(9, 0));
    Form1& window = load();
    EXPECT_EQ(shownTags(*window.repTasksLog), QList<qint32>{today});
    Q_UNUSED(yesterday);
}

// The whole history comes in the order of its times (equal times by ID) whatever order its
// rows were written in, and the odd row reported is the first one in that order.
TEST_F(HistoryFilters, TheWholeHistoryComesInTimeOrderWhateverOrderItWasWrittenIn) {
    using schedtest::at;
    // A Null kind keeps the row in the list but makes it one to report.
    const auto oddAt = [&](vb::VbDate when) {
        return addRow("TasksLog", occurrence(5, 1, when, when, when).set(QStringLiteral("Type"), vb::Variant::Null()));
    };
    const qint32 late = historyAt(at(2025, 1, 30, 10, 0));
    const qint32 oddLate = oddAt(at(2025, 1, 30, 11, 0));
    const qint32 early = historyAt(at(2025, 1, 2, 12, 0));
    // Has the same time as the first row and a higher ID, so the order of equal times is tested
    // too.
    const qint32 lateTwin = historyAt(at(2025, 1, 30, 10, 0));
    const qint32 oddEarly = oddAt(at(2025, 1, 1, 8, 0));
    clock.set(at(2025, 1, 31, 9, 0, 30));
    gHistoryShowMode = 0;
    Form1& window = load();
    QList<qint32> entryOrder;
    // Entries are counted as they were filled, before any sorting on screen, so this is the order
    // in which the rows were read.
    for (int entry = 0; entry < window.repTasksLog->entries().count(); ++entry) entryOrder.append(idOf(*window.repTasksLog, entry));
    EXPECT_EQ(entryOrder, (QList<qint32>{oddEarly, early, late, lateTwin, oddLate}));
    ASSERT_EQ(reports->reports.size(), 1) << qPrintable(reports->reports.join(QStringLiteral("\n")));
    // The odd row of 1 January was written last and that of 30 January second. Naming the former
    // shows that the report goes by time and not by ID.
    EXPECT_TRUE(reports->reports[0].contains(QStringLiteral("TasksLog row %1").arg(oddEarly))) << qPrintable(reports->reports[0]);
}

// Load runs with a working connection first, so the window has a history row. After that the flags
// alone decide whether a fill reads anything.
TEST_F(HistoryFilters, NothingIsReadWhileNotConnectedOrReadOnlyButTheChoiceHolds) {
    historyAt(at(9, 0));
    Form1& window = load();
    ASSERT_EQ(window.repTasksLog->rowCount(), 1);
    // The first pass has no connection, the second has one that is read-only, so each state is
    // tested by itself.
    for (const bool readOnly : {false, true}) {
        gNotConnected = !readOnly;
        gReadOnly = gAccessReadOnly = readOnly;
        // The list is emptied by hand, so that an entry found after the command could only come
        // from a new read.
        window.repTasksLog->removeAll();
        window.executeCommand(10410);  // "Show All" from the history menu
        EXPECT_EQ(window.repTasksLog->entries().count(), 0) << "read-only " << readOnly;
        // The menu's choice is taken although nothing was read, so it is in force for the next
        // fill that can read.
        EXPECT_EQ(gHistoryShowMode, 0);
        // This command picks filter 2, which is also written to the settings, unlike the choice of
        // all before it.
        window.executeCommand(10405);
        EXPECT_EQ(gHistoryShowMode, 2);
        EXPECT_EQ(vb::GetSetting(mRegSettings::kProgramTitle, mRegSettings::kPreferencesSection,
                                 QStringLiteral("HistoryShowMode")),
                  QStringLiteral("2"));
    }
    EXPECT_TRUE(reports->reports.isEmpty()) << qPrintable(reports->reports.join(QStringLiteral("\n")));
}

// A row's tooltip shows the preview its list holds, while another program holds the file too
// (with a wait of an hour set, a wait would hold the test up). The read of a row's preview that
// the list falls back on once its texts were given up does not wait either: while another
// program holds the file it fails at once (the row then shows no tooltip) and the connection
// keeps its wait; once the file is free it reads the text again.
TEST_F(ListsTest, ARowsTooltipNeverWaitsForAFileAnotherProgramHolds) {
    const qint32 anna = addRow("TasksLog", occurrence(5, 1, at(9, 0), at(9, 0), at(9, 0)).note(QStringLiteral("Call Anna")));
    // A row without an action but with the default sound, so its tooltip should be the sound's
    // path. It comes one minute later and therefore stands at row 1.
    addRow("TasksLog", occurrence(5, 0, at(9, 1), at(9, 1), at(9, 1))
                           .set(QStringLiteral("AcionType"), vb::Variant::Null())
                           .set(QStringLiteral("SoundType"), qint16(1)));
    Form1& window = load();
    const QAbstractItemModel* model = window.repTasksLog->view()->model();
    const mainwindow::StoredPreviews inTheFile(true);
    constexpr qint32 kAnHour = 60 * 60 * 1000;
    // The wait is in milliseconds. It is this long so that a read that does wait shows up as a
    // test that hangs, instead of passing after a short delay.
    gDatabase.SetBusyWait(kAnHour);
    {
        // The second connection lives in its own block: leaving it gives the file free again,
        // which the last check of the test needs.
        testsupport::OtherConnection other(db.path());
        // If the lock were not taken, the reads below would succeed for the wrong reason, so the
        // test stops here.
        ASSERT_TRUE(other.run("BEGIN EXCLUSIVE"));
        EXPECT_EQ(model->index(0, 2).data(Qt::ToolTipRole).toString(), QStringLiteral("Call Anna"));
        EXPECT_EQ(model->index(1, 2).data(Qt::ToolTipRole).toString(), gDefaultSound);
        // The read is expected to fail at once with an error and not to return an empty text, so
        // the caller can tell a held file from a row without a preview.
        EXPECT_THROW(inTheFile.toolTipOf(anna), vb::VbError);
        // A read that does not wait has to lift the connection's wait for a moment. The old value
        // must be back even when the read throws, or later database work would give up at once on
        // a held file.
        EXPECT_EQ(gDatabase.BusyWait(), kAnHour);
    }
    // The same reader is used again, so the failure before must not have left it unusable or made
    // it remember an empty text.
    EXPECT_EQ(inTheFile.toolTipOf(anna), QStringLiteral("Call Anna"));
}

}  // namespace
}  // namespace maintest
