#pragma once
// A postponed reminder as the one-time list shows it; the postponement itself is the database's
// (scheduler/DueReminderEnd.h).

#include "ui/editor/EditorHost.h"

#include "scheduler/TaskRecord.h"

namespace reminders {

/// The one-time list's entry of a postponed task.
editor::TaskListEntry PostponedListEntry(const scheduler::TaskRecord& task);

}  // namespace reminders
