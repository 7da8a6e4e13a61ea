/*
 * Occurrences owed to a database are either written into it or shown as list rows without writing.
 * OwedFactsOwner decides which facts belong to the database; RecordOwedFacts takes those oldest
 * first and records, drops or sets aside each within one transaction, passing any answer to
 * applyAnswer with its due row. The facts are changed only after the commit, so a recorded
 * occurrence may for a while be both owed and in the database, and occurrenceInDatabase then
 * prevents a second row. OwedRows picks the facts a list shows, and OwedRowsOf joins them to their
 * tasks' records.
 */
#include "scheduler/OwedRecording.h"

#include "scheduler/RecordedOccurrences.h"
#include "scheduler/TaskRecordReader.h"
#include "scheduler/mCheckTasksFire.h"

#include "core/ErrTrap.h"
#include "runtime/dao/FileId.h"
#include "runtime/dao/Recordset.h"
#include "runtime/dao/TransactionGuard.h"
#include "runtime/vb/Clock.h"
#include "storage/DatabaseIdentity.h"
#include "storage/StorageState.h"
#include "storage/TaskQueries.h"

#include <algorithm>
#include <optional>

namespace scheduler {

namespace {

const QString kTaskSql = QStringLiteral("SELECT ") + storage::schema::kScheduleColumns +
                         QStringLiteral(", Done, Created, AcionType, TaskAskBeforeAction, EmailAskBeforeAction "
                                        "FROM Tasks WHERE ID = ?");
const QString kTaskRowSql = QStringLiteral("SELECT * FROM Tasks WHERE ID = ?");
const QString kDueRowSql = QStringLiteral("SELECT ID FROM TasksShow WHERE TaskID = ? AND EventTime = ?");

/// Each task read once however many of its occurrences are owed: the recording keeps the
/// record in step with the row it writes, as the minute's check does.
class Tasks {
public:
    // Both arguments are held by reference and must outlive this object; a temporary string passed
    // as the SQL would dangle.
    Tasks(const dao::Database& database, const QString& sql) : database_(database), sql_(sql) {}

    // A task without a row is remembered as an empty optional, so it too is queried once. The
    // reference points into the hash and may not survive the lookup of another task: use it before
    // the next call, or copy the record.
    std::optional<TaskRecord>& operator[](qint32 taskId) {
        const auto it = tasks_.find(taskId);
        if (it != tasks_.end()) return it.value();
        dao::Recordset rs = database_.OpenRecordset(sql_, dao::dbOpenSnapshot, {vb::Variant(taskId)});
        std::optional<TaskRecord> task;
        if (!rs.Eof()) task = TaskRecordReader(rs).read();
        rs.Close();
        return tasks_.insert(taskId, task).value();
    }

private:
    const dao::Database& database_;
    const QString& sql_;
    QHash<qint32, std::optional<TaskRecord>> tasks_;
};

/// Whether `task` can have had an occurrence at `eventTime`: not before the day before it was
/// made (the header says why).
bool taskCouldHave(const TaskRecord& task, vb::VbDate eventTime) {
    // Without a creation date nothing can be ruled out. With Created at 10 March 15:30, the limit
    // is 9 March 00:00: an event at that minute passes, one at 8 March 23:59 does not.
    if (task.Created.type() != vb::Variant::Type::Date) return true;
    return eventTime >= vb::DateAdd(vb::Interval::Day, -1, task.Created.toDate().datePart());
}

/// The inode of a file as facts note it ("device:inode"): the device may change at the next
/// mount, the inode stays while the file lives.
QString inodeOf(const QString& file) { return file.section(QLatin1Char(':'), 1); }

/// The facts `owner` owns, by event time.
QList<storage::OwedFact> ownedFacts(const storage::OwedFacts& facts, const OwedFactsOwner& owner) {
    QList<storage::OwedFact> owned;
    for (const QString& key : owner.keys())
        for (const storage::OwedFact& fact : facts.factsOf(key))
            if (owner.owns(fact)) owned.append(fact);
    // Oldest first, so a slice that ends early leaves the latest occurrences for the next call;
    // the fact's id settles equal times.
    std::sort(owned.begin(), owned.end(), [](const storage::OwedFact& a, const storage::OwedFact& b) {
        return a.eventTime != b.eventTime ? a.eventTime < b.eventTime : a.id < b.id;
    });
    return owned;
}

/// The newest event time owed of each task, among `owned`.
QHash<qint32, vb::VbDate> newestOf(const QList<storage::OwedFact>& owned) {
    QHash<qint32, vb::VbDate> newest;
    for (const storage::OwedFact& fact : owned) {
        vb::VbDate& time = newest[fact.taskId];
        // The hash's operator[] inserts a zero date for a task met for the first time, which any
        // event time replaces.
        if (time.isZero() || time < fact.eventTime) time = fact.eventTime;
    }
    return newest;
}

}  // namespace

bool OwedFactsOwner::owns(const storage::OwedFact& fact) const {
    // A fact without an identity belongs to no database.
    if (fact.identity.isEmpty()) return false;
    if (!identity.isEmpty() && fact.identity == identity) return true;
    // A match on the former identity is decided here and never falls through to the path test:
    // where the former identity is not known to be here, the fact must name this very path.
    if (!formerIdentity.isEmpty() && fact.identity == formerIdentity)
        return formerIdentityHere || (!fact.path.isEmpty() && fact.path == path);
    if (fact.identity != storage::OwedFactsKey(QString(), path)) return false;
    // From here the fact is known by its path key alone. If either side lacks a file note, the
    // inodes cannot be compared and carriedNone decides.
    if (fact.file.isEmpty() || file.isEmpty()) return carriedNone;
    // "2049:771" and "2050:771" both reduce to "771" and match; "2049:772" does not, being another
    // file at the same path.
    return inodeOf(fact.file) == inodeOf(file);
}

QStringList OwedFactsOwner::keys() const {
    QStringList keys;
    if (!identity.isEmpty()) keys << identity;
    // A former identity equal to the present one is skipped, or ownedFacts would collect its facts
    // twice.
    if (!formerIdentity.isEmpty() && formerIdentity != identity) keys << formerIdentity;
    keys << storage::OwedFactsKey(QString(), path);
    return keys;
}

OwedFactsOwner ConnectedOwner() {
    const storage::ConnectedDatabase connected = storage::connectedDatabase();
    OwedFactsOwner owner;
    owner.identity = connected.identity;
    owner.formerIdentity = connected.formerIdentity;
    owner.formerIdentityHere = connected.formerIdentityHere;
    owner.path = gDatabasePath;
    owner.carriedNone = connected.carriedNone;
    owner.connection = connected.connection;
    // Where inode numbers are not kept, the file stays empty, which sends owns to carriedNone
    // instead of a comparison that means nothing.
    if (dao::files::keepsInodeNumbers(gDatabasePath)) owner.file = storage::OwedFactsFileOf(gDatabase);
    return owner;
}

bool OwesAny(const storage::OwedFacts& facts, const OwedFactsOwner& owner) {
    if (facts.isEmpty()) return false;
    const auto owned = [&owner](const storage::OwedFact& fact) { return owner.owns(fact); };
    for (const QString& key : owner.keys()) {
        // The count spares fetching a list for a key that has no facts.
        if (facts.countOf(key) == 0) continue;
        const QList<storage::OwedFact> owed = facts.factsOf(key);
        if (std::any_of(owed.cbegin(), owed.cend(), owned)) return true;
    }
    return false;
}

OwedRecording RecordOwedFacts(const dao::Workspace& workspace, const dao::Database& database,
                              storage::OwedFacts& facts, const OwedFactsOwner& owner, bool checkSingleReminders,
                              const OwedAnswerApplier& applyAnswer, core::WorkSlice slice) {
    return ErrTrap::passOn("OwedRecording.RecordOwedFacts", {}, [&] {
        OwedRecording result;
        const QList<storage::OwedFact> owned = ownedFacts(facts, owner);
        // Set before the early return, so the caller learns of facts owed elsewhere even when none
        // is owned here.
        result.otherDatabase = facts.size() - owned.size();
        if (owned.isEmpty()) return result;
        // Taken from all owned facts, not just this slice. If a task that acts without asking owes
        // 8:00, 9:00 and 10:00, unanswered, and the slice takes two, both go to history as missed;
        // 10:00 is left to run in the next call.
        const QHash<qint32, vb::VbDate> newest = newestOf(owned);
        const vb::VbDate now = vb::Now();
        QList<storage::OwedFact> done;
        QList<storage::OwedFact> refused;
        dao::TransactionGuard recording(workspace);
        mCheckTasks::RecordingTarget target{database, nullptr, checkSingleReminders, nullptr, {}};
        Tasks tasks(database, kTaskSql);
        qsizetype taken = 0;
        for (const storage::OwedFact& fact : owned) {
            if (!slice.takesMore()) break;
            // Each fact uses up its share of the slice whatever becomes of it, dropped and refused
            // ones included.
            slice.took();
            ++taken;
            // An occurrence the database holds needs its task no more: a one-time task goes once
            // it came due, and the user's answer goes to the row it left.
            const bool inDatabase = occurrenceInDatabase(database, fact.taskId, fact.eventTime);
            std::optional<TaskRecord>& task = tasks[fact.taskId];
            // No task and no recorded occurrence leaves nothing to write, so the fact is dropped
            // after the commit.
            if (!inDatabase && !task) {
                ++result.taskGone;
                done.append(fact);
                continue;
            }
            // The ID names a task, but one made too late for this occurrence, so nothing is
            // recorded under it; the fact is set aside, not removed.
            if (!inDatabase && !taskCouldHave(*task, fact.eventTime)) {
                ++result.setAside;
                refused.append(fact);
                continue;
            }
            // An occurrence already present gets no new row; only its answer, if any, is still to
            // be applied. The test comes first because the task may be empty here, while the
            // branches below dereference it.
            if (inDatabase) {
                ++result.alreadyRecorded;
            } else if (fact.action == storage::OwedAction::None && ActsWithoutAsking(*task)) {
                // Its action never ran: the newest runs now, as a missed one; the others are missed.
                if (fact.eventTime == newest.value(fact.taskId))
                    mCheckTasks::AddShow(target, *task, fact.eventTime, now, fact.plannedTime, true, false);
                else
                    mCheckTasks::AddMissedToHistory(target, *task, fact.eventTime, now, fact.plannedTime);
                ++result.recorded;
            } else {
                mCheckTasks::AddShow(target, *task, fact.eventTime, fact.executedTime, fact.plannedTime, fact.missed,
                                     false);
                ++result.recorded;
            }
            if (fact.action == storage::OwedAction::None) {
                done.append(fact);
                continue;
            }
            // Looked up after AddShow, so that a row written a moment ago is found as well. It is
            // 0 when the due list holds none, and the applier is called with that 0 too.
            const qint32 dueRow = DueRowOf(database, fact);
            result.actions.append({dueRow, fact});
            // Without an applier the fact stays owed, though its occurrence is recorded and its
            // action reported in the result. The next call finds the occurrence in the database
            // and only the answer remains to be given.
            if (!applyAnswer) continue;
            applyAnswer(dueRow, fact);
            done.append(fact);
        }
        // Counts only facts the slice did not reach: five owned and two taken leave three. A taken
        // fact still waiting for an applier is not among them.
        result.left = owned.size() - taken;
        recording.commit();
        // Must follow the commit: facts removed earlier would be lost if the transaction failed.
        // If the program stops between the two, the facts remain and the next call finds their
        // occurrences already recorded.
        const storage::OwedFacts::WritesTogether oneWrite(&facts);
        for (const storage::OwedFact& fact : done) facts.remove(fact.identity, fact.taskId, fact.eventTime);
        for (const storage::OwedFact& fact : refused) facts.setAside(fact.identity, fact.taskId, fact.eventTime);
        return result;
    });
}

qint32 DueRowOf(const dao::Database& database, const storage::OwedFact& fact) {
    dao::Recordset rs = database.OpenRecordset(kDueRowSql, dao::dbOpenSnapshot,
                                               {vb::Variant(fact.taskId), vb::Variant(fact.eventTime)});
    // 0 stands for no due row, and AnsweredDueRows relies on it to skip such facts.
    const qint32 id = rs.Eof() ? 0 : rs.Value(u"ID").toLong();
    rs.Close();
    return id;
}

std::optional<TaskRecord> DueRowTask(const dao::Database& database, const storage::OwedFact& fact) {
    dao::Recordset rs =
        database.OpenRecordset(QStringLiteral("SELECT * FROM TasksShow WHERE TaskID = ? AND EventTime = ?"),
                               dao::dbOpenSnapshot, {vb::Variant(fact.taskId), vb::Variant(fact.eventTime)});
    std::optional<TaskRecord> task;
    if (!rs.Eof()) task = TaskRecordReader(rs).read();
    rs.Close();
    if (task) task->ID = fact.taskId;  // the row's own ID names no task
    return task;
}

QList<qint32> AnsweredDueRows(const dao::Database& database, const storage::OwedFacts& facts, const QString& key) {
    QList<qint32> rows;
    // Only an answer makes a fact of an occurrence the database holds: the others are looked
    // at no further.
    for (const storage::OwedFact& fact : facts.factsOf(key))
        if (fact.action != storage::OwedAction::None)
            if (const qint32 row = DueRowOf(database, fact); row != 0) rows.append(row);
    return rows;
}

qint64 OwedFactId(const storage::OwedFacts& facts, const storage::OwedFact& fact) {
    // A fact may come without its id; it is then looked up by identity, task and event time, and 0
    // means it is not kept.
    if (fact.id != 0) return fact.id;
    const storage::OwedFact* kept = facts.find(fact.identity, fact.taskId, fact.eventTime);
    return kept != nullptr ? kept->id : 0;
}

const storage::OwedFact* OwedFactById(const storage::OwedFacts& facts, qint64 id) { return facts.factById(id); }

QList<OccurrenceRow> OwedRowsOf(const dao::Database& database, const storage::OwedFacts& facts,
                                const QList<storage::OwedFact>& owed) {
    QList<OccurrenceRow> rows;
    rows.reserve(owed.size());
    Tasks tasks(database, kTaskRowSql);
    for (const storage::OwedFact& fact : owed) {
        // A copy, not a reference: the record that may replace it below comes from one
        // occurrence's due row and must not enter the cache for the task's other occurrences.
        std::optional<TaskRecord> task = tasks[fact.taskId];
        // A one-time task goes once it came due: an answered occurrence's due row holds its fields.
        if (!task && fact.action != storage::OwedAction::None) task = DueRowTask(database, fact);
        // A fact with no record to show, or one its task cannot have had, gives no row, so the
        // result may be shorter than the facts passed in.
        if (!task || !taskCouldHave(*task, fact.eventTime)) continue;
        OccurrenceRow row;
        row.key = OccurrenceKey::owed(OwedFactId(facts, fact));
        row.task = *task;
        row.EventTime = fact.eventTime;
        row.ExecutedTime = fact.executedTime;
        // A zero planned time means none was noted and becomes Null, so the row does not show the
        // zero date as a real one.
        row.PlannedTime = fact.plannedTime.isZero() ? vb::Variant::Null() : vb::Variant(fact.plannedTime);
        row.Missed = fact.missed;
        rows.append(row);
    }
    return rows;
}

QList<OccurrenceRow> OwedRows(const dao::Database& database, const storage::OwedFacts& facts, const QString& key,
                              bool dueList) {
    // Facts are chosen by key alone, without the path and file tests of OwedFactsOwner::owns.
    QList<storage::OwedFact> shown = facts.factsOf(key);
    if (dueList)
        shown.removeIf([](const storage::OwedFact& fact) {
            // An OK hides the reminder for good; a Later hides it until the fact is marked back.
            // Unanswered facts stay.
            return fact.action == storage::OwedAction::Ok || (fact.action == storage::OwedAction::Later && !fact.back);
        });
    else
        shown.removeIf([&database](const storage::OwedFact& fact) {
            // An answered occurrence that the database holds already has its own row there and
            // would appear twice. Unanswered facts pass without a query, as the action is tested
            // first.
            return fact.action != storage::OwedAction::None &&
                   occurrenceInDatabase(database, fact.taskId, fact.eventTime);
        });
    return OwedRowsOf(database, facts, shown);
}

}  // namespace scheduler
