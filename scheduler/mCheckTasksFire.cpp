#include "scheduler/mCheckTasksFire.h"
#include "scheduler/mCheckTasksNext.h"

#include "scheduler/DeferredReports.h"
#include "scheduler/DeferredTaskLists.h"
#include "scheduler/LeftOutTaskReporter.h"
#include "scheduler/NextOccurrenceSource.h"
#include "scheduler/TaskIsolation.h"
#include "scheduler/TaskRecordReader.h"
#include "scheduler/mCheckTasksDue.h"

#include "core/ErrTrap.h"
#include "core/ProgramState.h"
#include "runtime/dao/TransactionGuard.h"
#include "runtime/registry/Registry.h"
#include "storage/StorageState.h"
#include "storage/TaskPasswords.h"
#include "runtime/vb/Clock.h"
#include "runtime/vb/VbError.h"

#include <QSet>
#include <optional>

namespace mCheckTasks {

using scheduler::TaskList;
using scheduler::TaskRecord;
using vb::VbDate;
using vb::Variant;

namespace {

// The pass reads only what the due tests need of every active task, and the whole row of a
// task only when it has something to record.
const QString kActiveSchedulesSql = QStringLiteral(
    "SELECT ID, Type, Line, Minutes, Time, Day, PlannedOptions, BeforeType, BeforeValue, "
    "SpecifiedTime, Interval, StartTime, EndTime, LastTime FROM Tasks WHERE ") + scheduler::kActiveTasksCondition;
const QString kTaskRowSql = QStringLiteral("SELECT * FROM Tasks WHERE ID = ?");
const QString kShowAppendSql = QStringLiteral("SELECT * FROM TasksShow WHERE ID = 0");
const QString kLogAppendSql = QStringLiteral("SELECT * FROM TasksLog WHERE ID = 0");

/// Tasks whose malformed rows were reported and have not been tested cleanly since.
QSet<qint32>& reportedMalformedTasks() {
    static QSet<qint32> ids;
    return ids;
}

const ErrTrap::ReportValue& recordsetValue() {
    static const ErrTrap::ReportValue value = ErrTrap::ReportValue::object(QStringLiteral("Recordset2"));
    return value;
}

bool isOneTime(const Variant& type) { return !type.isNull() && scheduler::IsOneTimeType(type.toInteger()); }

bool isRepeating(const Variant& type) { return !type.isNull() && scheduler::IsRepeatingType(type.toInteger()); }

bool remindsAtEachStart(const Variant& plannedOptions) {
    return !plannedOptions.isNull() && plannedOptions.toInteger() == scheduler::poEachStart;
}

/// Writes the fields that a due-reminder row and a history row take from the task and the
/// occurrence, in table order of the recording. The task's password is never copied: the row
/// gets `password` (a reference to the task's secret, or Null).
void writeOccurrenceFields(dao::Recordset& rs, const TaskRecord& t, VbDate eventTime,
                           VbDate executedTime, VbDate plannedTime, bool missed, const Variant& password) {
    rs[u"TaskID"] = Variant(t.ID);
    rs[u"BasedID"] = t.BasedID;
    rs[u"PreviousID"] = t.PreviousID;
    rs[u"Type"] = t.Type;
    rs[u"Line"] = t.Line;
    rs[u"Minutes"] = t.Minutes;
    rs[u"Time"] = t.Time;
    rs[u"Day"] = t.Day;
    rs[u"Note"] = t.Note;
    rs[u"EventTime"] = Variant(eventTime);
    rs[u"ExecutedTime"] = Variant(executedTime);
    if (!plannedTime.isZero()) rs[u"PlannedTime"] = Variant(plannedTime);
    rs[u"Missed"] = Variant(missed);
    rs[u"PlannedOptions"] = t.PlannedOptions;
    rs[u"BeforeType"] = t.BeforeType;
    rs[u"BeforeValue"] = t.BeforeValue;
    rs[u"SpecifiedTime"] = t.SpecifiedTime;
    rs[u"AcionType"] = t.AcionType;
    rs[u"TaskObjectIsFile"] = t.TaskObjectIsFile;
    rs[u"TaskActionIsRun"] = t.TaskActionIsRun;
    rs[u"TaskAskBeforeAction"] = t.TaskAskBeforeAction;
    rs[u"TaskObjectPath"] = t.TaskObjectPath;
    rs[u"EmailAskBeforeAction"] = t.EmailAskBeforeAction;
    rs[u"EmailDefaultSettings"] = t.EmailDefaultSettings;
    rs[u"EmailSMTPServer"] = t.EmailSMTPServer;
    rs[u"EmailPort"] = t.EmailPort;
    rs[u"EmailSender"] = t.EmailSender;
    rs[u"EmailRecipient"] = t.EmailRecipient;
    rs[u"EmailSubject"] = t.EmailSubject;
    rs[u"EmailMessage"] = t.EmailMessage;
    rs[u"EmailPriority"] = t.EmailPriority;
    rs[u"EmailFormat"] = t.EmailFormat;
    rs[u"EmailAuthentication"] = t.EmailAuthentication;
    rs[u"EmailUserName"] = t.EmailUserName;
    rs[u"EmailPassword"] = password;
    rs[u"SoundType"] = t.SoundType;
    rs[u"SoundPath"] = t.SoundPath;
    rs[u"Interval"] = t.Interval;
    rs[u"StartTime"] = t.StartTime;
    rs[u"EndTime"] = t.EndTime;
}

/// Gives up a row still pending in `rs` when the scope is left by an error.
class PendingRowGuard {
public:
    explicit PendingRowGuard(dao::Recordset& rs) : rs_(rs) {}
    ~PendingRowGuard() {
        if (!rs_.isNothing() && rs_.EditMode() != dao::dbEditNone) {
            try {
                rs_.CancelUpdate();
            } catch (...) {  // NOLINT(bugprone-empty-catch): already leaving by an error
            }
        }
    }
    PendingRowGuard(const PendingRowGuard&) = delete;
    PendingRowGuard& operator=(const PendingRowGuard&) = delete;

private:
    dao::Recordset& rs_;
};

/// Adds one occurrence row to `rs` and returns it as the lists show it.
scheduler::OccurrenceRow appendOccurrence(dao::Recordset& rs, const TaskRecord& task, VbDate eventTime,
                                          VbDate executedTime, VbDate plannedTime, bool missed,
                                          const Variant& password) {
    PendingRowGuard guard(rs);
    rs.AddNew();
    writeOccurrenceFields(rs, task, eventTime, executedTime, plannedTime, missed, password);
    scheduler::OccurrenceRow row;
    row.ID = rs.Value(u"ID").toLong();
    rs.Update();
    row.task = task;
    row.task.EmailPassword = password;
    row.EventTime = eventTime;
    row.ExecutedTime = executedTime;
    row.PlannedTime = plannedTime.isZero() ? Variant::Null() : Variant(plannedTime);
    row.Missed = missed;
    return row;
}

/// Marks the task's row as fired: LastTime now, and Done for a one-time task that does not
/// remind at each start (a Null PlannedOptions counts as reminding at the event).
void markFired(dao::Recordset& rstWork, TaskRecord& task) {
    PendingRowGuard guard(rstWork);
    rstWork.Edit();
    if (isOneTime(task.Type) && !remindsAtEachStart(task.PlannedOptions)) {
        rstWork[u"Done"] = Variant(true);
        task.Done = Variant(true);
    }
    const VbDate now = vb::Now();
    rstWork[u"LastTime"] = Variant(now);
    task.LastTime = Variant(now);
    rstWork.Update();
}

void refreshNextOccurrence(RecordingTarget& target, const TaskRecord& task) {
    scheduler::TaskLists& lists = *target.lists;
    if (lists.hasRegularRow(task.ID)) {
        VbDate nextDate;
        const QString text = scheduler::nextOccurrenceSource().nextOccurrence(task, nextDate);
        lists.setNextOccurrence(task.ID, text, nextDate);
    }
    lists.Populate(TaskList::Regular);
}

void markScheduleEnded(dao::Recordset& rstWork, TaskRecord& task, scheduler::TaskLists& lists) {
    PendingRowGuard guard(rstWork);
    rstWork.Edit();
    rstWork[u"Done"] = Variant(true);
    rstWork.Update();
    task.Done = Variant(true);
    lists.removeTaskRows(TaskList::Regular, task.ID);
    lists.Populate(TaskList::Regular);
}

void noteMalformedTask(qint32 taskId, std::exception_ptr error) {
    if (reportedMalformedTasks().contains(taskId)) return;
    reportedMalformedTasks().insert(taskId);
    scheduler::DeferredReports::reportAfterPass(
        [taskId, error] { scheduler::leftOutTaskReporter().checkPassLeftOut(taskId, error); });
}

/// The due test of one task, isolated: a malformed row gives no result and is reported once.
std::optional<DueResult> dueTestOf(const TaskRecord& task) {
    try {
        ShiftCheckTime(task);
        return CheckTask(task);
    } catch (const vb::VbError&) {
        noteMalformedTask(task.ID, std::current_exception());
        return std::nullopt;
    }
}

/// Records what the due test found for the task on the current row of `rstWork`.
void recordDueResult(dao::Recordset& rstWork, RecordingTarget& target, TaskRecord& task,
                     const DueResult& due) {
    scheduler::TaskLists& lists = *target.lists;
    if (due.scheduleEnded) markScheduleEnded(rstWork, task, lists);
    // The pass that follows an editor save checks the same minute again: what this task
    // recorded since the minute began is not recorded twice.
    const bool firedThisMinute = !task.LastTime.isNull() && task.LastTime.toDate() >= gCheckTime;
    for (const Occurrence& occurrence : due.occurrences) {
        if (firedThisMinute && isRepeating(task.Type) &&
            OccurrenceAlreadyRecorded(target.database, task.ID, occurrence.eventTime))
            continue;
        AddShow(rstWork, target, task, occurrence.eventTime, gCheckTime, occurrence.plannedTime, false, true);
    }
    if (due.isDue() && isOneTime(task.Type)) {
        lists.removeTaskRows(TaskList::Once, task.ID);
        lists.Populate(TaskList::Once);
    }
}

/// Opens a recordset and closes it when the scope ends.
class OpenRecordset {
public:
    OpenRecordset(const dao::Database& database, const QString& sql, dao::RecordsetTypeEnum type = dao::dbOpenDynaset,
                  const dao::Params& params = {})
        : rs_(database.OpenRecordset(sql, type, params)) {}
    ~OpenRecordset() {
        try {
            rs_.Close();
        } catch (...) {  // NOLINT(bugprone-empty-catch): closing never hides the first error
        }
    }
    OpenRecordset(const OpenRecordset&) = delete;
    OpenRecordset& operator=(const OpenRecordset&) = delete;
    dao::Recordset& get() { return rs_; }

private:
    dao::Recordset rs_;
};

/// Tests and records one task inside the pass. The task's writes run under a savepoint of
/// their own: a task whose values cannot be recorded is left out alone (scheduler/TaskIsolation.h).
void checkOneTask(const dao::Workspace& workspace, RecordingTarget& target, scheduler::DeferredTaskLists& deferred,
                  const TaskRecord& schedule) {
    const std::optional<DueResult> due = dueTestOf(schedule);
    if (!due) return;
    if (!due->scheduleEnded && !due->isDue()) {
        reportedMalformedTasks().remove(schedule.ID);  // tested cleanly: a new fault is news again
        return;
    }
    const qsizetype listMark = deferred.mark();
    const std::exception_ptr failure = scheduler::recordIsolated(workspace, [&] {
        // The row as it is now that the pass holds the write lock: another program's pass of
        // the same minute may have recorded or deleted it meanwhile.
        OpenRecordset row(target.database, kTaskRowSql, dao::dbOpenDynaset, {Variant(schedule.ID)});
        dao::Recordset& rstWork = row.get();
        if (rstWork.Eof()) return;
        TaskRecord task = scheduler::TaskRecordReader(rstWork).read();
        recordDueResult(rstWork, target, task, *due);
    });
    if (failure) {
        deferred.rollbackTo(listMark);
        noteMalformedTask(schedule.ID, failure);
        return;
    }
    reportedMalformedTasks().remove(schedule.ID);
}

void runPass(const dao::Workspace& workspace, const dao::Database& database, scheduler::TaskLists* lists) {
    OpenRecordset tasks(database, kActiveSchedulesSql, dao::dbOpenSnapshot);
    OpenRecordset show(database, kShowAppendSql);
    dao::Recordset& schedules = tasks.get();
    if (schedules.RecordCount() == 0) return;

    scheduler::DeferredTaskLists deferred(lists);
    RecordingTarget target{database, show.get(), &deferred, true, {}};
    {
        dao::TransactionGuard pass(workspace);
        const scheduler::TaskRecordReader reader(schedules);
        TaskRecord schedule;
        for (; !schedules.Eof(); schedules.MoveNext()) {
            reader.readInto(schedule);
            checkOneTask(workspace, target, deferred, schedule);
        }
        database.Execute(scheduler::kDeleteDoneTasksSql);
        if (!target.rstLog.isNothing()) target.rstLog.Close();
        pass.commit();
    }
    deferred.apply();
}

}  // namespace

bool EachStartupAlreadyShow(const dao::Database& database, qint32 pID) {
    return ErrTrap::passOn("mCheckTasks.EachStartupAlreadyShow(pID)", ErrTrap::args(int(pID)), [&] {
        dao::Recordset rs = database.OpenRecordset(QStringLiteral("SELECT TaskID FROM TasksShow WHERE TaskID = ?"),
                                                   dao::dbOpenSnapshot, {Variant(pID)});
        const bool waiting = rs.RecordCount() > 0;
        rs.Close();
        return waiting;
    });
}

bool OccurrenceAlreadyRecorded(const dao::Database& database, qint32 taskId, VbDate eventTime) {
    const dao::Params params{Variant(taskId), Variant(eventTime)};
    for (const char* table : {"TasksLog", "TasksShow"}) {
        const QString sql = QStringLiteral("SELECT ID FROM %1 WHERE TaskID = ? AND EventTime = ?")
                                .arg(QLatin1String(table));
        dao::Recordset rs = database.OpenRecordset(sql, dao::dbOpenSnapshot, params);
        const bool found = rs.RecordCount() > 0;
        rs.Close();
        if (found) return true;
    }
    return false;
}

void AddShow(dao::Recordset& rstWork, RecordingTarget& target, TaskRecord& task, VbDate pEventTime,
             VbDate pExecutedTime, VbDate pPlannedTime, bool missed, bool pRunShow) {
    ErrTrap::passOn("mCheckTasks.AddShow(rstWork,rstShow,pEventTime,pExecutedTime,pPlannedTime,missed,pRunShow)",
                    ErrTrap::args(recordsetValue(), recordsetValue(), pEventTime, pExecutedTime,
                                  pPlannedTime, missed, pRunShow), [&] {
        markFired(rstWork, task);
        if (missed && !target.checkSingleReminders) return;
        if (!missed && isRepeating(task.Type) && target.lists != nullptr) refreshNextOccurrence(target, task);
        const bool reminderWaiting =
            remindsAtEachStart(task.PlannedOptions) && EachStartupAlreadyShow(target.database, task.ID);
        if (!reminderWaiting) {
            // The due reminder names the task's secret; the history holds no password.
            const Variant password =
                task.EmailPassword.isNull() ? Variant::Null() : Variant(storage::taskPasswordReference(task.ID));
            const scheduler::OccurrenceRow row =
                appendOccurrence(target.rstShow, task, pEventTime, pExecutedTime, pPlannedTime, missed, password);
            if (pRunShow && target.lists != nullptr) {
                target.lists->RunShowAndLog(row, false);
                target.lists->Populate(TaskList::Show);
            }
        }
        if (target.rstLog.isNothing()) target.rstLog = target.database.OpenRecordset(kLogAppendSql);
        const scheduler::OccurrenceRow row =
            appendOccurrence(target.rstLog, task, pEventTime, pExecutedTime, pPlannedTime, missed, Variant::Null());
        if (pRunShow && target.lists != nullptr) {
            target.lists->RunShowAndLog(row, true);
            target.lists->Populate(TaskList::Log);
        }
    });
}

void CheckAllTasks(const dao::Workspace& workspace, const dao::Database& database,
                   scheduler::TaskLists* lists, bool pFromSave) {
    // Never a pass inside a running one: its transaction is still open. (Reports wait for the
    // pass's end, so no modal window opens during a pass; this guards the transaction anyway.)
    if (scheduler::DeferredReports::passRunning()) return;
    scheduler::DeferredReports reports;
    try {
        ErrTrap::passOn("mCheckTasks.CheckAllTasks", ErrTrap::args(pFromSave), [&] {
            runPass(workspace, database, lists);
        });
    } catch (...) {
        reports.deliver();
        throw;
    }
    reports.deliver();
}

void CheckAllTasks(bool pFromSave) {
    CheckAllTasks(gWorkspace, gDatabase, registry::find<scheduler::TaskLists>(), pFromSave);
}

void ForgetReportedMalformedTasks() { reportedMalformedTasks().clear(); }

}  // namespace mCheckTasks
