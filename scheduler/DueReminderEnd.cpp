/*
 * Ends a due reminder by deleting its TasksShow row, either as acknowledged or in exchange for a
 * postponed task. Acknowledging works in two steps, since passwords are collected as rows go and
 * forgotten later. Postponing copies the row into a new Tasks row inside one transaction and reads
 * the task back once that has ended. Recording a postponed reminder that came back wraps this
 * postponement in a transaction of its own and adds the occurrence to it.
 */
#include "scheduler/DueReminderEnd.h"

#include "scheduler/TaskRecordReader.h"
#include "scheduler/mCheckTasksFire.h"

#include "core/ErrTrap.h"
#include "runtime/dao/Recordset.h"
#include "runtime/dao/TransactionGuard.h"
#include "runtime/vb/Clock.h"
#include "storage/DueClaims.h"
#include "storage/TaskPasswords.h"

#include <QScopeGuard>
#include <array>
#include <utility>

namespace scheduler {

namespace {

using vb::Variant;

/// The fields a postponed task takes from its reminder unchanged, from AcionType to SoundPath.
constexpr std::array<const char*, 20> kCopiedFields = {
    "AcionType",       "TaskObjectIsFile", "TaskActionIsRun",      "TaskAskBeforeAction", "TaskObjectPath",
    "EmailAskBeforeAction", "EmailDefaultSettings", "EmailSMTPServer", "EmailPort",          "EmailSender",
    "EmailRecipient",  "EmailSubject",     "EmailMessage",         "EmailPriority",       "EmailFormat",
    "EmailAuthentication", "EmailUserName", "EmailPassword",       "SoundType",           "SoundPath"};

// A field must be given Null rather than an Empty variant, so Empty is turned into Null and other
// values pass through.
Variant orNull(const Variant& v) { return v.isEmpty() ? Variant::Null() : v; }

/// Closes the recordset when its scope ends, also when an error leaves the scope.
auto closing(dao::Recordset& rs) {
    // The guard holds a reference, so the caller keeps it in a named variable declared after the
    // recordset: it then closes the recordset before that is destroyed.
    return qScopeGuard([&rs] {
        try {
            rs.Close();
        } catch (...) {  // NOLINT(bugprone-empty-catch): closing never hides the first error
        }
    });
}

TaskRecord readTask(const dao::Database& database, qint32 taskId) {
    dao::Recordset rs = database.OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID = ?"), dao::dbOpenSnapshot,
                                               {Variant(taskId)});
    const auto closed = closing(rs);
    return TaskRecordReader(rs).read();
}

void fillPostponedTask(dao::Recordset& task, const dao::Recordset& due, vb::VbDate newTime, bool eachStartup,
                       vb::VbDate now) {
    // The first postponement has no BasedID to hand on, so the task itself becomes the base:
    // TaskID 12 with a Null BasedID gives BasedID 12 and PreviousID 12. A row with TaskID 15 and
    // BasedID 12 gives BasedID 12 and PreviousID 15.
    const Variant taskId = due.Value("TaskID");
    const Variant basedId = due.Value("BasedID");
    task["BasedID"] = orNull(basedId.isNull() ? taskId : basedId);
    task["PreviousID"] = orNull(taskId);
    task["Type"] = Variant(qint16(ttPostponed));
    // Time stays the moment of the event itself; when to remind again is held by PlannedOptions
    // and SpecifiedTime.
    task["Time"] = orNull(due.Value("EventTime"));
    // A given time wins over eachStartup, which counts only when newTime is the zero date.
    // 10:15:40 is stored as 10:15:00.
    if (!newTime.isZero()) {
        task["PlannedOptions"] = Variant(qint16(poAtSpecifiedTime));
        task["SpecifiedTime"] = Variant(newTime.toMinute());
    } else {
        task["PlannedOptions"] = Variant(qint16(eachStartup ? poEachStart : poNextStart));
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

Variant DueRowPassword(const dao::Database& database, qint32 dueRowId) {
    dao::Recordset rs = database.OpenRecordset(QStringLiteral("SELECT EmailPassword FROM TasksShow WHERE ID = ?"),
                                               dao::dbOpenSnapshot, {Variant(dueRowId)});
    const auto closed = closing(rs);
    // Null stands both for a missing row and for a row without a password, so callers need no
    // separate test.
    return rs.Eof() ? Variant::Null() : rs.Value(u"EmailPassword");
}

void Acknowledgements::add(qint32 dueRowId) {
    // The password is read before the delete, since afterwards the row can no longer tell it.
    const Variant password = DueRowPassword(database_, dueRowId);
    database_.Execute(QStringLiteral("DELETE FROM TasksShow WHERE ID = ?"), {Variant(dueRowId)});
    storage::DueClaimKeeper::CarriedOut(database_, dueRowId, vb::clock().utcNow());
    if (!password.isNull()) passwords_.append(password);
}

void Acknowledgements::forgetPasswords() {
    // The last row that named the task's secret is gone: so is the secret.
    for (const Variant& password : std::exchange(passwords_, {})) storage::forgetUnreferencedPassword(database_, password);
}

void AcknowledgeDueRow(const dao::Database& database, qint32 dueRowId) {
    Acknowledgements acknowledged(database);
    acknowledged.add(dueRowId);
    acknowledged.forgetPasswords();
}

std::optional<TaskRecord> PostponeReminder(const dao::Workspace& workspace, const dao::Database& database,
                                           qint32 reminderId, vb::VbDate newTime, bool eachStartup, vb::VbDate now) {
    return ErrTrap::passOn("mPopup.PostponeReminder(pIDTask,pNewTime,pNextStartup)",
                           ErrTrap::args(reminderId, newTime, eachStartup),
                           [&]() -> std::optional<TaskRecord> {
        qint32 taskId = 0;
        {
            // Declared before the recordsets, so that both are closed before the guard is
            // destroyed. Leaving this block without reaching commit, by the early return or an
            // error, keeps none of the changes.
            dao::TransactionGuard transaction(workspace);
            // Opened only to add a row through it, not to read existing tasks.
            dao::Recordset task = database.OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID = 0"));
            const auto taskClosed = closing(task);
            dao::Recordset due =
                database.OpenRecordset(QStringLiteral("SELECT * FROM TasksShow WHERE ID = ?"), {Variant(reminderId)});
            const auto dueClosed = closing(due);
            if (due.Eof()) return std::nullopt;
            task.AddNew();
            taskId = task.Value("ID").toLong();  // given when the row is started
            // The due row must still be there while its fields are copied, so its deletion comes
            // after this call.
            fillPostponedTask(task, due, newTime, eachStartup, now);
            due.Delete();
            task.Update();
            transaction.commit();
        }
        // Read back after the commit, so the caller gets the values the database holds rather than
        // those assigned above.
        return readTask(database, taskId);
    });
}

std::optional<PostponedCameBack> RecordPostponedCameBack(const dao::Workspace& workspace,
                                                         const dao::Database& database, qint32 reminderId,
                                                         vb::VbDate laterTo, vb::VbDate now) {
    return ErrTrap::passOn("DueReminderEnd.RecordPostponedCameBack(pIDTask,pNewTime)",
                           ErrTrap::args(reminderId, laterTo), [&]() -> std::optional<PostponedCameBack> {
        // PostponeReminder opens and commits its own transaction inside this one; its work lasts
        // only if the commit at the end here is reached too, so a failure while adding the
        // occurrence also undoes the postponement.
        dao::TransactionGuard transaction(workspace);
        std::optional<TaskRecord> task = PostponeReminder(workspace, database, reminderId, laterTo, false, now);
        if (!task) return std::nullopt;
        // It came back in the minute it was put off to, as the postponed task's check finds it
        // due then: its event time is the reminder's, its planned time that minute.
        const vb::VbDate minute = laterTo.toMinute();
        mCheckTasks::RecordingTarget target{database, nullptr, true, nullptr, {}};
        mCheckTasks::AddShow(target, *task, task->Time.toDate(), minute, minute, false, false);
        // Stays 0 when no due row is found for the new task.
        qint32 dueRowId = 0;
        {
            // A task of its own, due once: its one reminder.
            dao::Recordset due = database.OpenRecordset(QStringLiteral("SELECT ID FROM TasksShow WHERE TaskID = ?"),
                                                        dao::dbOpenSnapshot, {Variant(task->ID)});
            const auto dueClosed = closing(due);
            if (!due.Eof()) dueRowId = due.Value(u"ID").toLong();
        }
        transaction.commit();
        // The task is moved out only here, after its last use in the query above.
        return PostponedCameBack{std::move(*task), dueRowId};
    });
}

}  // namespace scheduler
