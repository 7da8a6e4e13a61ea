// Recording one occurrence: the task row marked fired, a due-reminder row and a history row
// copied from the task by the database itself (prepared statements, kept by the connection),
// and the main window's lists told.

#include "scheduler/mCheckTasksFire.h"

#include "scheduler/NextOccurrenceSource.h"
#include "scheduler/OwedRecording.h"

#include "core/ErrTrap.h"
#include "runtime/dao/Recordset.h"
#include "runtime/vb/Clock.h"
#include "storage/DatabaseAvailability.h"
#include "storage/DueClaims.h"
#include "storage/StorageState.h"

#include <algorithm>

namespace mCheckTasks {

using scheduler::TaskList;
using scheduler::TaskRecord;
using vb::Variant;
using vb::VbDate;

namespace {

// The fields a due-reminder and a history row take from the task, as stored, in table order
// of the recording; between Note and PlannedOptions come the occurrence's own four, and only
// the due reminder takes the password field (see copySql). Booleans that a row must hold are
// False for Null.
const char* const kCopiedBefore[] = {"BasedID", "PreviousID", "Type", "Line", "Minutes", "Time", "Day", "Note"};
const char* const kCopiedAfter[] = {
    "PlannedOptions", "BeforeType", "BeforeValue", "SpecifiedTime", "AcionType", "TaskObjectIsFile",
    "TaskActionIsRun", "TaskAskBeforeAction", "TaskObjectPath", "EmailAskBeforeAction", "EmailDefaultSettings",
    "EmailSMTPServer", "EmailPort", "EmailSender", "EmailRecipient", "EmailSubject", "EmailMessage",
    "EmailPriority", "EmailFormat", "EmailAuthentication", "EmailUserName", "EmailPassword", "SoundType",
    "SoundPath", "Interval", "StartTime", "EndTime"};
const char* const kBooleans[] = {"TaskObjectIsFile", "TaskActionIsRun", "TaskAskBeforeAction", "EmailAskBeforeAction",
                                 "EmailDefaultSettings", "EmailAuthentication"};

bool isBoolean(const char* field) {
    for (const char* b : kBooleans)
        if (qstrcmp(b, field) == 0) return true;
    return false;
}

/// INSERT INTO <table> (...) SELECT ... FROM Tasks WHERE ID = ?, its parameters: EventTime,
/// ExecutedTime, PlannedTime, Missed, the task's ID. The password field is copied from the task's
/// row where `withPassword`, else left Null: it is read in the database, so a task read without
/// it (the catch-up and the pass keep only the schedule's columns) still hands it on.
QString copySql(const char* table, bool withPassword) {
    QStringList into{QStringLiteral("TaskID")};
    QStringList from{QStringLiteral("ID")};
    for (const char* field : kCopiedBefore) {
        into << QString::fromLatin1(field);
        from << QString::fromLatin1(field);
    }
    into << QStringLiteral("EventTime") << QStringLiteral("ExecutedTime") << QStringLiteral("PlannedTime")
         << QStringLiteral("Missed");
    from << QStringLiteral("?") << QStringLiteral("?") << QStringLiteral("?") << QStringLiteral("?");
    for (const char* field : kCopiedAfter) {
        const QString name = QString::fromLatin1(field);
        into << name;
        if (name == QLatin1String("EmailPassword"))
            from << (withPassword ? name : QStringLiteral("NULL"));
        else if (isBoolean(field))
            from << QStringLiteral("coalesce(%1, 0)").arg(name);
        else
            from << name;
    }
    return QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM Tasks WHERE ID = ?")
        .arg(QLatin1String(table), into.join(QStringLiteral(", ")), from.join(QStringLiteral(", ")));
}

const QString& showCopySql() {
    static const QString sql = copySql("TasksShow", true);
    return sql;
}

const QString& logCopySql() {
    static const QString sql = copySql("TasksLog", false);
    return sql;
}

const QString kMarkFiredSql =
    QStringLiteral("UPDATE Tasks SET LastTime = ?, Done = CASE WHEN ? THEN 1 ELSE Done END WHERE ID = ?");

const ErrTrap::ReportValue& targetValue() {
    static const ErrTrap::ReportValue value = ErrTrap::ReportValue::object(QStringLiteral("RecordingTarget"));
    return value;
}

bool isOneTime(const Variant& type) { return !type.isNull() && scheduler::IsOneTimeType(type.toInteger()); }
bool isRepeating(const Variant& type) { return !type.isNull() && scheduler::IsRepeatingType(type.toInteger()); }
bool remindsAtEachStart(const Variant& plannedOptions) {
    return !plannedOptions.isNull() && plannedOptions.toInteger() == scheduler::poEachStart;
}

/// Copies the task into `table` with the occurrence's values; the new row as the lists show
/// it, its password field as `password` says it was written.
scheduler::OccurrenceRow appendOccurrence(const dao::Database& database, const QString& sql, const TaskRecord& task,
                                          VbDate eventTime, VbDate executedTime, VbDate plannedTime, bool missed,
                                          const Variant& password) {
    const Variant planned = plannedTime.isZero() ? Variant::Null() : Variant(plannedTime);
    if (database.Execute(sql, {Variant(eventTime), Variant(executedTime), planned, Variant(missed),
                               Variant(task.ID)}) == 0)
        vb::Raise(vb::err::kInvalidProcedureCall, QStringLiteral("task %1 is no longer there").arg(task.ID));
    scheduler::OccurrenceRow row;
    row.key = scheduler::OccurrenceKey::row(qint32(database.LastInsertedID()));
    row.task = task;
    row.task.EmailPassword = task.EmailPassword.isNull() ? Variant::Null() : password;
    row.EventTime = eventTime;
    row.ExecutedTime = executedTime;
    row.PlannedTime = planned;
    row.Missed = missed;
    return row;
}

/// Marks the task's row as fired: LastTime now, and Done for a one-time task that does not
/// remind at each start (a Null PlannedOptions counts as reminding at the event). A recording
/// that runs on past the minute it records (a long catch-up at start) stamps that minute's last
/// second: the minute after it is still to be checked, and a stamp in it would vouch for that
/// minute (scheduler/RecordedOccurrences.h).
void markFired(const RecordingTarget& target, TaskRecord& task, VbDate executedMinute) {
    const bool done = isOneTime(task.Type) && !remindsAtEachStart(task.PlannedOptions);
    const VbDate now = std::min(vb::Now(), VbDate::fromSerialSeconds(executedMinute.toMinute().serialSeconds() + 59));
    if (target.owed == nullptr) target.database.Execute(kMarkFiredSql, {Variant(now), Variant(done), Variant(task.ID)});
    task.LastTime = Variant(now);
    if (done) task.Done = Variant(true);
}

/// The occurrence kept as an owed fact; the lists' rows name the fact.
scheduler::OccurrenceRow keepOwed(const RecordingTarget& target, const TaskRecord& task, VbDate eventTime,
                                  VbDate executedTime, VbDate plannedTime, bool missed) {
    storage::OwedFact fact;
    fact.identity = target.owedTo.key;
    fact.taskId = task.ID;
    fact.eventTime = eventTime;
    fact.executedTime = executedTime;
    fact.plannedTime = plannedTime;
    fact.missed = missed;
    fact.path = target.owedTo.path;
    fact.file = target.owedTo.file;
    fact.id = target.owed->add(fact);
    scheduler::OccurrenceRow row;
    row.key = scheduler::OccurrenceKey::owed(scheduler::OwedFactId(*target.owed, fact));
    row.task = task;
    row.EventTime = eventTime;
    row.ExecutedTime = executedTime;
    row.PlannedTime = plannedTime.isZero() ? Variant::Null() : Variant(plannedTime);
    row.Missed = missed;
    return row;
}

/// The repeating list's next occurrence of the task, worked out for every repeating task that
/// fires (the list holds a row of each task; one it does not show takes nothing).
void refreshNextOccurrence(scheduler::TaskLists& lists, const TaskRecord& task) {
    VbDate nextDate;
    const QString text = scheduler::nextOccurrenceSource().nextOccurrence(task, nextDate);
    lists.setNextOccurrence(task.ID, text, nextDate);
    lists.Populate(TaskList::Regular);
}

}  // namespace

RecordingTarget RecordingTargetFor(const dao::Database& database, scheduler::TaskLists* lists,
                                   bool checkSingleReminders) {
    RecordingTarget target{database, lists, checkSingleReminders, nullptr, {}};
    if (storage::availability().state() == storage::Availability::NotWritable) {
        target.owed = &storage::owedFacts();
        target.owedTo = {storage::ConnectedOwedFactsKey(), gDatabasePath, storage::OwedFactsFileOf(database)};
    }
    return target;
}

bool EachStartupAlreadyShow(const dao::Database& database, qint32 pID) {
    return ErrTrap::passOn("mCheckTasks.EachStartupAlreadyShow(pID)", ErrTrap::args(int(pID)), [&] {
        dao::Recordset rs = database.OpenRecordset(QStringLiteral("SELECT TaskID FROM TasksShow WHERE TaskID = ?"),
                                                   dao::dbOpenSnapshot, {Variant(pID)});
        const bool waiting = rs.RecordCount() > 0;
        rs.Close();
        return waiting;
    });
}

void AddShow(RecordingTarget& target, TaskRecord& task, VbDate pEventTime, VbDate pExecutedTime,
             VbDate pPlannedTime, bool missed, bool pRunShow) {
    ErrTrap::passOn("mCheckTasks.AddShow(rstWork,rstShow,pEventTime,pExecutedTime,pPlannedTime,missed,pRunShow)",
                    ErrTrap::args(targetValue(), targetValue(), pEventTime, pExecutedTime, pPlannedTime, missed,
                                  pRunShow), [&] {
        markFired(target, task, pExecutedTime);
        if (missed && !target.checkSingleReminders) return;
        if (!missed && isRepeating(task.Type) && target.lists != nullptr) refreshNextOccurrence(*target.lists, task);
        const bool show = pRunShow && target.lists != nullptr;
        if (target.owed != nullptr) {
            // One fact stands for both rows until the file can be written.
            const scheduler::OccurrenceRow row = keepOwed(target, task, pEventTime, pExecutedTime, pPlannedTime, missed);
            if (show) {
                target.lists->RunShowAndLog(row, false);
                target.lists->Populate(TaskList::Show);
                target.lists->RunShowAndLog(row, true);
                target.lists->Populate(TaskList::Log);
            }
            return;
        }
        const bool reminderWaiting =
            remindsAtEachStart(task.PlannedOptions) && EachStartupAlreadyShow(target.database, task.ID);
        if (!reminderWaiting) {
            // The due reminder names the secret its task names (a row not moved into the
            // secret store yet holds the password, and its due reminder moves with it); the
            // history holds no password.
            const scheduler::OccurrenceRow row =
                appendOccurrence(target.database, showCopySql(), task, pEventTime, pExecutedTime, pPlannedTime, missed,
                                 task.EmailPassword);
            // Held by this copy in the same transaction: should it end right after the commit,
            // another copy takes the row over as that of a copy that is gone.
            storage::HoldRecorded(target.database, qint32(row.key.id), vb::clock().utcNow());
            if (show) {
                target.lists->RunShowAndLog(row, false);
                target.lists->Populate(TaskList::Show);
            }
        }
        const scheduler::OccurrenceRow row = appendOccurrence(target.database, logCopySql(), task, pEventTime,
                                                              pExecutedTime, pPlannedTime, missed, Variant::Null());
        if (show) {
            target.lists->RunShowAndLog(row, true);
            target.lists->Populate(TaskList::Log);
        }
    });
}

void AddMissedToHistory(RecordingTarget& target, TaskRecord& task, VbDate pEventTime, VbDate pExecutedTime,
                        VbDate pPlannedTime) {
    ErrTrap::passOn("mCheckTasks.AddMissedToHistory(pEventTime,pExecutedTime,pPlannedTime)",
                    ErrTrap::args(pEventTime, pExecutedTime, pPlannedTime), [&] {
        if (target.owed != nullptr) vb::Raise(vb::err::kInvalidProcedureCall, QStringLiteral("rows only"));
        markFired(target, task, pExecutedTime);
        if (!target.checkSingleReminders) return;
        appendOccurrence(target.database, logCopySql(), task, pEventTime, pExecutedTime, pPlannedTime, true,
                         Variant::Null());
    });
}

}  // namespace mCheckTasks
