/*
 * An answer to a due row becomes an owed fact that can stand without the row. OweAnswer copies the
 * occurrence's times out of TasksShow, adds the owner's key, path and file, and attaches the
 * answer to that fact. KeepsAnswers later tells answered facts from the rest by their action,
 * which is None where nothing was answered.
 */
#include "scheduler/OwedAnswer.h"

#include "core/ErrTrap.h"
#include "runtime/dao/Recordset.h"
#include "storage/StorageState.h"

#include <algorithm>

namespace scheduler {

namespace {

const QString kDueRowSql =
    QStringLiteral("SELECT TaskID, EventTime, ExecutedTime, PlannedTime, Missed FROM TasksShow WHERE ID = ?");

// A value of another type, Null included, gives a default VbDate, so an unset time column does not
// stop the answer from being kept.
vb::VbDate dateOf(const vb::Variant& value) {
    return value.type() == vb::Variant::Type::Date ? value.toDate() : vb::VbDate();
}

}  // namespace

AnsweredDatabase ConnectedAnsweredDatabase() {
    return {storage::ConnectedOwedFactsKey(), gDatabasePath, storage::OwedFactsFileOf(gDatabase)};
}

bool OweAnswer(const dao::Database& database, storage::OwedFacts& facts, const AnsweredDatabase& owner,
               qint32 dueRowId, storage::OwedAction action, vb::VbDate laterTo, bool laterEachStartup) {
    return ErrTrap::passOn("OwedAnswer.OweAnswer(pIDTask,pAction)", ErrTrap::args(dueRowId, int(action)), [&] {
        dao::Recordset rs = database.OpenRecordset(kDueRowSql, dao::dbOpenSnapshot, {vb::Variant(dueRowId)});
        if (rs.Eof()) {
            rs.Close();
            return false;
        }
        storage::OwedFact fact;
        fact.identity = owner.key;
        fact.taskId = rs.Value(u"TaskID").toLong();
        fact.eventTime = dateOf(rs.Value(u"EventTime"));
        fact.executedTime = dateOf(rs.Value(u"ExecutedTime"));
        fact.plannedTime = dateOf(rs.Value(u"PlannedTime"));
        const vb::Variant missed = rs.Value(u"Missed");
        fact.missed = !missed.isNull() && !missed.isEmpty() && missed.toBool();
        fact.path = owner.path;
        fact.file = owner.file;
        rs.Close();
        // setAction finds its fact by identity, task and event time, so add must have stored it
        // first; one WritesTogether scope spans both calls.
        const storage::OwedFacts::WritesTogether oneWrite(&facts);
        facts.add(fact);
        facts.setAction(fact.identity, fact.taskId, fact.eventTime, action, laterTo, laterEachStartup);
        return true;
    });
}

bool KeepsAnswers(const storage::OwedFacts& facts, const QString& key) {
    const QList<storage::OwedFact> owed = facts.factsOf(key);
    return std::any_of(owed.begin(), owed.end(),
                       [](const storage::OwedFact& fact) { return fact.action != storage::OwedAction::None; });
}

}  // namespace scheduler
