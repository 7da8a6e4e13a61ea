/*
 * Builds the one-time list's entry from a task record. RemindLaterAt() passes in the record that
 * PostponeReminder() returned and adds the entry to the list before repopulating it.
 */
#include "ui/reminders/Postponement.h"

#include "ui/editor/TaskRowMapping.h"

#include "core/ErrTrap.h"
#include "core/PreferenceState.h"
#include "scheduler/mCheckTasksText.h"
#include "texts/InterfaceTexts.h"

#include <array>

namespace reminders {

namespace {

using vb::Variant;

// Null and empty fields both become an empty string, so callers need only test isEmpty().
QString text(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : v.toString(); }

/// The list text of a postponed task, by its action.
QString entryTextOf(const scheduler::TaskRecord& task) {
    const qint16 action = task.AcionType.isNull() ? qint16(0) : task.AcionType.toInteger();
    if (action == 1) return text(task.Note);
    if (action == 2) return text(task.TaskObjectPath);
    if (action == 3) {
        const QString subject = text(task.EmailSubject);
        return subject.isEmpty() ? text(task.EmailMessage) : subject + QStringLiteral("\r\n") + text(task.EmailMessage);
    }
    // Reached for action 0, which a null field also counts as, and for values other than 1 to 3:
    // the sound then stands for the task. With neither sound type 1 nor 2 the text is empty.
    const qint16 sound = task.SoundType.isNull() ? qint16(0) : task.SoundType.toInteger();
    if (sound == 1) return gDefaultSound;
    if (sound == 2) return text(task.SoundPath);
    return {};
}

}  // namespace

editor::TaskListEntry PostponedListEntry(const scheduler::TaskRecord& task) {
    editor::TaskListEntry entry;
    entry.row = task;
    entry.taskId = task.ID;
    entry.icon = editor::ListIcon(task);
    entry.kindName = lggPostponed;
    entry.scheduleText = mCheckTasks::ScheduledText(task, false);
    entry.entryText = entryTextOf(task);
    // Type, kind name and active flag are fixed here, whatever the record holds.
    entry.type = scheduler::ttPostponed;
    entry.active = true;
    entry.reminderText = mCheckTasks::ScheduledText(task, true);
    return entry;
}

}  // namespace reminders
