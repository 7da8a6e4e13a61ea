#pragma once
// Postponing a due reminder: in one transaction the reminder's TasksShow row becomes a
// postponed one-time task (Type 6) that reminds at the new time, at the next start of the
// program or at every start. The task keeps the chain of postponements: BasedID the task that
// began it, PreviousID the task whose reminder was postponed. The history row is not touched.

#include "ui/editor/EditorHost.h"

#include "runtime/dao/Database.h"
#include "runtime/dao/Workspace.h"
#include "runtime/vb/VbDate.h"
#include "scheduler/TaskRecord.h"

#include <optional>

namespace reminders {

/// Adds the postponed task and deletes the reminder `reminderId`, both or neither. `newTime`
/// the zero date: at the next start of the program, or at each start with `eachStartup`;
/// otherwise at `newTime` with its seconds dropped. `now` is the task's LastTime. Returns the
/// new task as stored; nothing, and nothing written, when the reminder is gone already
/// (acknowledged, postponed or deleted elsewhere). A failure rolls everything back and goes
/// to the caller.
std::optional<scheduler::TaskRecord> PostponeReminder(const dao::Workspace& workspace, const dao::Database& database,
                                                      qint32 reminderId, vb::VbDate newTime, bool eachStartup,
                                                      vb::VbDate now);

/// The one-time list's entry of a postponed task.
editor::TaskListEntry PostponedListEntry(const scheduler::TaskRecord& task);

}  // namespace reminders
