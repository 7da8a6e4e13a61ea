#pragma once
// The editor's schedule summary: the event time and the reminder time in words, and the next
// reminder times, built from the settings as the controls show them (never from the stored
// row). The reminder times come from the scheduler's next-occurrence searches.

#include "ui/editor/EditorSettings.h"

#include "runtime/vb/VbDate.h"

#include <QString>

namespace editor {

/// Lines of the summary are separated by CR LF.
inline const QString kCrLf = QStringLiteral("\r\n");

/// The name of weekday `k` of a week that begins on `firstDayOfWeek` (1 Sunday .. 7 Saturday),
/// in the interface language, as the summary's sentences use it.
QString WeekdayName(int k, int firstDayOfWeek);
/// The name of month 1..12 in the interface language.
QString MonthName(int month);
/// A time of day in the regional settings' time format without seconds ("2:07 PM", "14:07").
QString ShortTime(int hour, int minute);

/// The interface text naming kind `type` ("Hourly" .. "Postponed"); empty for another value.
QString KindName(int type);

/// The unit word beside a kind's interval list: the singular text for 1, else the plural one.
QString IntervalUnitText(int kind, int interval);

/// True when the settings name at least one event: a ticked box of the repeating kind's list
/// (the Nth weekday and the one-time kinds always name one).
bool HasScheduleItems(const ScheduleSettings& s);

/// The event line: "Every 2 hours at 0, 15 and 30 minute(s)"; empty without items.
QString EventLine(const ScheduleSettings& s);
/// When a task reminds, by its PlannedOptions: "At exact event time", "15 minutes before the
/// event" (the lead and its unit), `specifiedTimeText` for a specified time, or the start-up
/// texts; empty for another option. The task lists show it for stored tasks too.
QString ReminderText(int plannedOption, int beforeValue, int beforeType, const QString& specifiedTimeText);
/// The reminder line of the chosen reminder option ("15 minutes before the event"); empty when
/// no option is chosen.
QString ReminderLine(const ScheduleSettings& s);
/// The preview lines: up to five next reminder times (or the one-time task's single line), the
/// inactive text, or the text asking to check the settings.
QString PreviewText(const ScheduleSettings& s);
/// `pLine`, CR LF and the date-time text of `pNewResult`; the text alone when `pLine` is empty.
QString NextPointLine(const QString& pLine, vb::VbDate pNewResult);

/// The event and reminder blocks of the summary; empty without items.
QString SummaryHead(const ScheduleSettings& s);
/// The preview block that follows the head: an empty line, its heading and the preview lines.
QString PreviewBlock(const ScheduleSettings& s);
/// The whole summary: the head and the preview block; empty without items.
QString SummaryText(const ScheduleSettings& s);

}  // namespace editor
