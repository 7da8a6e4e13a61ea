#include "ui/reminders/Postponement.h"

#include "ui/editor/ClosingRecordset.h"
#include "ui/editor/TaskRowMapping.h"

#include "core/ErrTrap.h"
#include "core/PreferenceState.h"
#include "runtime/dao/Recordset.h"
#include "runtime/dao/TransactionGuard.h"
#include "scheduler/TaskRecordReader.h"
#include "scheduler/mCheckTasksText.h"
#include "texts/InterfaceTexts.h"

#include <array>

namespace reminders {

namespace {

using vb::Variant;

/// The fields a postponed task takes from its reminder unchanged, from AcionType to SoundPath.
constexpr std::array<const char*, 20> kCopiedFields = {
    "AcionType",       "TaskObjectIsFile", "TaskActionIsRun",      "TaskAskBeforeAction", "TaskObjectPath",
    "EmailAskBeforeAction", "EmailDefaultSettings", "EmailSMTPServer", "EmailPort",          "EmailSender",
    "EmailRecipient",  "EmailSubject",     "EmailMessage",         "EmailPriority",       "EmailFormat",
    "EmailAuthentication", "EmailUserName", "EmailPassword",       "SoundType",           "SoundPath"};

Variant orNull(const Variant& v) { return v.isEmpty() ? Variant::Null() : v; }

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
    const qint16 sound = task.SoundType.isNull() ? qint16(0) : task.SoundType.toInteger();
    if (sound == 1) return gDefaultSound;
    if (sound == 2) return text(task.SoundPath);
    return {};
}

scheduler::TaskRecord readTask(const dao::Database& database, qint32 taskId) {
    editor::ClosingRecordset rs(database.OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID = ?"),
                                                       dao::dbOpenSnapshot, {Variant(taskId)}));
    return scheduler::TaskRecordReader(rs.get()).read();
}

void fillPostponedTask(dao::Recordset& task, const dao::Recordset& due, vb::VbDate newTime, bool eachStartup,
                       vb::VbDate now) {
    const Variant taskId = due.Value("TaskID");
    const Variant basedId = due.Value("BasedID");
    task["BasedID"] = orNull(basedId.isNull() ? taskId : basedId);
    task["PreviousID"] = orNull(taskId);
    task["Type"] = Variant(qint16(scheduler::ttPostponed));
    task["Time"] = orNull(due.Value("EventTime"));
    if (!newTime.isZero()) {
        task["PlannedOptions"] = Variant(qint16(scheduler::poAtSpecifiedTime));
        task["SpecifiedTime"] = Variant(newTime.toMinute());
    } else {
        task["PlannedOptions"] = Variant(qint16(eachStartup ? scheduler::poEachStart : scheduler::poNextStart));
    }
    task["Note"] = orNull(due.Value("Note"));
    for (const char* field : kCopiedFields) task[field] = orNull(due.Value(field));
    task["LastTime"] = Variant(now);
    task["Active"] = Variant(true);
    task["Done"] = Variant(false);
    task["Interval"] = Variant(qint16(1));
    task["StartTime"] = Variant::Null();
    task["EndTime"] = Variant::Null();
}

}  // namespace

std::optional<scheduler::TaskRecord> PostponeReminder(const dao::Workspace& workspace, const dao::Database& database,
                                                      qint32 reminderId, vb::VbDate newTime, bool eachStartup,
                                                      vb::VbDate now) {
    return ErrTrap::passOn("mPopup.PostponeReminder(pIDTask,pNewTime,pNextStartup)",
                           ErrTrap::args(reminderId, newTime, eachStartup),
                           [&]() -> std::optional<scheduler::TaskRecord> {
        qint32 taskId = 0;
        {
            dao::TransactionGuard transaction(workspace);
            editor::ClosingRecordset task(database.OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID = 0")));
            editor::ClosingRecordset due(database.OpenRecordset(QStringLiteral("SELECT * FROM TasksShow WHERE ID = ?"),
                                                                {Variant(reminderId)}));
            if (due.get().Eof()) return std::nullopt;
            task.get().AddNew();
            taskId = task.get().Value("ID").toLong();  // given when the row is started
            fillPostponedTask(task.get(), due.get(), newTime, eachStartup, now);
            due.get().Delete();
            task.get().Update();
            transaction.commit();
        }
        return readTask(database, taskId);
    });
}

editor::TaskListEntry PostponedListEntry(const scheduler::TaskRecord& task) {
    editor::TaskListEntry entry;
    entry.row = task;
    entry.taskId = task.ID;
    entry.icon = editor::ListIcon(task);
    entry.kindName = lggPostponed;
    entry.scheduleText = mCheckTasks::ScheduledText(task, false);
    entry.entryText = entryTextOf(task);
    entry.type = scheduler::ttPostponed;
    entry.active = true;
    entry.reminderText = mCheckTasks::ScheduledText(task, true);
    return entry;
}

}  // namespace reminders
