#pragma once
// The rows of the one-time list (Type 5 and 6) and the repeating list (the other kinds): one
// per task, tagged with the task's ID. The texts of a row are the entry's (the fill makes them
// from the stored row, the task editor from its settings); the list adds the next occurrence
// and, in the repeating list, the start and end dates.

#include "ui/main/ListDateTexts.h"
#include "ui/main/ListRow.h"
#include "ui/main/OddRows.h"

#include "ui/editor/EditorHost.h"

namespace mainwindow {

/// Item indices of a task row.
namespace taskitem {
inline constexpr int kIcon = 0, kKind = 1, kEvent = 2, kReminder = 3, kActive = 4, kNextOccurrence = 5,
                     kStartDate = 6, kEndDate = 7;
inline constexpr int kOnceCount = 6, kRegularCount = 8;
}  // namespace taskitem

/// The columns of Tasks that a task row needs, for a SELECT (no e-mail settings).
extern const QString kTaskRowColumns;

/// The entry of a stored task, with the texts the fill computes: a value that is missing or
/// unreadable gives the empty text (the icon "Sound") and is noted in `odd`.
editor::TaskListEntry TaskListEntryOf(const scheduler::TaskRecord& task, ListDateTexts& dates, OddRows& odd);

/// The next occurrence of a task as its row shows it: the text and, as the cell's value, the
/// date. A search that fails gives "Please check the reminder settings" (or, for an inactive
/// task, "Reminder is inactive") and is noted in `odd`.
ListCell NextOccurrenceCell(const scheduler::TaskRecord& task, bool active, OddRows& odd);

/// The row of the entry's task in the list of entry.type, hidden when the list's filter does
/// not match its entry text. A next occurrence that cannot be worked out reads "Please check
/// the reminder settings" (or "Reminder is inactive") and is noted in `odd`.
ListRow TaskListRow(const editor::TaskListEntry& entry, const ListFilter& filter, ListDateTexts& dates, OddRows& odd);

}  // namespace mainwindow
