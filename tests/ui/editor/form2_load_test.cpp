// Opening a stored task: the handlers its values run (a list with nothing selected, boxes
// cleared that were clear already), the 12-hour view of the loaded hours, copies and history
// entries, a load that fails, and years far from now.

#include "tests/ui/editor/EditorDriving.h"
#include "tests/ui/editor/EditorFixture.h"

#include "runtime/controls/CheckBoxArray.h"
#include "runtime/controls/DatePicker.h"
#include "runtime/controls/OptionButtonArray.h"
#include "runtime/controls/VbComboBox.h"
#include "runtime/os/MessageBoxes.h"
#include "texts/InterfaceTexts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace editortest {
namespace {

using schedtest::at;
using schedtest::TaskRow;

// Adds the action and sound fields to a row that otherwise describes only a schedule; the history
// cases below count both among the fields a task needs.
TaskRow withMessage(TaskRow row) {
    return row.set(QStringLiteral("AcionType"), qint16(1)).set(QStringLiteral("SoundType"), qint16(1));
}

TEST_F(EditorTest, LoadingAnHourlyTaskRunsTheKindSwitchAndTheHandlersOfEveryValue) {
    // The defaults of a new window come from this time: minute 7 and hour 10 are ticked before the
    // stored values are applied, which is what the checks on chMinutes and chHours rely on.
    clock->set(at(2026, 3, 10, 10, 7, 0));
    const qint32 id = db->add(withMessage(TaskRow::hourly(QStringLiteral("0|15|30|45"), at(2026, 3, 1, 7, 0))
                                              .end(at(2026, 4, 1, 18, 59))
                                              .lead(0, 10)
                                              .interval(3)));
    Form2* editor = open(id);
    // A failed load gives null, so this must stop the test before the pointer is used.
    ASSERT_NE(editor, nullptr);
    // Index 0 was chosen from "nothing selected": the page and the one lead-time unit follow.
    EXPECT_EQ(editor->cmbType->listIndex(), 0);
    EXPECT_TRUE(editor->pHourly->isVisibleTo(editor));
    EXPECT_FALSE(editor->pOnce->isVisibleTo(editor));
    // An hourly task offers a single lead-time unit, so the stored unit 0 is the only entry in the
    // list.
    EXPECT_EQ(editor->cmbBeforeType->listCount(), 1);
    EXPECT_EQ(editor->cmbBeforeValue->text(), QStringLiteral("10"));
    EXPECT_TRUE(editor->cmbBeforeValue->isEnabled());
    EXPECT_FALSE(editor->DTPicker2->isEnabled());
    EXPECT_FALSE(editor->opPlanned->button(2)->isVisibleTo(editor));
    // Exactly the stored minutes; the default tick of minute 7 is gone.
    for (int minute = 0; minute < 60; ++minute)
        EXPECT_EQ(editor->chMinutes->value(minute), minute % 15 == 0 ? 1 : 0) << minute;
    EXPECT_EQ(editor->cmbStartHours->text(), QStringLiteral("07:00"));
    EXPECT_EQ(editor->cmbEndHours->text(), QStringLiteral("18:59"));
    EXPECT_TRUE(editor->chEnd->isChecked());
    EXPECT_TRUE(editor->DTPicker4->isEnabled());
    // The 12-hour view follows the loaded hours, and the interval's word is plural.
    EXPECT_EQ(editor->cmbStartHours12->text(), QStringLiteral("07:00"));
    EXPECT_EQ(editor->cmbStartAMPM->listIndex(), 0);
    // The stored end hour 18 becomes 18 - 12 = 6 with PM (index 1). End hours are shown by their
    // last minute, hence 06:59 and not 06:00.
    EXPECT_EQ(editor->cmbEndHours12->text(), QStringLiteral("06:59"));
    EXPECT_EQ(editor->cmbEndAMPM->listIndex(), 1);
    EXPECT_EQ(editor->Label20->text(), lggIntervalHours);
    // The other pages keep the values every window starts with.
    EXPECT_EQ(editor->cmbDMinutes->text(), QStringLiteral("07"));
    // Hour 10 belongs to the daily page and comes from the clock; loading an hourly task leaves it
    // ticked.
    EXPECT_EQ(editor->chHours->value(10), 1);
    EXPECT_TRUE(editor->summaryText().contains(QStringLiteral("Every 3 hours at 0, 15, 30 and 45 minute(s)")));
}

TEST_F(EditorTest, ClearedBoxesStillRunTheirHandlersWhenATaskLoads) {
    const qint32 monthly = db->add(withMessage(TaskRow::monthlyOnDays(QStringLiteral("1|15"), 9, 0, at(2026, 1, 1))));
    Form2* editor = open(monthly);
    ASSERT_NE(editor, nullptr);
    // The row has no end, so the box was clear before the load and stays clear. DTPicker4 is
    // disabled only if the handler ran anyway, and the same goes for chTheWeekDay and cmbMWeekDay.
    EXPECT_FALSE(editor->chEnd->isChecked());
    EXPECT_FALSE(editor->DTPicker4->isEnabled());
    EXPECT_FALSE(editor->chTheWeekDay->isChecked());
    EXPECT_FALSE(editor->cmbMWeekDay->isEnabled());
    EXPECT_TRUE(editor->chDays->box(15)->isEnabled());
    // The fixed clock stands on 10 March, so day 10 was ticked when the window was set up and has
    // to be cleared by the stored "1|15".
    EXPECT_EQ(editor->chDays->value(10), 0);  // today's default tick
    const qint32 nth = db->add(withMessage(TaskRow::monthlyNthWeekday(2, 4, 9, 0, at(2026, 1, 1))));
    Form2* second = open(nth);
    EXPECT_TRUE(second->chTheWeekDay->isChecked());
    // The two lists count differently: the stored 4 is itself the index in this list, while the
    // stored 2 appears as index 1 in the weekday list.
    EXPECT_EQ(second->cmbMWeekDayNumber->listIndex(), 4);
    EXPECT_EQ(second->cmbMWeekDay->listIndex(), 1);
    EXPECT_FALSE(second->chDays->box(1)->isEnabled());
    // Choosing by weekday leaves no single day ticked, not even today's default.
    for (int d = 1; d <= 31; ++d) EXPECT_EQ(second->chDays->value(d), 0) << d;
}

TEST_F(EditorTest, OnATwelveHourClockTheTwelveHourPickersShowAndDriveTheStoredHour) {
    // Noon is the awkward hour: it is shown as 12 with PM, although its index in the 12-hour list
    // is 0.
    const qint32 id = db->add(withMessage(TaskRow::weekly(QStringLiteral("3"), 12, 0, at(2026, 1, 1))));
    Form2* editor = open(id);
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->cmbWHours->isVisibleTo(editor));
    EXPECT_TRUE(editor->cmbWHours12->isVisibleTo(editor));
    // Frame6 has to be visible only when the daily page is the one showing.
    EXPECT_TRUE(editor->Frame6->isVisibleTo(editor) || !editor->pDaily->isVisibleTo(editor));
    EXPECT_EQ(editor->cmbWHours12->text(), QStringLiteral("12"));
    EXPECT_EQ(editor->cmbWAMPM->listIndex(), 1);
    // PM is still selected from the load, so index 7 gives 7 + 12 = 19 in the hidden 24-hour list.
    editor->cmbWHours12->userChoose(7);  // "07" PM
    EXPECT_EQ(editor->cmbWHours->text(), QStringLiteral("19"));
    EXPECT_TRUE(editor->summaryText().contains(QStringLiteral("at 7:00 PM")));
    editor->cmbWAMPM->userChoose(0);
    EXPECT_EQ(editor->cmbWHours->text(), QStringLiteral("07"));
    // Index 0 is the entry "12"; with AM it means midnight, hour 0.
    editor->cmbWHours12->userChoose(0);
    EXPECT_EQ(editor->cmbWHours->text(), QStringLiteral("00"));
    // The same entry with PM is 0 + 12 = 12, so the save writes noon, the hour the task began
    // with.
    editor->cmbWAMPM->userChoose(1);
    editor->bnSave->click();
    EXPECT_EQ(taskValue(id, "Time").toDate(), vb::TimeSerial(12, 0, 0));
}

TEST_F(EditorTest, OnATwentyFourHourClockTheHiddenTwelveHourPickersKeepTheirLoadedValues) {
    // Has to come before the editor is opened, since it replaces the 12-hour region that SetUp put
    // in place.
    useRegion(german());
    Form2* editor = open();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->cmbOHours->isVisibleTo(editor));
    EXPECT_FALSE(editor->cmbOAMPM->isVisibleTo(editor));
    // The clock reads 14:07, and 14 - 12 = 2.
    EXPECT_EQ(editor->cmbOHours12->text(), QStringLiteral("02"));
    editor->cmbOHours->userChoose(23);
    // On a 24-hour clock a choice in the visible list is not carried over to the hidden one; 23
    // would otherwise have turned it into "11".
    EXPECT_EQ(editor->cmbOHours12->text(), QStringLiteral("02"));
    EXPECT_TRUE(editor->summaryText().contains(QStringLiteral("23:07")));
    // The names are the interface language's, the order the region's.
    EXPECT_EQ(editor->chWeekdays->box(1)->text(), QStringLiteral("Monday"));
    // Ticked by default because the fixed clock stands on a Tuesday; in a week starting on Sunday
    // it would be box 3.
    EXPECT_EQ(editor->chWeekdays->value(2), 1);  // Tuesday is the second day of a Monday week
}

TEST_F(EditorTest, ACopyAndAReactivatedHistoryEntryAreSavedAsNewTasks) {
    // The source is inactive so that the two ways of opening it can be told apart: a copy stays
    // inactive, a reactivated entry does not.
    const qint32 source = db->add(withMessage(TaskRow::daily(QStringLiteral("9"), 15, at(2026, 1, 1)).note(QStringLiteral("Pills")))
                                      .set(QStringLiteral("Active"), false));
    Form2* copy = open(source, true);
    ASSERT_NE(copy, nullptr);
    // With the ID back at 0 the editor no longer refers to the source, so Save adds a row and does
    // not overwrite it.
    EXPECT_EQ(copy->pID, 0);
    EXPECT_FALSE(copy->chActive->isChecked());  // a copy keeps Active
    copy->bnSave->click();
    const qint32 copied = lastTaskId();
    EXPECT_NE(copied, source);
    EXPECT_EQ(taskValue(copied, "Note").toString(), QStringLiteral("Pills"));
    EXPECT_EQ(taskValue(copied, "Line").toString(), QStringLiteral("9"));
    // A daily task belongs to the Regular list, which is shown before the new record is added to
    // it. Only the first two calls are compared.
    EXPECT_EQ(host.calls.mid(0, 2), (QStringList{"show Regular", QStringLiteral("add %1").arg(copied)}));

    // This ID names a row of TasksLog, not of Tasks; the reactivate flag passed to open makes the
    // editor read it as such.
    const qint32 history = addHistoryRowOf(source);
    Form2* again = open(history, false, true);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->chActive->isChecked());  // a history entry has no Active: always ticked
    again->bnSave->click();
    // The source, its copy and the reactivated entry.
    EXPECT_EQ(taskCount(), 3);
    // The minute has travelled from the task into the history row and from there into the new
    // task.
    EXPECT_EQ(taskValue(lastTaskId(), "Minutes").toInteger(), 15);
    EXPECT_FALSE(taskValue(source, "Active").toBool());
}

// A history entry that another program wrote may lack what a task needs or hold what no task
// can: Reactivate tells the user so in a message, reports no program error, opens no editor and
// writes nothing. Each case spoils one whole entry.
TEST_F(EditorTest, AHistoryEntryThatCannotBeReadIsToldAndOpensNoEditor) {
    struct Case {
        const char* what;
        // Chooses the task the entry is copied from: a one-time task for the cases that spoil its
        // time, a daily one for the rest.
        bool once;
        const char* change;  // SQL of the UPDATE
    };
    // Each change spoils an entry that is otherwise whole, so the refusal can only come from the
    // named field. The value 3000000, read as days from 30 December 1899, falls in the year 10113,
    // beyond the last year a VB date can hold, 9999.
    const Case cases[] = {
        {"every field a task needs empty", false,
         "Type = NULL, Line = NULL, Minutes = NULL, Time = NULL, Day = NULL, PlannedOptions = NULL, "
         "Interval = NULL, SoundType = NULL, AcionType = NULL"},
        {"no kind", false, "Type = NULL"},
        {"a kind that is text", false, "Type = 'daily'"},
        {"a kind no task has", false, "Type = 9"},
        {"no plan", false, "PlannedOptions = NULL"},
        {"no interval", false, "Interval = NULL"},
        {"no minute", false, "Minutes = NULL"},
        {"hours that are not numbers", false, "Line = '9|x'"},
        {"no sound kind", false, "SoundType = NULL"},
        {"no time", true, "Time = NULL"},
        {"a time of the year 10113", true, "Time = 3000000"},
        {"a time that is no date", true, "Time = 'soon'"},
    };
    // As another program writes, past the checks of the columns.
    db->database().Execute(QStringLiteral("PRAGMA ignore_check_constraints = 1"));
    for (const Case& c : cases) {
        // Names the case in a failure message, since all cases share the same checks.
        SCOPED_TRACE(c.what);
        const qint32 task = db->add(withMessage(c.once ? TaskRow::once(at(2026, 4, 1, 9, 0))
                                                       : TaskRow::daily(QStringLiteral("9"), 15, at(2026, 1, 1))));
        const qint32 history = addHistoryRowOf(task);
        // The change is a piece of SQL and has to be pasted into the statement; only the ID can be
        // bound as a parameter.
        db->database().Execute(QStringLiteral("UPDATE TasksLog SET %1 WHERE ID = ?").arg(QLatin1String(c.change)),
                               {vb::Variant(history)});
        // Counted after this round's own task was added, so any further row would have come from
        // the editor.
        const int tasks = taskCount();
        // The fake keeps every box shown so far; without clearing, the count of 1 would hold only
        // for the first case.
        boxes->shown.clear();
        EXPECT_EQ(open(history, false, true), nullptr);
        ASSERT_EQ(boxes->shown.size(), 1);
        EXPECT_EQ(boxes->shown[0].prompt, lggHistoryEntryUnreadable);
        EXPECT_EQ(boxes->shown[0].style, os::msgbox::vbExclamation);
        // Never reset in the loop, so it also covers the cases before this one.
        EXPECT_EQ(reports->windowsShown, 0) << qPrintable(reports->lastReport);
        EXPECT_FALSE(Form2::isAnyOpen());
        EXPECT_EQ(taskCount(), tasks);
    }
    // A whole entry still reactivates.
    const qint32 whole = addHistoryRowOf(db->add(withMessage(TaskRow::daily(QStringLiteral("9"), 15, at(2026, 1, 1)))));
    boxes->shown.clear();
    // The column checks are still off here, which shows that the refusals above were due to the
    // spoiled fields and not to that setting.
    EXPECT_NE(open(whole, false, true), nullptr);
    EXPECT_TRUE(boxes->shown.isEmpty());
}

TEST_F(EditorTest, ALoadThatFailsReportsAndLeavesNoEditorThatCouldSave) {
    // The database takes an interval of 500, but the editor cannot load it.
    const qint32 bad = db->add(withMessage(TaskRow::hourly(QStringLiteral("5"), at(2026, 1, 1)).interval(500)));
    EXPECT_EQ(open(bad), nullptr);
    EXPECT_EQ(reports->windowsShown, 1);
    EXPECT_TRUE(reports->lastReport.contains(QStringLiteral("Form2.LoadNode")));
    EXPECT_FALSE(Form2::isAnyOpen());
    // The stored value is untouched: the failed load neither corrected it nor wrote a default over
    // it.
    EXPECT_EQ(taskValue(bad, "Interval").toInteger(), 500);
    // A task that has gone since the list showed it fails the same way.
    EXPECT_EQ(open(bad + 1), nullptr);
    // The count runs on from the first failure, so 2 means exactly one more report.
    EXPECT_EQ(reports->windowsShown, 2);
    EXPECT_EQ(taskCount(), 1);
}

TEST_F(EditorTest, TheEditorWorksAfter2030AndLoadsAnyStoredYear) {
    clock->set(at(2035, 6, 1, 8, 0));
    Form2* editor = open();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->cmbStartYear->text(), QStringLiteral("2035"));
    // The list of a new editor reaches 30 years past the clock's year: 2035 + 30 = 2065.
    EXPECT_EQ(editor->cmbStartYear->list(editor->cmbStartYear->listCount() - 1), QStringLiteral("2065"));
    EXPECT_EQ(editor->DTPicker3->value(), at(2035, 6, 1));
    // Both years lie outside what a new editor offers in 2035, so the lists have to grow to show
    // them: 1995 becomes the first entry, and 2090 lies beyond 2065.
    const qint32 id = db->add(withMessage(TaskRow::yearly(QStringLiteral("6"), 1, 9, 0, at(1995, 6, 1)).end(at(2090, 6, 1))));
    Form2* yearly = open(id);
    ASSERT_NE(yearly, nullptr);
    EXPECT_EQ(yearly->cmbStartYear->text(), QStringLiteral("1995"));
    EXPECT_EQ(yearly->cmbEndYear->text(), QStringLiteral("2090"));
    EXPECT_EQ(yearly->cmbStartYear->list(0), QStringLiteral("1995"));
    yearly->bnSave->click();
    // Saving without a change must give back the same end date, not one cut to the usual range of
    // years.
    EXPECT_EQ(taskValue(id, "EndTime").toDate(), at(2090, 6, 1));
    // The start is a leap day, which exists in 2040, and the end lies after the 2065 where the
    // year list of a new editor stops.
    const qint32 daily = db->add(withMessage(TaskRow::daily(QStringLiteral("9"), 0, at(2040, 2, 29)).end(at(2070, 1, 1))));
    Form2* late = open(daily);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->DTPicker3->value().datePart(), at(2040, 2, 29));
    EXPECT_EQ(late->DTPicker4->value().datePart(), at(2070, 1, 1));
}

}  // namespace
}  // namespace editortest
