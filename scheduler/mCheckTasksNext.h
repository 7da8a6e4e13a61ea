#pragma once
// Next occurrences of a task's schedule: when a task reminds next, for the one-time and
// repeating lists (NextPoint2), for the task editor's preview (the ShowResume searches and
// NextReminders) and, run backwards, for the start-up catch-up (LatestMissedEvent).
//
// An occurrence has an event time (when the schedule names it) and a reminder time (the event
// moved back by the lead time when the task reminds before the event). The searches find the
// same events that the minute check fires, without stepping minute by minute: they jump from
// one period of the schedule (hour, day, week, month, year) that lies on the task's every-N
// grid to the next, and look only at the listed positions inside it.

#include "runtime/vb/VbDate.h"
#include "scheduler/TaskRecord.h"

#include <QList>
#include <QString>

namespace dao {
class Recordset;
}

namespace mCheckTasks {

/// The five repeating kinds, with the two monthly ones apart.
enum class RepeatKind { Hourly, Daily, Weekly, MonthlyOnDays, MonthlyNthWeekday, Yearly };

/// A repeating schedule as plain values: a stored task's fields or the editor's unsaved ones.
struct RepeatingSchedule {
    RepeatKind kind = RepeatKind::Hourly;
    /// Every N periods counted from the start's period; 1 or less: every period.
    qint32 interval = 1;
    /// Yearly: the day of the month (1 or more); Nth weekday: the occurrence 0 first .. 4 last.
    qint32 day = 0;
    /// The time of day of the weekly, monthly and yearly kinds; daily uses `minutes` alone.
    qint32 hours = 0;
    qint32 minutes = 0;
    /// The listed positions (minutes, hours, weekday numbers, days or months); for the Nth
    /// weekday the single weekday number counted from `firstDayOfWeek`.
    QList<qint32> line;
    vb::VbDate start;
    vb::VbDate end;
    bool hasEnd = false;
    /// The reminder comes `beforeValue` units of `beforeType` before the event.
    bool before = false;
    qint16 beforeType = 0;
    qint16 beforeValue = 0;
    /// 1 Sunday .. 7 Saturday: the numbering of weekly and Nth-weekday weekdays.
    int firstDayOfWeek = vb::vbSunday;
};

/// Splits a stored `Line` ("0|15|30") into its numbers; a piece that is no number raises
/// error 13. The empty text gives no numbers.
QList<qint32> ParseScheduleLine(const QString& sLine);

/// False for values that leave the schedule without meaning (an Nth weekday occurrence outside
/// 0 to 4, a yearly day below 1): such a schedule has no occurrence.
bool IsWellFormed(const RepeatingSchedule& schedule);

/// The first event at or after `from` (cut to the minute); the zero date when there is none.
vb::VbDate FirstEventAtOrAfter(const RepeatingSchedule& schedule, vb::VbDate from);
/// The last event strictly before `until` (cut to the minute); the zero date when none.
vb::VbDate LastEventBefore(const RepeatingSchedule& schedule, vb::VbDate until);
/// When the task reminds for `event`: the event moved back by the lead time, or the event.
vb::VbDate ReminderOf(const RepeatingSchedule& schedule, vb::VbDate event);

/// The reminder time of the first occurrence that reminds at or after `from` (to the minute);
/// the zero date when the schedule has no further occurrence.
vb::VbDate NextReminder(const RepeatingSchedule& schedule, vb::VbDate from);
/// Up to `count` successive reminder times, the first at or after `from`: the editor's preview.
QList<vb::VbDate> NextReminders(const RepeatingSchedule& schedule, vb::VbDate from, int count);

/// The event time of the latest occurrence whose reminder fell strictly between
/// `lastFiredMinute` and `checkMinute`: what the start-up catch-up records as missed.
/// The zero date when none did.
vb::VbDate LatestMissedEvent(const RepeatingSchedule& schedule, vb::VbDate lastFiredMinute,
                             vb::VbDate checkMinute);

/// The repeating schedule of a stored task (`Type` 0 to 4), its fields converted by the
/// language's rules (a Null in a field the kind needs raises error 94, a `Line` piece that is
/// no number error 13). A task that reminds at another option than 1 has no lead time.
RepeatingSchedule ScheduleOfTask(const scheduler::TaskRecord& task);

// --- The searches under their own names --------------------------------------------------
// Each takes a repeating schedule as plain values and returns the reminder time of the next
// occurrence, or the zero date. K 0 searches from the current minute, any other K from the
// minute after PreviousResult; the editor's preview chains them with K 0, 1, 2, ...

vb::VbDate ShowResume0(qint16 pInterval, qint32 pDays, qint16 pHours, qint16 pMinutes,
                       const QString& sLine, vb::VbDate lStartRem, vb::VbDate lEndRem, bool pEnd,
                       bool pBefore, qint16 pBeforeType, qint16 pBeforeValue, qint16 K,
                       vb::VbDate PreviousResult);
vb::VbDate ShowResume1(qint16 pInterval, qint32 pDays, qint16 pHours, qint16 pMinutes,
                       const QString& sLine, vb::VbDate lStartRem, vb::VbDate lEndRem, bool pEnd,
                       bool pBefore, qint16 pBeforeType, qint16 pBeforeValue, qint16 K,
                       vb::VbDate PreviousResult);
vb::VbDate ShowResume2(qint16 pInterval, qint32 pDays, qint16 pHours, qint16 pMinutes,
                       const QString& sLine, vb::VbDate lStartRem, vb::VbDate lEndRem, bool pEnd,
                       bool pBefore, qint16 pBeforeType, qint16 pBeforeValue, qint16 K,
                       vb::VbDate PreviousResult);
vb::VbDate ShowResume3(qint16 pInterval, qint32 pDays, qint16 pHours, qint16 pMinutes,
                       const QString& sLine, vb::VbDate lStartRem, vb::VbDate lEndRem, bool pEnd,
                       bool pBefore, qint16 pBeforeType, qint16 pBeforeValue, qint16 K,
                       vb::VbDate PreviousResult);
vb::VbDate ShowResume33(qint16 pInterval, qint32 pDays, qint16 pHours, qint16 pMinutes,
                        const QString& sLine, vb::VbDate lStartRem, vb::VbDate lEndRem, bool pEnd,
                        bool pBefore, qint16 pBeforeType, qint16 pBeforeValue, qint16 K,
                        vb::VbDate PreviousResult);
vb::VbDate ShowResume4(qint16 pInterval, qint32 pDays, qint16 pHours, qint16 pMinutes,
                       const QString& sLine, vb::VbDate lStartRem, vb::VbDate lEndRem, bool pEnd,
                       bool pBefore, qint16 pBeforeType, qint16 pBeforeValue, qint16 K,
                       vb::VbDate PreviousResult);

/// The next reminder of a one-time task as list text ("Mon, 15-Jan-24, 9:30 AM"), or the
/// start-up text for the options 3 and 4 (ReturnAsDate is then left alone). An overdue task
/// reminds in the current minute.
QString ShowResume5(qint16 pHours, qint16 pMinutes, vb::VbDate pDate, qint16 pPlannedOptions,
                    qint16 pBeforeType, qint16 pBeforeValue, qint16 psHours, qint16 psMinutes,
                    vb::VbDate psDate, vb::VbDate& ReturnAsDate);
QString ShowResume6(qint16 pHours, qint16 pMinutes, vb::VbDate pDate, qint16 pPlannedOptions,
                    qint16 pBeforeType, qint16 pBeforeValue, qint16 psHours, qint16 psMinutes,
                    vb::VbDate psDate, vb::VbDate& ReturnAsDate);

/// The date NextPoint2 gives an inactive task: the zero date plus one second.
inline constexpr vb::VbDate kInactiveDate = vb::VbDate::fromSerialSeconds(1);

/// When a stored task reminds next, as the one-time and repeating lists show it. Sets
/// ReturnAsDate to the moment shown (kInactiveDate for an inactive task); leaves it alone
/// when there is no further reminder ("Please check the reminder settings") or the task
/// reminds at start-up.
QString NextPoint2(const scheduler::TaskRecord& task, vb::VbDate& ReturnAsDate);
/// The same for the task on the current row of a recordset on Tasks.
QString NextPoint2(const dao::Recordset& rstWork, vb::VbDate& ReturnAsDate);

}  // namespace mCheckTasks
