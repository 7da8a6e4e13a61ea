#include "scheduler/OwedRecording.h"

#include "scheduler/RecordedOccurrences.h"
#include "scheduler/TaskRecordReader.h"
#include "scheduler/mCheckTasksFire.h"

#include "core/ErrTrap.h"
#include "runtime/dao/Recordset.h"
#include "runtime/dao/TransactionGuard.h"
#include "storage/TaskQueries.h"

#include <limits>
#include <optional>

namespace scheduler {

namespace {

const QString kTaskSql = QStringLiteral("SELECT ") + storage::schema::kScheduleColumns +
                         QStringLiteral(", Done FROM Tasks WHERE ID = ?");
const QString kDueRowSql = QStringLiteral("SELECT ID FROM TasksShow WHERE TaskID = ? AND EventTime = ?");

std::optional<TaskRecord> readTask(const dao::Database& database, qint32 taskId) {
    dao::Recordset rs = database.OpenRecordset(kTaskSql, dao::dbOpenSnapshot, {vb::Variant(taskId)});
    std::optional<TaskRecord> task;
    if (!rs.Eof()) task = TaskRecordReader(rs).read();
    rs.Close();
    return task;
}

qint32 dueRowOf(const dao::Database& database, const storage::OwedFact& fact) {
    dao::Recordset rs =
        database.OpenRecordset(kDueRowSql, dao::dbOpenSnapshot, {vb::Variant(fact.taskId), vb::Variant(fact.eventTime)});
    const qint32 id = rs.Eof() ? 0 : rs.Value(u"ID").toLong();
    rs.Close();
    return id;
}

}  // namespace

bool OwedFactsOwner::owns(const QString& key) const {
    if (key.isEmpty()) return false;
    if (key == identity || key == formerIdentity) return true;
    return carriedNone && key == storage::OwedFactsKey(QString(), path);
}

OwedRecording RecordOwedFacts(const dao::Workspace& workspace, const dao::Database& database,
                              storage::OwedFacts& facts, const OwedFactsOwner& owner, bool checkSingleReminders) {
    return ErrTrap::passOn("OwedRecording.RecordOwedFacts", {}, [&] {
        OwedRecording result;
        QList<storage::OwedFact> done;
        dao::TransactionGuard recording(workspace);
        mCheckTasks::RecordingTarget target{database, nullptr, checkSingleReminders, nullptr, {}};
        for (const storage::OwedFact& fact : facts.facts()) {
            if (!owner.owns(fact.identity)) {
                ++result.otherDatabase;
                continue;
            }
            std::optional<TaskRecord> task = readTask(database, fact.taskId);
            if (!task) {
                ++result.taskGone;
                done.append(fact);
                continue;
            }
            if (occurrenceInDatabase(database, fact.taskId, fact.eventTime)) {
                ++result.alreadyRecorded;
            } else {
                mCheckTasks::AddShow(target, *task, fact.eventTime, fact.executedTime, fact.plannedTime, fact.missed,
                                     false);
                ++result.recorded;
            }
            if (fact.action == storage::OwedAction::None) done.append(fact);
            else result.actions.append({dueRowOf(database, fact), fact});
        }
        recording.commit();
        const storage::OwedFacts::WritesTogether oneWrite(&facts);
        for (const storage::OwedFact& fact : done) facts.remove(fact.identity, fact.taskId, fact.eventTime);
        return result;
    });
}

qint64 OwedFactId(storage::OwedFacts& facts, const storage::OwedFact& fact) { return -qint64(facts.rowIdOf(fact)); }

const storage::OwedFact* OwedFactById(const storage::OwedFacts& facts, qint64 id) {
    if (id <= 0 || id > std::numeric_limits<qint32>::max()) return nullptr;
    return facts.factOfRow(-qint32(id));
}

QList<OccurrenceRow> OwedRows(const dao::Database& database, storage::OwedFacts& facts, const QString& key,
                              bool dueList) {
    QList<OccurrenceRow> rows;
    for (const storage::OwedFact& fact : facts.facts()) {
        if (fact.identity != key || (dueList && fact.action != storage::OwedAction::None)) continue;
        dao::Recordset rs = database.OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID = ?"), dao::dbOpenSnapshot,
                                                   {vb::Variant(fact.taskId)});
        if (!rs.Eof()) {
            OccurrenceRow row;
            row.key = OccurrenceKey::owed(OwedFactId(facts, fact));
            row.task = TaskRecordReader(rs).read();
            row.EventTime = fact.eventTime;
            row.ExecutedTime = fact.executedTime;
            row.PlannedTime = fact.plannedTime.isZero() ? vb::Variant::Null() : vb::Variant(fact.plannedTime);
            row.Missed = fact.missed;
            rows.append(row);
        }
        rs.Close();
    }
    return rows;
}

}  // namespace scheduler
