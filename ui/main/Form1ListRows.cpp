// The rows of the four lists in their minimal form: enough for the scheduler to add what fires
// (scheduler::TaskLists) and for the start to show what the database holds. The lists' own
// files replace this file with the full rows, filters and search bar.

#include "ui/main/Form1.h"

#include "core/ErrTrap.h"
#include "core/PreferenceState.h"
#include "core/mCommonValues.h"
#include "runtime/controls/ReportList.h"
#include "runtime/controls/ReportRecord.h"
#include "runtime/dao/Recordset.h"
#include "runtime/vb/Settings.h"
#include "runtime/vb/Clock.h"
#include "scheduler/TaskRecordReader.h"
#include "scheduler/mCheckTasksCalendar.h"
#include "storage/StorageState.h"
#include "texts/InterfaceTexts.h"

#include <array>
#include <optional>

namespace {

using controls::ReportRecord;

constexpr int kDueItems = 28;
constexpr int kLogItems = 5;
constexpr int kTaskItems = 8;

QString kindText(const vb::Variant& type) {
    static const std::array<const QString*, 7> kinds = {&lggHourly, &lggDaily, &lggWeekly, &lggMonthly,
                                                        &lggYearly, &lggOnce, &lggPostponed};
    if (type.isNull()) return QString();
    const qint32 t = type.toLong();
    return t >= 0 && t < qint32(kinds.size()) ? *kinds[size_t(t)] : QString();
}

/// Sound, Note, Run, Explorer or Mail, by the action.
int rowIcon(const vb::Variant& action, const vb::Variant& isRun) {
    const qint32 a = action.isNull() ? 1 : action.toLong();
    if (a == 2) return !isRun.isNull() && isRun.toBool() ? 2 : 3;
    if (a >= 0 && a <= 3) return a == 3 ? 4 : a;
    return 1;
}

QString text(const vb::Variant& v) { return v.isNull() ? QString() : v.toString(); }

void setDate(controls::ReportItem& item, const vb::Variant& date) {
    if (date.isNull()) return;
    item.setCaption(mCommon::ReportDateTimeFormat(date.toDate(), 0)).setValue(date);
}

ReportRecord& newRecord(controls::ReportList& list, qint32 tag, int items) {
    ReportRecord& record = list.records().add();
    record.setTag(tag);
    for (int i = 0; i < items; ++i) record.addItem();
    return record;
}

/// The visible part of a due-reminder or history row.
void fillOccurrence(ReportRecord& record, const scheduler::TaskRecord& task, const vb::Variant& eventTime,
                    const vb::Variant& executedTime, const vb::Variant& plannedTime) {
    record.setPreviewText(text(task.Note));
    record.item(0).setIcon(rowIcon(task.AcionType, task.TaskActionIsRun));
    record.item(1).setCaption(kindText(task.Type)).setValue(task.Type);
    setDate(record.item(2), eventTime);
    setDate(record.item(3), executedTime);
    setDate(record.item(4), plannedTime);
}

/// The hidden data items of a due-reminder row (never the e-mail password).
void fillDueData(ReportRecord& record, const scheduler::TaskRecord& task, qint32 taskId) {
    const vb::Variant* values[] = {&task.AcionType, &task.TaskObjectIsFile, &task.TaskActionIsRun,
                                   &task.TaskAskBeforeAction, &task.TaskObjectPath, &task.EmailAskBeforeAction,
                                   &task.EmailDefaultSettings, &task.EmailSMTPServer, &task.EmailPort,
                                   &task.EmailSender, &task.EmailRecipient, &task.EmailSubject,
                                   &task.EmailMessage, &task.EmailPriority, &task.EmailFormat,
                                   &task.EmailAuthentication};
    int item = 5;
    for (const vb::Variant* value : values) record.item(item++).setCaption(text(*value)).setValue(*value);
    record.item(23).setCaption(text(task.SoundType)).setValue(task.SoundType);
    record.item(24).setCaption(text(task.SoundPath));
    record.item(25).setCaption(text(task.Type));
    record.item(26).setValue(task.BasedID.isNull() ? vb::Variant(taskId) : task.BasedID);
}

/// The earliest ExecutedTime the history filter shows; nothing for "all" (and for a code
/// outside the filters, which shows all too).
std::optional<vb::VbDate> historyLowerBound(qint16 mode, vb::VbDate now) {
    const vb::VbDate today = now.datePart();
    switch (mode) {
    case 1: return today;
    case 2: return mCheckTasks::StartOfWeek(today);
    case 3: return vb::DateSerial(vb::Year(today), vb::Month(today), 1);
    case 4: return vb::DateAdd(vb::Interval::Day, -1, now);
    case 5: return vb::DateAdd(vb::Interval::Day, -7, now);
    case 6: return vb::DateAdd(vb::Interval::Day, -30, now);
    default: return std::nullopt;
    }
}

}  // namespace

void Form1::RunShowAndLog(const scheduler::OccurrenceRow& row, bool pLog) {
    ErrTrap::passOn("Form1.RunShowAndLog(rstWork,pLog)", ErrTrap::args(pLog), [&] {
        controls::ReportList& list = pLog ? *repTasksLog : *repTasksShow;
        ReportRecord& record = newRecord(list, row.ID, pLog ? kLogItems : kDueItems);
        fillOccurrence(record, row.task, row.EventTime, row.ExecutedTime, row.PlannedTime);
        if (!pLog) fillDueData(record, row.task, row.task.ID);
    });
}

void Form1::UpdateTasksShowAndLogList(bool pLog) {
    ErrTrap::passOn("Form1.UpdateTasksShowAndLogList(pLog)", ErrTrap::args(pLog), [&] {
        controls::ReportList& list = pLog ? *repTasksLog : *repTasksShow;
        list.records().removeAll();
        // The history reads only what its rows show, from the filter's first moment on (a
        // bound value): it may hold hundreds of thousands of rows.
        const std::optional<vb::VbDate> from = pLog ? historyLowerBound(gHistoryShowMode, vb::Now()) : std::nullopt;
        QString sql = pLog ? QStringLiteral("SELECT ID, TaskID, BasedID, Type, Note, AcionType, TaskActionIsRun, "
                                            "EventTime, ExecutedTime, PlannedTime FROM TasksLog")
                           : QStringLiteral("SELECT * FROM TasksShow");
        if (from) sql += QStringLiteral(" WHERE ExecutedTime >= ?");
        sql += QStringLiteral(" ORDER BY ExecutedTime, ID");
        dao::Recordset rs = from ? gDatabase.OpenRecordset(sql, dao::dbOpenSnapshot, {*from})
                                 : gDatabase.OpenRecordset(sql, dao::dbOpenSnapshot);
        const scheduler::TaskRecordReader reader(rs);
        const dao::Field taskId = rs.Fields("TaskID"), eventTime = rs.Fields("EventTime"),
                         executed = rs.Fields("ExecutedTime"), planned = rs.Fields("PlannedTime");
        scheduler::TaskRecord task;
        for (; !rs.Eof(); rs.MoveNext()) {
            reader.readInto(task);  // task.ID is the row's own ID
            ReportRecord& record = newRecord(list, task.ID, pLog ? kLogItems : kDueItems);
            fillOccurrence(record, task, eventTime.Value(), executed.Value(), planned.Value());
            if (!pLog) fillDueData(record, task, taskId.Value().isNull() ? 0 : taskId.Value().toLong());
        }
        list.populate();
    });
}

void Form1::FillTasks() {
    ErrTrap::passOn("Form1.FillTasks", {}, [&] {
        dao::Recordset rs = gDatabase.OpenRecordset(
            QStringLiteral("SELECT ID, Type, Time, Note, AcionType, TaskActionIsRun, Active, StartTime, EndTime "
                           "FROM Tasks ORDER BY Created, ID"),
            dao::dbOpenSnapshot);
        scheduler::TaskRecord task;
        for (; !rs.Eof(); rs.MoveNext()) {
            task.Type = rs.Value(u"Type");
            task.Note = rs.Value(u"Note");
            task.AcionType = rs.Value(u"AcionType");
            task.TaskActionIsRun = rs.Value(u"TaskActionIsRun");
            const bool once = !task.Type.isNull() && task.Type.toLong() >= 5;
            ReportRecord& record = newRecord(once ? *repTasksOnce : *repTasksRegular, rs.Value(u"ID").toLong(), kTaskItems);
            record.setPreviewText(text(task.Note));
            record.item(0).setIcon(rowIcon(task.AcionType, task.TaskActionIsRun));
            record.item(1).setCaption(kindText(task.Type)).setValue(task.Type);
            if (once) setDate(record.item(2), rs.Value(u"Time"));
            const vb::Variant active = rs.Value(u"Active");
            record.item(4).setHasCheckbox(true).setChecked(!active.isNull() && active.toBool());
            if (!once) {
                setDate(record.item(6), rs.Value(u"StartTime"));
                setDate(record.item(7), rs.Value(u"EndTime"));
            }
        }
        repTasksOnce->populate();
        repTasksRegular->populate();
    });
}

void Form1::ChangeSearch() {}

void Form1::TasksShowLog(qint16 pMode) {
    ErrTrap::passOn("Form1.TasksShowLog(pMode)", ErrTrap::args(pMode), [&] {
        gHistoryShowMode = pMode;
        if (!gNotConnected) UpdateTasksShowAndLogList(true);
        // "All" lasts for this run only; the next start applies the last filter saved.
        if (pMode > 0)
            vb::SaveSetting(mRegSettings::kProgramTitle, mRegSettings::kPreferencesSection,
                            QStringLiteral("HistoryShowMode"), QString::number(pMode));
    });
}

bool Form1::hasRegularRow(qint32 taskId) const {
    for (const ReportRecord& record : repTasksRegular->records())
        if (record.tag() == taskId) return true;
    return false;
}

void Form1::setNextOccurrence(qint32 taskId, const QString& caption, vb::VbDate date) {
    for (ReportRecord& record : repTasksRegular->records()) {
        if (record.tag() != taskId) continue;
        record.item(5).setCaption(caption).setValue(date);
        return;
    }
}

void Form1::removeTaskRows(scheduler::TaskList which, qint32 taskId) {
    controls::ReportRecords& records = list(which)->records();
    for (int i = records.count() - 1; i >= 0; --i)
        if (records.at(i).tag() == taskId) records.removeAt(i);
}

void Form1::Populate(scheduler::TaskList which) { list(which)->populate(); }
