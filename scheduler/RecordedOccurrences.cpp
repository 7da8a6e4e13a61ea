/*
 * Decides whether an occurrence was carried out already, and after which minute a catch-up
 * searches. The check of a minute settles in contains what the task's own row can tell, then asks
 * the owed facts and last the two tables. The catch-up's search start is date arithmetic alone and
 * reads no database.
 */
#include "scheduler/RecordedOccurrences.h"

#include "storage/OwedFacts.h"
#include "storage/TaskQueries.h"

#include <algorithm>

namespace scheduler {

namespace {

constexpr qint64 kMinute = 60;

// Each part is one seek in its table's index on (EventTime, TaskID).
const QString kRecordedSql =
    QStringLiteral("SELECT 1 FROM TasksLog WHERE TaskID = ?1 AND EventTime = ?2 "
                   "UNION ALL SELECT 1 FROM TasksShow WHERE TaskID = ?1 AND EventTime = ?2 LIMIT 1");

bool isOneTimeAndDone(const TaskRecord& task) {
    return !task.Type.isNull() && IsOneTimeType(task.Type.toInteger()) && !task.Done.isNull() && task.Done.toBool();
}

}  // namespace

vb::VbDate catchUpSearchStart(vb::VbDate lastTime, vb::VbDate catchUpTime, vb::VbDate checkedUpTo,
                              vb::VbDate owedSince) {
    // A lead of exactly 300 seconds still counts as a small step; at 301 LastTime is ignored.
    if (lastTime.isZero() || lastTime.serialSeconds() - catchUpTime.serialSeconds() > kSmallClockStepSeconds)
        return checkedUpTo;
    const vb::VbDate ownMinute = lastTime.toMinute();
    const bool atStart = checkedUpTo.isZero();
    // With LastTime 10:07:20 a start gets 10:07, while a running program checked up to 10:03 gets
    // 10:06, so 10:07 is searched again.
    const vb::VbDate vouched =
        std::max(checkedUpTo, atStart ? ownMinute : vb::VbDate::fromSerialSeconds(ownMinute.serialSeconds() - kMinute));
    // A check owed since 10:05 caps the result at 10:04, even below checkedUpTo.
    if (owedSince.isZero()) return vouched;
    // LastTime vouches for nothing from the owed minute on.
    return std::min(vouched, vb::VbDate::fromSerialSeconds(owedSince.toMinute().serialSeconds() - kMinute));
}

bool occurrenceInDatabase(const dao::Database& database, qint32 taskId, vb::VbDate eventTime) {
    return storage::schema::anyRow(database, kRecordedSql, {vb::Variant(taskId), vb::Variant(eventTime)});
}

bool occurrenceRecorded(const dao::Database& database, qint32 taskId, vb::VbDate eventTime) {
    const storage::OwedFacts& owed = storage::owedFacts();
    if (!owed.isEmpty() && owed.find(storage::ConnectedOwedFactsKey(), taskId, eventTime) != nullptr) return true;
    return occurrenceInDatabase(database, taskId, eventTime);
}

// Keeps the address of the database, which must outlive this object.
RecordedOccurrences::RecordedOccurrences(const dao::Database& database, vb::VbDate checkMinute, vb::VbDate now)
    : database_(&database), minute_(checkMinute.toMinute()), now_(now) {}

bool RecordedOccurrences::contains(const TaskRecord& task, vb::VbDate eventTime) const {
    if (isOneTimeAndDone(task)) return true;
    if (!task.LastTime.isNull()) {
        const vb::VbDate lastTime = task.LastTime.toDate();
        // Checking 10:00 at 10:00:10, a stamp of 10:00:40 means recorded; one of 10:00:05 leaves
        // it to the lookup.
        if (lastTime > now_ && lastTime.toMinute() == minute_) return true;
    }
    return database_ != nullptr && occurrenceRecorded(*database_, task.ID, eventTime);
}

}  // namespace scheduler
