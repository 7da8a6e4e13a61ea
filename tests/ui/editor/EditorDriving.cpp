/*
 * Turns an hour from 0 to 23 into a choice or click on whichever control the editor currently
 * shows, and flattens the editor's schedule and action settings into single strings. The choosing
 * functions go through the controls, so the editor's own handlers run as they would for a user.
 * The describing functions only read the settings, and two editors can be compared by comparing
 * their strings. Schedule values that do not apply to the current kind or planned option are left
 * out, so differences in them do not show.
 */
#include "tests/ui/editor/EditorDriving.h"

#include "runtime/controls/CheckBoxArray.h"
#include "runtime/controls/VbComboBox.h"

#include <QCheckBox>
#include <QStringList>

namespace editortest {

namespace {

struct Lists {
    controls::VbComboBox* hours24;
    controls::VbComboBox* hours12;
    controls::VbComboBox* amPm;
};

Lists listsOf(Form2* e, Clock clock) {
    switch (clock) {
    case Clock::O: return {e->cmbOHours, e->cmbOHours12, e->cmbOAMPM};
    case Clock::P: return {e->cmbPHours, e->cmbPHours12, e->cmbPAMPM};
    case Clock::W: return {e->cmbWHours, e->cmbWHours12, e->cmbWAMPM};
    case Clock::M: return {e->cmbMHours, e->cmbMHours12, e->cmbMAMPM};
    case Clock::Y: return {e->cmbYHours, e->cmbYHours12, e->cmbYAMPM};
    case Clock::Start: return {e->cmbStartHours, e->cmbStartHours12, e->cmbStartAMPM};
    case Clock::End: return {e->cmbEndHours, e->cmbEndHours12, e->cmbEndAMPM};
    }
    // Reached only by a value that is none of the enumerators; all three pointers are then null.
    return {};
}

// Lists the indexes of the ticked boxes, not their captions: boxes 0 and 15 give "0,15", and none
// ticked gives an empty text.
template <std::size_t N>
QString ticked(const std::array<bool, N>& boxes) {
    QStringList values;
    for (std::size_t i = 0; i < N; ++i) {
        if (boxes[i]) values << QString::number(i);
    }
    return values.join(QLatin1Char(','));
}

// Numbers are not padded, so five past nine reads "9:5"; this is for comparison, not display.
QString clockText(editor::ClockTime time) { return QStringLiteral("%1:%2").arg(time.hour).arg(time.minute); }

}  // namespace

void chooseHour(Form2* editor, Clock clock, int hour) {
    const Lists lists = listsOf(editor, clock);
    // isVisibleTo ignores whether the editor itself is on screen, but it is false while a parent
    // between the list and the editor is hidden. The group's page must therefore be showing before
    // this call, or the 12-hour branch is taken.
    if (lists.hours24->isVisibleTo(editor)) {
        lists.hours24->userChoose(hour);
        return;
    }
    lists.amPm->userChoose(hour >= 12 ? 1 : 0);
    // Index 0 of the 12-hour list stands for 12, so the remainder is the index: hour 19 gives PM
    // and 7, hour 12 gives PM and 0, hour 0 gives AM and 0.
    lists.hours12->userChoose(hour % 12);
}

void clickHourBox(Form2* editor, int hour) {
    // Both arrays are indexed by the hour 0 to 23, so the 12-hour form needs no conversion here.
    if (editor->chHours->box(hour)->isVisibleTo(editor)) editor->chHours->box(hour)->click();
    else editor->chHours12->box(hour)->click();
}

QString describeKind(const Form2* editor) {
    const editor::ScheduleSettings s = editor->scheduleSettings();
    QStringList parts{QStringLiteral("kind %1").arg(s.kind), QStringLiteral("option %1").arg(s.plannedOption),
                      QStringLiteral("active %1").arg(s.active)};
    if (s.plannedOption == 1) parts << QStringLiteral("lead %1 of %2").arg(s.beforeValue).arg(s.beforeType);
    if (s.plannedOption == 2)
        parts << QStringLiteral("specified %1 %2").arg(s.specifiedDate.toStorageText(), clockText(s.specifiedTime));
    // Only kinds 0 to 4 repeat; the check also keeps the index into intervals from being negative
    // or past them.
    if (s.kind >= 0 && s.kind <= 4) {
        parts << QStringLiteral("interval %1").arg(s.intervals[static_cast<std::size_t>(s.kind)])
              << QStringLiteral("end %1").arg(s.hasEnd);
        // Kind 4 is bounded by months and years, the other repeating kinds by full dates.
        if (s.kind == 4)
            parts << QStringLiteral("from %1/%2 to %3/%4").arg(s.startMonth).arg(s.startYear).arg(s.endMonth).arg(s.endYear);
        else
            parts << QStringLiteral("from %1 to %2").arg(s.startDate.toStorageText(), s.endDate.toStorageText());
    }
    switch (s.kind) {
    case 0: parts << ticked(s.minutes) << QStringLiteral("hours %1-%2").arg(s.startHour).arg(s.endHour); break;
    case 1: parts << ticked(s.hours) << QString::number(s.dailyMinute); break;
    case 2: parts << ticked(s.weekdays) << clockText(s.weeklyTime); break;
    case 3:
        parts << clockText(s.monthlyTime)
              << (s.onNthWeekday ? QStringLiteral("nth %1 of %2").arg(s.weekdayOccurrence).arg(s.weekday) : ticked(s.days));
        break;
    case 4: parts << ticked(s.months) << QString::number(s.yearlyDay) << clockText(s.yearlyTime); break;
    default: parts << s.onceDate.toStorageText() << clockText(s.onceTime); break;
    }
    return parts.join(QStringLiteral("; "));
}

QString describeAction(const Form2* editor) {
    const editor::ActionSettings a = editor->actionSettings();
    // The switches run together as digits, so message and task on with email off gives "switches
    // 110". The object path is filled in last, so a "%1" inside it is not taken for a placeholder.
    return QStringList{QStringLiteral("switches %1%2%3").arg(a.messageOn).arg(a.taskOn).arg(a.emailOn),
                       a.note,
                       QStringLiteral("object %1 %2 %3 %4").arg(a.objectIsFile).arg(a.actionIsRun).arg(a.askBeforeTask).arg(a.objectPath),
                       QStringLiteral("mail %1 %2").arg(a.emailDefaultSettings).arg(a.askBeforeEmail),
                       a.server, a.port, a.from, a.to, a.subject, a.message, a.userName, a.password,
                       QStringLiteral("%1 %2 %3").arg(a.priority).arg(a.format).arg(a.authentication),
                       QStringLiteral("sound %1 %2").arg(a.soundOption).arg(a.soundPath)}
        .join(QStringLiteral(" | "));
}

}  // namespace editortest
