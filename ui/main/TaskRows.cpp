/*
 * Turns a stored task into a list row in two steps. TaskListEntryOf reads the record into an entry
 * with its kind, icon and texts; TaskListRow then lays that entry out as cells and adds the next
 * occurrence and, for repeating tasks, the period. Conversions that can fail run inside attempt()
 * of the shared OddRows, so one unreadable value leaves its own field at the default while the
 * rest of the row is still made.
 */
#include "ui/main/TaskRows.h"

#include "ui/main/ListTexts.h"

#include "ui/editor/ScheduleSummary.h"
#include "ui/editor/TaskRowMapping.h"

#include "scheduler/NextOccurrenceSource.h"
#include "scheduler/mCheckTasksNext.h"
#include "scheduler/mCheckTasksText.h"
#include "texts/InterfaceTexts.h"

#include <optional>

namespace mainwindow {

namespace {

namespace item = taskitem;

const QString kTasks = QStringLiteral("Tasks");
/// The caption of the Active cell: the check box says it all.
const QString kActiveCaption = QStringLiteral(" ");

// Builds a single row: build() moves row_ out, so a builder must not be used twice. It keeps
// references to the entry, the date texts and the odd rows, which must outlive it.
class TaskRowBuilder {
public:
    TaskRowBuilder(const editor::TaskListEntry& entry, ListDateTexts& dates, OddRows& odd)
        : e_(entry), task_(entry.row), dates_(dates), odd_(odd), once_(scheduler::IsOneTimeType(entry.type)) {
        row_.tag = entry.taskId;
        row_.previewText = entry.entryText;
        // Sized once here because cell() indexes without a check: 6 cells for a one-time task, 8
        // for a repeating one.
        row_.cells.resize(once_ ? item::kOnceCount : item::kRegularCount);
    }

    ListRow build(const ListFilter& filter) {
        cell(item::kIcon).icon = e_.icon;
        cell(item::kIcon).value = e_.icon;
        ListCell& kind = cell(item::kKind);
        kind.caption = e_.kindName;
        kind.value = task_.Type;
        kind.bold = true;
        setEvent();
        setReminder();
        ListCell& active = cell(item::kActive);
        active.caption = kActiveCaption;
        active.value = e_.active;
        active.hasCheckbox = true;
        active.checked = e_.active;
        setNextOccurrence();
        // A one-time row ends at index 5, so writing the start and end cells (6 and 7) would run
        // past its cells.
        if (!once_) setPeriod();
        // A row the filter rejects is still built in full and returned, only marked as not
        // visible.
        row_.visible = PassesFilter(row_.previewText, filter);
        return std::move(row_);
    }

private:
    ListCell& cell(int index) { return row_.cells[size_t(index)]; }

    // Gives nothing both for null, which is not noted here, and for a value that does not convert.
    // Callers then leave the cell's value as it was.
    std::optional<vb::VbDate> dateOf(const vb::Variant& value) {
        std::optional<vb::VbDate> date;
        if (!value.isNull()) odd_.attempt(e_.taskId, [&] { date = value.toDate(); });
        return date;
    }

    void setEvent() {
        ListCell& event = cell(item::kEvent);
        event.caption = e_.scheduleText;
        event.bold = true;
        // The one-time list sorts its events by time, the repeating list by the text.
        if (!once_) event.value = e_.scheduleText;
        else if (const std::optional<vb::VbDate> time = dateOf(task_.Time)) event.value = *time;
    }

    void setReminder() {
        ListCell& reminder = cell(item::kReminder);
        reminder.caption = e_.reminderText;
        reminder.value = e_.reminderText;
        bool specified = false;
        // The text set above stays the value unless a one-time task reminds at a specified time
        // that can be read. If this read fails, `specified` stays false.
        odd_.attempt(e_.taskId, [&] {
            specified = !task_.PlannedOptions.isNull() && task_.PlannedOptions.toInteger() == scheduler::poAtSpecifiedTime;
        });
        if (once_ && specified)
            if (const std::optional<vb::VbDate> time = dateOf(task_.SpecifiedTime)) reminder.value = *time;
    }

    void setNextOccurrence() { cell(item::kNextOccurrence) = NextOccurrenceCell(task_, e_.active, odd_); }

    void setPeriod() {
        const qint16 style = e_.type;
        ListCell& start = cell(item::kStartDate);
        if (task_.StartTime.isNull()) {
            odd_.noteNull(e_.taskId, kTasks, "StartTime");
        } else if (const std::optional<vb::VbDate> time = dateOf(task_.StartTime)) {
            // Set before the caption is tried, so a date that cannot be written as text still
            // leaves its value in the cell.
            start.value = *time;
            odd_.attempt(e_.taskId, [&] { start.caption = dates_.text(*time, style); });
        }
        ListCell& end = cell(item::kEndDate);
        // Unlike a null start, a null end is a normal state: the task has no end date, and nothing
        // is noted.
        if (task_.EndTime.isNull()) {
            end.caption = lggNoEndDate;
            end.value = lggNoEndDate;
        } else if (const std::optional<vb::VbDate> time = dateOf(task_.EndTime)) {
            end.value = *time;
            odd_.attempt(e_.taskId, [&] { end.caption = dates_.text(*time, style); });
        }
    }

    const editor::TaskListEntry& e_;
    const scheduler::TaskRecord& task_;
    ListDateTexts& dates_;
    OddRows& odd_;
    const bool once_;
    ListRow row_;
};

}  // namespace

// A field that the functions below come to read must be named here too, or a SELECT made from this
// list will not fetch it.
const QString kTaskRowColumns = QStringLiteral(
    "ID, BasedID, Type, Line, Minutes, Time, Day, Note, Done, Active, Created, BeforeType, BeforeValue, "
    "SpecifiedTime, PlannedOptions, AcionType, TaskActionIsRun, TaskObjectPath, EmailSubject, EmailMessage, "
    "SoundType, SoundPath, LastTime, Interval, StartTime, EndTime");

editor::TaskListEntry TaskListEntryOf(const scheduler::TaskRecord& task, ListDateTexts& dates, OddRows& odd) {
    editor::TaskListEntry entry;
    entry.row = task;
    entry.taskId = task.ID;
    // Stays -1 when Type is null or unreadable, and the kind's name is then looked up for -1.
    entry.type = -1;
    if (task.Type.isNull()) odd.noteNull(task.ID, kTasks, "Type");
    else odd.attempt(task.ID, [&] { entry.type = task.Type.toInteger(); });
    entry.kindName = editor::KindName(entry.type);
    if (task.AcionType.isNull()) odd.noteNull(task.ID, kTasks, "AcionType");
    else odd.attempt(task.ID, [&] { entry.icon = editor::ListIcon(task); });
    // A null Active counts as inactive and is not noted.
    odd.attempt(task.ID, [&] { entry.active = !task.Active.isNull() && task.Active.toBool(); });
    // A schedule the sentence cannot say whole still shows what can be said of it.
    const mCheckTasks::ScheduleDescription schedule = mCheckTasks::DescribeSchedule(task, false);
    entry.scheduleText = schedule.text;
    if (schedule.fault) odd.note(task.ID, schedule.fault);
    // Declared outside the attempt so that a null field reported by EntryTextOf is noted whether
    // or not the text was made.
    const char* nullField = nullptr;
    odd.attempt(task.ID, [&] { entry.entryText = EntryTextOf(task, &nullField); });
    if (nullField != nullptr) odd.noteNull(task.ID, kTasks, nullField);
    odd.attempt(task.ID, [&] { entry.reminderText = ReminderTextOf(task, dates); });
    return entry;
}

ListCell NextOccurrenceCell(const scheduler::TaskRecord& task, bool active, OddRows& odd) {
    ListCell next;
    vb::VbDate date;
    const bool found = odd.attempt(task.ID, [&] { next.caption = scheduler::nextOccurrenceSource().nextOccurrence(task, date); });
    if (!found) {
        next.caption = active ? lggPleaseCheckReminderSettings : lggReminderIsNotActive;
        // Replaces whatever the failed search may have left in `date`: an active task gets a
        // default date, an inactive one the shared kInactiveDate.
        date = active ? vb::VbDate() : mCheckTasks::kInactiveDate;
    }
    next.value = date;
    return next;
}

ListRow TaskListRow(const editor::TaskListEntry& entry, const ListFilter& filter, ListDateTexts& dates, OddRows& odd) {
    return TaskRowBuilder(entry, dates, odd).build(filter);
}

}  // namespace mainwindow
