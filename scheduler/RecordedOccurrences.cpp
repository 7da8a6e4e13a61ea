#include "scheduler/RecordedOccurrences.h"

#include "scheduler/TaskIdList.h"

#include "runtime/dao/Recordset.h"
#include "storage/TaskQueries.h"

namespace scheduler {

namespace {

const QString kRecordedSinceSql =
    QStringLiteral("SELECT TaskID, EventTime FROM TasksLog WHERE ExecutedTime >= ? AND TaskID IN "
                   "(SELECT value FROM json_each(?))");
const QString kDueReminderSql =
    QStringLiteral("SELECT ID FROM TasksShow WHERE TaskID = ? AND EventTime = ? AND ExecutedTime >= ? LIMIT 1");

}  // namespace

RecordedOccurrences::RecordedOccurrences(const dao::Database& database, const QList<qint32>& ids, vb::VbDate minute)
    : database_(&database), minute_(minute.toMinute()) {
    if (ids.isEmpty()) return;
    dao::Recordset rows = database.OpenRecordset(kRecordedSinceSql, dao::dbOpenForwardOnly,
                                                 {vb::Variant(minute_), vb::Variant(TaskIdList(ids))});
    for (; !rows.Eof(); rows.MoveNext()) {
        const vb::Variant taskId = rows.Fields(0).Value();
        const vb::Variant eventTime = rows.Fields(1).Value();
        if (taskId.isNull() || eventTime.isNull()) continue;
        recorded_.insert({qint32(taskId.toLong()), eventTime.toDate().serialSeconds()});
    }
    rows.Close();
}

bool RecordedOccurrences::contains(const TaskRecord& task, vb::VbDate eventTime) const {
    if (recorded_.contains({task.ID, eventTime.serialSeconds()})) return true;
    if (database_ == nullptr || task.LastTime.isNull() || task.LastTime.toDate().toMinute() < minute_) return false;
    return storage::schema::anyRow(*database_, kDueReminderSql,
                                   {vb::Variant(task.ID), vb::Variant(eventTime), vb::Variant(minute_)});
}

}  // namespace scheduler
