/*
 * Turns the editor's settings into an ordered list of field names and values for a Tasks row, and
 * derives the icon and text of the task's list entry. RowFieldsOf drives the helpers: it puts the
 * kind and a set of Nulls first, then the planned options, period, kind fields and action fields
 * are appended behind them. A name may therefore occur twice, and since writeRow in TaskStore.cpp
 * assigns the fields in list order, the later value wins. The database is not touched here; a
 * field left off the list keeps its stored value when a row is edited.
 */
#include "ui/editor/TaskRowMapping.h"

#include "ui/editor/PortText.h"

#include "core/PreferenceState.h"
#include "core/mCommonValues.h"

#include <QStringList>

namespace editor {

namespace {

using scheduler::TaskType;
using vb::Variant;
using vb::VbDate;

// Narrows to 16 bits, so a value outside -32768 to 32767 does not survive.
Variant integer(int value) { return static_cast<qint16>(value); }

// Any clock part already in `date` is dropped first, and the seconds become 0.
VbDate atClock(VbDate date, int hour, int minute) {
    return date.datePart().withTimeOf(vb::TimeSerial(hour, minute, 0));
}
Variant timeOfDay(ClockTime time) { return vb::TimeSerial(time.hour, time.minute, 0); }

// Lists the ticked boxes as numbers joined by "|", each the box's index plus `firstValue`: with
// firstValue 1, boxes 0 and 2 give "1|3". No ticked box gives Null, not an empty text.
template <std::size_t N>
Variant boxLine(const std::array<bool, N>& boxes, int firstValue) {
    QStringList values;
    for (std::size_t i = 0; i < N; ++i) {
        if (boxes[i]) values << QString::number(static_cast<int>(i) + firstValue);
    }
    return values.isEmpty() ? Variant::Null() : Variant(values.join(QLatin1Char('|')));
}

// A negative option means none is chosen: PlannedOptions is then not written at all, while the
// Nulls that RowFieldsOf put in for the dependent fields stand.
void timing(RowFields& row, const ScheduleSettings& s) {
    if (s.plannedOption < 0) return;
    row.append({"PlannedOptions", integer(s.plannedOption)});
    if (s.plannedOption == scheduler::poBefore) {
        row.append({"BeforeType", integer(s.beforeType)});
        row.append({"BeforeValue", integer(s.beforeValue)});
    } else if (s.plannedOption == scheduler::poAtSpecifiedTime) {
        row.append({"SpecifiedTime", atClock(s.specifiedDate, s.specifiedTime.hour, s.specifiedTime.minute)});
    }
}

void period(RowFields& row, const ScheduleSettings& s, int mode) {
    Variant start = Variant::Null();
    Variant end = Variant::Null();
    if (mode == scheduler::ttHourly) {
        // The end takes minute 59 so that the last hour counts in full: hours 8 to 17 become 08:00
        // and 17:59.
        start = atClock(s.startDate, s.startHour, 0);
        end = atClock(s.endDate, s.endHour, 59);
    } else if (mode == scheduler::ttYearly) {
        // Only year and month are chosen here, so both ends are stored as the first day of their
        // month.
        start = vb::DateSerial(s.startYear, s.startMonth, 1);
        end = vb::DateSerial(s.endYear, s.endMonth, 1);
    } else if (scheduler::IsRepeatingType(static_cast<qint16>(mode))) {
        start = s.startDate.datePart();
        end = s.endDate.datePart();
    }
    row.append({"StartTime", start});
    // Both fields are written even when Null, so a row that changes to a one-time kind loses its
    // old period.
    row.append({"EndTime", s.hasEnd && scheduler::IsRepeatingType(static_cast<qint16>(mode)) ? end : Variant::Null()});
}

void kindFields(RowFields& row, const ScheduleSettings& s, int mode) {
    // The kind doubles as the index into `intervals`. Only the repeating cases call this; the
    // default case writes a fixed 1 and does not index the array.
    const auto interval = [&](int kind) { return integer(s.intervals[static_cast<std::size_t>(kind)]); };
    switch (mode) {
    case scheduler::ttHourly:
        row.append({"Line", boxLine(s.minutes, 0)});
        row.append({"Interval", interval(mode)});
        break;
    case scheduler::ttDaily:
        row.append({"Line", boxLine(s.hours, 0)});
        // One minute serves all ticked hours: hours 8 and 14 with minute 30 give Line "8|14" and
        // Minutes 30.
        row.append({"Minutes", integer(s.dailyMinute)});
        row.append({"Interval", interval(mode)});
        break;
    case scheduler::ttWeekly:
        row.append({"Line", boxLine(s.weekdays, 1)});
        row.append({"Time", timeOfDay(s.weeklyTime)});
        row.append({"Interval", interval(mode)});
        break;
    case scheduler::ttMonthly:
        // Line has two meanings for a monthly task: a single weekday number with its occurrence in
        // Day, or a list of days of the month, in which case Day stays Null from RowFieldsOf.
        if (s.onNthWeekday) {
            row.append({"Line", QString::number(s.weekday)});
            row.append({"Day", integer(s.weekdayOccurrence)});
        } else {
            row.append({"Line", boxLine(s.days, 1)});
        }
        row.append({"Time", timeOfDay(s.monthlyTime)});
        row.append({"Interval", interval(mode)});
        break;
    case scheduler::ttYearly:
        row.append({"Line", boxLine(s.months, 1)});
        row.append({"Time", timeOfDay(s.yearlyTime)});
        row.append({"Day", integer(s.yearlyDay)});
        row.append({"Interval", interval(mode)});
        break;
    // Any other mode is stored as a one-time task. Time then holds the full date and clock, where
    // the repeating kinds store a clock time alone.
    default:
        row.append({"Time", atClock(s.onceDate, s.onceTime.hour, s.onceTime.minute)});
        row.append({"Interval", integer(1)});
        break;
    }
}

void actionFields(RowFields& row, const ActionSettings& a) {
    using mCommon::EmptyToNull;
    row.append({"Note", EmptyToNull(a.note)});
    // The field really is spelled this way, in TaskRecord too; the name has to match.
    row.append({"AcionType", integer(ActionType(a))});
    row.append({"TaskObjectIsFile", a.objectIsFile});
    row.append({"TaskActionIsRun", a.actionIsRun});
    row.append({"TaskAskBeforeAction", a.askBeforeTask});
    row.append({"TaskObjectPath", EmptyToNull(a.objectPath)});
    row.append({"EmailDefaultSettings", a.emailDefaultSettings});
    row.append({"EmailAskBeforeAction", a.askBeforeEmail});
    row.append({"EmailPriority", integer(a.priority)});
    row.append({"EmailFormat", integer(a.format)});
    row.append({"EmailAuthentication", a.authentication});
    row.append({"EmailSMTPServer", EmptyToNull(a.server)});
    row.append({"EmailSender", EmptyToNull(a.from)});
    row.append({"EmailRecipient", EmptyToNull(a.to)});
    row.append({"EmailPort", StoredPort(a.port)});
    row.append({"EmailUserName", EmptyToNull(a.userName)});
    row.append({"EmailSubject", EmptyToNull(a.subject)});
    row.append({"EmailMessage", EmptyToNull(a.message)});
    if (a.soundOption >= 0) row.append({"SoundType", integer(a.soundOption)});
    // With any other sound option an edited row keeps the path it had.
    if (a.soundOption == 2) row.append({"SoundPath", EmptyToNull(a.soundPath)});
}

}  // namespace

RowFields RowFieldsOf(const ScheduleSettings& schedule, const ActionSettings& action, const SaveContext& context) {
    RowFields row;
    row.append({"Type", integer(context.mode)});
    // These must come before the helpers' values, or they would wipe them. They clear what a
    // former kind left behind: a weekly task turned daily gets a new Minutes and Line, but its old
    // Time goes.
    for (const char* cleared : {"Minutes", "Time", "Day", "Line", "SpecifiedTime", "BeforeType", "BeforeValue"})
        row.append({cleared, Variant::Null()});
    timing(row, schedule);
    if (!context.keepPostponementChain) {
        row.append({"BasedID", Variant::Null()});
        row.append({"PreviousID", Variant::Null()});
    }
    period(row, schedule, context.mode);
    kindFields(row, schedule, context.mode);
    actionFields(row, action);
    row.append({"LastTime", context.now.toMinute()});
    row.append({"Active", schedule.active});
    return row;
}

// A Null type counts as 0 and ends at the sound icon; a Null TaskActionIsRun counts as not run, so
// type 2 then gives 3.
qint16 ListIcon(const scheduler::TaskRecord& row) {
    switch (row.AcionType.isNull() ? 0 : row.AcionType.toInteger()) {
    case 1: return 1;
    case 2: return !row.TaskActionIsRun.isNull() && row.TaskActionIsRun.toBool() ? 2 : 3;
    case 3: return 4;
    default: return 0;
    }
}

// The first action switched on decides, in the order message, task, e-mail, so a sound that goes
// with one of them is not mentioned. The sound itself is taken from `row`, not from `action`.
QString EntryText(const ActionSettings& action, const scheduler::TaskRecord& row) {
    if (action.messageOn) return action.note;
    if (action.taskOn) return action.objectPath;
    // Without a subject the message stands alone, with no empty first line.
    if (action.emailOn)
        return action.subject.isEmpty() ? action.message : action.subject + QStringLiteral("\r\n") + action.message;
    const qint16 soundType = row.SoundType.isNull() ? qint16(0) : row.SoundType.toInteger();
    if (soundType == 1) return gDefaultSound;
    if (soundType == 2 && !row.SoundPath.isNull()) return row.SoundPath.toString();
    return {};
}

}  // namespace editor
