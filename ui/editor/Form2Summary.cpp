// The summary of the schedule and the clock: the settings are read from the controls (the
// 24-hour pickers only) and handed to the plain summary module.

#include "ui/editor/Form2.h"

#include "ui/editor/ScheduleSummary.h"

#include "core/ErrTrap.h"
#include "core/ProgramState.h"
#include "core/mCommonValues.h"
#include "runtime/controls/CheckBoxArray.h"
#include "runtime/controls/DatePicker.h"
#include "runtime/controls/MonthView.h"
#include "runtime/controls/OptionButtonArray.h"
#include "runtime/controls/VbComboBox.h"
#include "runtime/vb/Clock.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Uses just the first two characters, so an item such as "07:59" gives 7; text that does not start
// with a number gives 0, because toInt returns 0 when it fails.
int number(const controls::VbComboBox* list) { return list->text().left(2).toInt(); }

editor::ClockTime clockOf(const controls::VbComboBox* hours, const controls::VbComboBox* minutes) {
    return {number(hours), number(minutes)};
}

// Entry i comes from the control at first() + i, so the result starts at 0 whatever index the
// control array begins with. A box counts as ticked when its value is 1; any other value reads as
// false.
template <std::size_t N>
void readBoxes(std::array<bool, N>& values, const controls::CheckBoxArray* boxes) {
    for (std::size_t i = 0; i < N; ++i) values[i] = boxes->value(boxes->first() + static_cast<int>(i)) == 1;
}

}  // namespace

// The fields of all kinds are read whichever kind is chosen; the summary module later picks the
// ones that belong to s.kind.
editor::ScheduleSettings Form2::scheduleSettings() const {
    editor::ScheduleSettings s;
    s.kind = cmbType->listIndex();
    readBoxes(s.minutes, chMinutes);
    readBoxes(s.hours, chHours);
    readBoxes(s.weekdays, chWeekdays);
    readBoxes(s.days, chDays);
    readBoxes(s.months, chMonths);
    s.onNthWeekday = chTheWeekDay->isChecked();
    s.weekdayOccurrence = cmbMWeekDayNumber->listIndex();
    // List positions start at 0 and weekday numbers at 1, so the first entry becomes 1. An index
    // of -1 would become 0, which WeekdayName rejects with an error.
    s.weekday = cmbMWeekDay->listIndex() + 1;
    // The order has to follow the kind numbers, since the summary module looks up intervals[kind].
    // The loop below runs to the size of s.intervals, so this array needs at least that many
    // entries.
    const controls::VbComboBox* intervals[] = {cmbHInterval, cmbDInterval, cmbWInterval, cmbMInterval, cmbYInterval};
    for (std::size_t kind = 0; kind < s.intervals.size(); ++kind) s.intervals[kind] = intervals[kind]->text().toInt();
    s.dailyMinute = number(cmbDMinutes);
    s.weeklyTime = clockOf(cmbWHours, cmbWMinutes);
    s.monthlyTime = clockOf(cmbMHours, cmbMMinutes);
    s.yearlyTime = clockOf(cmbYHours, cmbYMinutes);
    s.onceTime = clockOf(cmbOHours, cmbOMinutes);
    s.yearlyDay = number(cmbYDays);
    s.onceDate = MonthView1->value().datePart();
    s.startDate = DTPicker3->value().datePart();
    s.endDate = DTPicker4->value().datePart();
    s.startHour = number(cmbStartHours);
    s.endHour = number(cmbEndHours);
    s.startMonth = cmbStartMonth->listIndex() + 1;
    s.startYear = cmbStartYear->text().toInt();
    s.endMonth = cmbEndMonth->listIndex() + 1;
    s.endYear = cmbEndYear->text().toInt();
    s.hasEnd = chEnd->isChecked();
    s.plannedOption = opPlanned->chosen();
    s.beforeType = cmbBeforeType->listIndex();
    s.beforeValue = cmbBeforeValue->listIndex();
    s.specifiedDate = DTPicker2->value().datePart();
    s.specifiedTime = clockOf(cmbPHours, cmbPMinutes);
    s.active = chActive->isChecked();
    // The weekday boxes and s.weekday count positions from this day, so the summary needs it to
    // turn a position into a weekday name.
    s.firstDayOfWeek = gFirstDayOfWeek;
    return s;
}

// The texts are passed on as typed. In particular the port is neither checked nor normalised here.
editor::ActionSettings Form2::actionSettings() const {
    editor::ActionSettings a;
    a.messageOn = chEnableMessage->isChecked();
    a.taskOn = chEnableTask->isChecked();
    a.emailOn = chEnableEmail->isChecked();
    a.note = fdNote->toPlainText();
    a.objectIsFile = opFileFolder->value(0);
    a.actionIsRun = opRunExplorer->value(0);
    a.askBeforeTask = chAskBeforeActionTask->isChecked();
    a.objectPath = fdObjectPath->text();
    a.emailDefaultSettings = opEmail->value(0);
    a.askBeforeEmail = chAskBeforeActionEmail->isChecked();
    a.server = txtServer->text();
    a.port = txtPort->text();
    a.from = txtFrom->text();
    a.to = txtTo->text();
    a.subject = txtSubject->text();
    a.message = txtMessage->toPlainText();
    a.userName = txtUserName->text();
    a.password = txtPassword->text();
    a.priority = cmbPriority->listIndex();
    a.format = cmbMailFormat->listIndex();
    a.authentication = chAuthentication->isChecked();
    a.soundOption = opSound->chosen();
    a.soundPath = fdDefaultSound->text();
    return a;
}

void Form2::ShowResume() {
    ErrTrap::passOn("Form2.ShowResume", {}, [&] {
        // Nothing while a whole list is being set or the window is loading: one rebuild follows.
        if (checkAllRunning_ || loading_) return;
        // Leaves before fdSummary is touched, so the box keeps what it showed before.
        if (cmbType->text().isEmpty()) return;
        const editor::ScheduleSettings settings = scheduleSettings();
        // Written in two steps: the event and reminder blocks stay when the preview fails.
        summary_ = editor::SummaryHead(settings);
        // summary_ keeps its CR LF line ends. The replacement works in place, so it is made on a
        // copy that goes to the box.
        fdSummary->setPlainText(QString(summary_).replace(editor::kCrLf, QStringLiteral("\n")));
        // An empty head means no event is chosen: the box has just been cleared, and no preview is
        // searched for.
        if (summary_.isEmpty()) return;
        summary_ += editor::PreviewBlock(settings);
        fdSummary->setPlainText(QString(summary_).replace(editor::kCrLf, QStringLiteral("\n")));
    });
}

// Reads the controls afresh instead of using summary_, so it does not depend on an earlier
// ShowResume.
QString Form2::NextPoint() const { return editor::PreviewText(scheduleSettings()); }

void Form2::ShowCurrentTime() {
    ErrTrap::passOn("Form2.ShowCurrentTime", {}, [&] {
        const vb::VbDate now = vb::Now();
        CurrentDateTime->setText(mCommon::ClockText(now));
    });
}

void Form2::Timer1_Timer() {
    ErrTrap::topLevel("Form2.Timer1_Timer", {}, [&] {
        ShowCurrentTime();
        // Whole minutes, date included: after a suspend of whole hours the preview still moves on.
        const vb::VbDate now = vb::Now();
        // The clock label is refreshed on each tick, but the summary at most once per minute
        // value: ticks at 10:04:01 and 10:04:59 share one, 10:05:00 starts the next.
        if (now.toMinute() == LastSummaryTime.toMinute()) return;
        // Set before the rebuild, so a rebuild that fails or returns early is not repeated on the
        // next tick but waits for another minute.
        LastSummaryTime = now;
        ShowResume();
    });
}
