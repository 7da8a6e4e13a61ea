// The task lists keep a compact entry per task and make the captions of its dates when a row is
// drawn: every cell must come back as the fill made it, the next occurrence's own texts must
// survive, and a task that goes must leave the other entries' numbers alone.

#include "ui/main/TaskEntries.h"
#include "ui/main/TaskRows.h"

#include "ui/editor/ScheduleSummary.h"

#include "core/mCommonValues.h"
#include "runtime/os/LocaleInfo.h"
#include "runtime/os/Services.h"
#include "scheduler/TaskRecord.h"
#include "texts/InterfaceTexts.h"
#include "texts/mLanguageEng.h"

#include <gtest/gtest.h>

namespace {

namespace item = mainwindow::taskitem;
using mainwindow::ListCell;
using mainwindow::ListRow;
using vb::DateTimeSerial;
using vb::Variant;
using vb::VbDate;

using LocaleScope = os::ScopedService<os::LocaleInfo, &os::Services::setLocale>;

/// The interface texts in English: the lists' own texts ("No end date", "Reminder is inactive")
/// are not empty.
class TaskEntries : public testing::Test {
protected:
    // The texts are filled in the constructor because gtest makes a new fixture object for each
    // test, so every body starts with them in place.
    TaskEntries() { mLanguageEng::lngEng(); }
};

// Icon, bold and checkbox stay at the defaults of ListCell; a caller that needs them sets them
// afterwards. Left out, the value is an empty Variant.
ListCell textCell(const QString& caption, const Variant& value = {}) {
    ListCell cell;
    cell.caption = caption;
    cell.value = value;
    return cell;
}

/// A row as the fill makes it (TaskRows.cpp), for a task of `type`.
ListRow taskRow(qint32 id, qint16 type, mainwindow::ListDateTexts& dates, const ListCell& next,
                std::optional<VbDate> start = {}, std::optional<VbDate> end = {}) {
    // The type decides the shape of the row: how many cells it has, and whether the event and
    // reminder values are dates or plain texts.
    const bool once = scheduler::IsOneTimeType(type);
    ListRow row;
    row.tag = id;
    row.previewText = QStringLiteral("Call the dentist #%1").arg(id);
    row.cells.resize(once ? item::kOnceCount : item::kRegularCount);
    row.cells[item::kIcon].icon = 1;
    // The cast matters: expectSameCells compares the types of the values too, so a plain int here
    // would be a different expectation.
    row.cells[item::kIcon].value = qint16(1);
    row.cells[item::kKind] = textCell(editor::KindName(type), type);
    row.cells[item::kKind].bold = true;
    const QString schedule = once ? QStringLiteral("On 3/4/2031 at 9:00 AM") : QStringLiteral("Every day at 9:00 AM");
    // A one-time task carries the moment itself as its value, while a repeating one carries the
    // same text as its caption. Both kinds have to survive being kept in an entry.
    row.cells[item::kEvent] = textCell(schedule, once ? Variant(DateTimeSerial(2031, 3, 4, 9, 0, 0)) : Variant(schedule));
    row.cells[item::kEvent].bold = true;
    row.cells[item::kReminder] = once ? textCell(QStringLiteral("3/4/2031 8:30 AM"), DateTimeSerial(2031, 3, 4, 8, 30, 0))
                                      : textCell(QStringLiteral("At exact event time"), QStringLiteral("At exact event time"));
    row.cells[item::kActive] = textCell(QStringLiteral(" "), true);
    row.cells[item::kActive].hasCheckbox = true;
    row.cells[item::kActive].checked = true;
    // The cell is taken whole, so the caller decides whether its caption is the text of its date
    // or a text of its own.
    row.cells[item::kNextOccurrence] = next;
    // Only rows of repeating types get start and end cells. A missing start leaves its cell at the
    // defaults, but a missing end is written out as the "no end" text, in caption and value alike.
    if (!once) {
        if (start) row.cells[item::kStartDate] = textCell(dates.text(*start, type), *start);
        row.cells[item::kEndDate] = end ? textCell(dates.text(*end, type), *end) : textCell(lggNoEndDate, lggNoEndDate);
    }
    return row;
}

// Compares a row read back from the entries (kept) with the row that was added (made), field by
// field; `what` names the case in each failure.
void expectSameCells(const ListRow& made, const ListRow& kept, const std::string& what) {
    EXPECT_EQ(kept.tag, made.tag) << what;
    EXPECT_EQ(kept.previewText, made.previewText) << what;
    EXPECT_EQ(kept.visible, made.visible) << what;
    // An ASSERT, as the loop below indexes both rows by the size of the first. It leaves only this
    // helper; the calling test goes on.
    ASSERT_EQ(kept.cells.size(), made.cells.size()) << what;
    for (size_t i = 0; i < made.cells.size(); ++i) {
        const ListCell& a = made.cells[i];
        const ListCell& b = kept.cells[i];
        const std::string cell = what + ", item " + std::to_string(i);
        EXPECT_EQ(b.caption, a.caption) << cell;
        EXPECT_EQ(b.value.type(), a.value.type()) << cell;
        // For an empty or null value the type compared above already says everything, so only real
        // values are compared.
        if (!a.value.isEmpty() && !a.value.isNull()) {
            EXPECT_EQ(b.value, a.value) << cell;
        }
        EXPECT_EQ(b.icon, a.icon) << cell;
        EXPECT_EQ(b.bold, a.bold) << cell;
        EXPECT_EQ(b.hasCheckbox, a.hasCheckbox) << cell;
        EXPECT_EQ(b.checked, a.checked) << cell;
    }
}

// Adds one row per case and reads it back in two ways, as a whole row and cell by cell.
TEST_F(TaskEntries, EveryCellComesBackAsTheFillMadeIt) {
    const LocaleScope scope(std::make_shared<os::QtLocaleInfo>(QLocale(QLocale::English, QLocale::UnitedStates)));
    mainwindow::ListDateTexts dates;
    const VbDate next = DateTimeSerial(2031, 3, 4, 8, 30, 0);
    // The two kinds of next occurrence: a caption that is exactly the formatted value, and a
    // caption of its own beside a default date, from which it could not be made again.
    const ListCell nextAsDate = textCell(mCommon::ReportDateTimeFormat(next, -1), next);
    const ListCell nextOwnText = textCell(lggPleaseCheckReminderSettings, VbDate());
    // With empty texts, a caption lost on the way would still compare equal and the cases would
    // prove nothing.
    ASSERT_FALSE(lggPleaseCheckReminderSettings.isEmpty() || lggNoEndDate.isEmpty());
    struct Case {
        const char* what;
        qint16 type;
        ListCell next;
        std::optional<VbDate> start, end;
        bool visible;
    };
    const Case cases[] = {
        {"once, next as its date", qint16(scheduler::ttOnce), nextAsDate, {}, {}, true},
        {"postponed, next with a text of its own, hidden", qint16(scheduler::ttPostponed), nextOwnText, {}, {}, false},
        {"daily with start and end", qint16(scheduler::ttDaily), nextAsDate, DateTimeSerial(2030, 1, 1, 0, 0, 0),
         DateTimeSerial(2032, 12, 31, 0, 0, 0), true},
        {"hourly (dates with times), no end", qint16(scheduler::ttHourly), nextAsDate, DateTimeSerial(2030, 1, 1, 7, 15, 0), {},
         true},
        {"weekly without a start", qint16(scheduler::ttWeekly), nextOwnText, {}, {}, true},
    };
    for (const Case& c : cases) {
        // The flag must agree with the type of the rows added, since one-time and repeating rows
        // have different cells. A new object per case keeps the cases apart.
        mainwindow::TaskEntries entries(scheduler::IsOneTimeType(c.type));
        ListRow made = taskRow(7, c.type, dates, c.next, c.start, c.end);
        // Set before add(), so that the hidden state has to travel with the row; rowAt() and
        // isShown() must then both report it.
        made.visible = c.visible;
        const int entry = entries.add(made, dates);
        expectSameCells(made, entries.rowAt(entry), c.what);
        EXPECT_EQ(entries.isShown(entry), c.visible) << c.what;
        for (int i = 0; i < int(made.cells.size()); ++i)
            EXPECT_EQ(entries.cellOf(entry, i).caption, made.cells[size_t(i)].caption) << c.what << ", item " << i;
    }
}

// Takes a single entry through the combinations of caption and date, then repeats the two telling
// ones after the locale has changed.
TEST_F(TaskEntries, TheNextOccurrenceKeepsItsOwnTextsAndWritesDatesInTheLocaleOfTheMoment) {
    auto english = std::make_shared<os::QtLocaleInfo>(QLocale(QLocale::English, QLocale::UnitedStates));
    LocaleScope scope(english);
    mainwindow::ListDateTexts dates;
    mainwindow::TaskEntries entries(false);
    const VbDate next = DateTimeSerial(2031, 3, 4, 17, 5, 0);
    const int entry = entries.add(taskRow(3, qint16(scheduler::ttDaily), dates, textCell(lggReminderIsNotActive, VbDate())), dates);
    EXPECT_EQ(entries.rowAt(entry).cells[item::kNextOccurrence].caption, lggReminderIsNotActive);

    // The caption equals the text of the date, so both must come back: the text as formatted and
    // the date as the value.
    entries.setNextOccurrence(entry, mCommon::ReportDateTimeFormat(next, -1), next);
    EXPECT_EQ(entries.rowAt(entry).cells[item::kNextOccurrence].caption, mCommon::ReportDateTimeFormat(next, -1));
    EXPECT_EQ(entries.rowAt(entry).cells[item::kNextOccurrence].value, Variant(next));

    // A text that is not the date's own stays, though the date is kept beside it.
    entries.setNextOccurrence(entry, lggPleaseCheckReminderSettings, next);
    EXPECT_EQ(entries.rowAt(entry).cells[item::kNextOccurrence].caption, lggPleaseCheckReminderSettings);

    entries.setNextOccurrence(entry, mCommon::ReportDateTimeFormat(next, -1), next);
    // Stands inside the English scope and, being declared later, ends before it. The same `dates`
    // object is used on across the change.
    const LocaleScope german(std::make_shared<os::QtLocaleInfo>(QLocale(QLocale::German, QLocale::Germany)));
    entries.removeAll();  // as a refill after a change of the regional settings
    const int again = entries.add(taskRow(3, qint16(scheduler::ttDaily), dates, textCell(QStringLiteral("x"), next)), dates);
    EXPECT_EQ(entries.rowAt(again).cells[item::kNextOccurrence].caption, QStringLiteral("x"));
    // The expected text is formatted again under the German locale, not carried over from the
    // English part.
    entries.setNextOccurrence(again, mCommon::ReportDateTimeFormat(next, -1), next);
    EXPECT_EQ(entries.rowAt(again).cells[item::kNextOccurrence].caption, mCommon::ReportDateTimeFormat(next, -1))
        << "the German date's text";
}

TEST_F(TaskEntries, ATaskThatGoesLeavesTheOthersWhereTheyAre) {
    const LocaleScope scope(std::make_shared<os::QtLocaleInfo>(QLocale(QLocale::English, QLocale::UnitedStates)));
    mainwindow::ListDateTexts dates;
    mainwindow::TaskEntries entries(true);
    const ListCell next = textCell(lggPleaseCheckReminderSettings, VbDate());
    // Tasks 11, 12 and 13 become entries 0, 1 and 2; the checks below rely on these numbers.
    for (const qint32 id : {11, 12, 13}) entries.add(taskRow(id, qint16(scheduler::ttOnce), dates, next), dates);

    // Takes an entry number, not a task id: entry 1 is task 12.
    entries.remove(1);
    EXPECT_FALSE(entries.findTask(12).has_value());
    EXPECT_EQ(entries.findTask(13), std::optional<int>(2)) << "the others keep their numbers";
    // count() still includes the entry that went, while taskCount() counts only the tasks left: 3
    // against 2.
    EXPECT_EQ(entries.count(), 3);
    EXPECT_EQ(entries.taskCount(), 2);
    entries.setShown(1, true);
    EXPECT_FALSE(entries.isShown(1)) << "a gone entry stays hidden";
    // One flag per entry, the gone one included, so positions match entry numbers. Every preview
    // reads "Call the dentist #...", so entry 1 is false only because its task went.
    EXPECT_EQ(entries.matching(QStringLiteral("DENTIST")), (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(entries.toggleCheck(1, item::kActive));

    // A task's row written again rewrites its entry; one that went comes back as a new entry.
    ListRow edited = taskRow(13, qint16(scheduler::ttOnce), dates, next);
    edited.previewText = QStringLiteral("Renamed");
    // write() finds the entry by the row's tag: task 13 is still entry 2.
    EXPECT_EQ(entries.write(edited, dates), 2);
    EXPECT_EQ(entries.previewOf(2), QStringLiteral("Renamed"));
    // The freed number 1 is not used again; task 12 returns as entry 3, which makes three tasks in
    // four entries.
    EXPECT_EQ(entries.write(taskRow(12, qint16(scheduler::ttOnce), dates, next), dates), 3);
    EXPECT_EQ(entries.taskCount(), 3);

    // The Active box toggles and sorts by what it shows.
    EXPECT_TRUE(entries.toggleCheck(0, item::kActive));
    // The row was added with its box checked, so one toggle clears it and the sort key drops to 0.
    EXPECT_FALSE(entries.isActive(0));
    EXPECT_EQ(entries.sortKeyOf(0, item::kActive).number, 0);
    EXPECT_FALSE(entries.toggleCheck(0, item::kEvent)) << "only the Active cell has a box";
}

}  // namespace
