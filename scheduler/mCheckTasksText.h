#pragma once
// The schedule text: the one-line sentence the one-time and repeating lists show for a task
// ("Every 2 weeks on Monday at 9:30 AM"). Interface texts give the words and the weekday and
// month names, the user's locale the time and date formats, gFirstDayOfWeek the weekday
// numbering.

#include "scheduler/TaskRecord.h"

#include <QString>
#include <exception>

namespace dao {
class Recordset;
}

namespace mCheckTasks {

/// The sentence for `task`. With `IsPostponedTime` a postponed task (Type 6) tells when its
/// postponed reminder comes instead of its event time. The empty text for a Type that names no
/// kind. A weekday or month number out of range, or a list piece that is no number, raises.
/// Only the repeating kinds have a list form; the one-time kinds say their date whatever Line
/// holds.
QString ScheduledText(const scheduler::TaskRecord& task, bool IsPostponedTime);

/// What can be said of a task's schedule: the sentence of ScheduledText, or for a row that it
/// cannot describe, the sentence with each value that cannot be named shown as stored (or left
/// out) and the error ScheduledText raises for the row, for the caller to report.
struct ScheduleDescription {
    QString text;
    std::exception_ptr fault;  ///< null when the sentence is whole
};
ScheduleDescription DescribeSchedule(const scheduler::TaskRecord& task, bool IsPostponedTime);
/// The same for the task on the current row of a recordset on Tasks.
QString ScheduledText(const dao::Recordset& rstWork, bool IsPostponedTime);

/// The sentence of a repeating task whose Line lists several values ("Every hour at 0, 15 and
/// 30 minute(s)"); ScheduledText chooses it when Line contains "|". Error 5 for another kind.
QString ShowResumeInList(const scheduler::TaskRecord& task);

/// The interface language's name of weekday `n` of a week that begins on `firstDayOfWeek`
/// (1 Sunday .. 7 Saturday); error 5 outside 1 to 7.
QString WeekdayName(qint32 n, int firstDayOfWeek);
/// The interface language's name of month `n`; error 5 outside 1 to 12.
QString MonthName(qint32 n);
/// A time of day in the user locale's time format without seconds ("9:30 AM", "09:30").
QString LocaleTimeText(int hours, int minutes);

}  // namespace mCheckTasks
