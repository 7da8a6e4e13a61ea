#pragma once
// Recording what is owed to a database once its file can be written again (storage/OwedFacts.h).
//
// Each owed occurrence goes through the one recording path (mCheckTasks::AddShow), where the
// history decides: an occurrence the history or the due list holds already (another copy of
// the program recorded it, or an earlier recording of these facts ended before it could forget
// them) is not recorded again. Facts go only into the database they were made for, a file
// known by the identity it carries at its own path:
// - the identity the connection claimed;
// - the identity the file carried when it was connected, where that was made for the file at
//   this path (a copy of the same database renamed over it); a copy elsewhere (a backup) that
//   became a database of its own takes none of them;
// - the identity the file carried when it was connected, for the facts made at this path while
//   it carried that identity (a copy restored or moved here from another path, which gets an
//   identity of its own as it becomes writable);
// - for facts made while the file had no identity (its path is their key), the same file at
//   that path: the inode noted with the facts (facts that noted none, and files whose system
//   makes inode numbers up: a file that carried no identity before this connection). Another
//   file without an identity at that path is another database.
// Facts of another database are left as they are, so that the user can be told.
//
// What is read back from the store is checked against its task before it is shown or recorded:
// an occurrence from before the day the task was made (its Created stamp, one day earlier for
// a clock that was a little wrong then) is no fact of it. Such a fact is set aside in the store
// (storage::OwedFacts::setAside). Tasks without a stamp (files of early versions) are taken at
// their word; occurrences from before the facts' time bound are set aside when the store is read.
//
// What the user did with an owed reminder is applied by the caller (scheduler/DueReminderEnd.h),
// inside the slice's transaction: a fact goes from the store only once the slice that recorded
// it and applied its answer is committed, so that a failure or an end in between neither loses
// the answer nor records the occurrence twice. A fact may stand for an occurrence the database
// holds already: the user answered its due row while the file could not be written
// (scheduler/OwedAnswer.h). The history finds it recorded, and the answer goes to that row.
//
// What the history says is what happened. A reminder that carries out its action without the
// user (a program, a file, an e-mail: scheduler::ActsWithoutAsking) did nothing while it was owed:
// its action waits for its due row. Once the file can be written, each such task's newest owed
// occurrence is recorded as the start's catch-up records a missed one (missed, executed now: its
// action runs once, now), and its older ones go into the history as missed, executed now, with no
// due row: no burst of late runs, and no executed time that never happened. What the user saw at
// its time (a message, a sound) is recorded at that time.
//
// Many facts are recorded in slices (core/WorkSlice.h): each call records the oldest facts its
// slice takes, bounded by time, in one transaction of its own, answers and all, and says how many
// are left; nothing is recorded twice (the history decides) and nothing is lost when the program
// ends between slices or is killed within one (a fact goes from the store only once its slice is
// committed).

#include "core/WorkSlice.h"
#include "runtime/dao/Database.h"
#include "runtime/dao/Workspace.h"
#include "scheduler/TaskLists.h"
#include "storage/OwedFacts.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace scheduler {

/// Which owed facts the database connected as `connection` answers to.
struct OwedFactsOwner {
    QString identity;          ///< claimed (or carried, while unclaimed)
    QString formerIdentity;    ///< carried before a claim made it a database of its own
    /// The former identity was made for the file at this path.
    bool formerIdentityHere = false;
    QString path;
    /// The file the connection has open ("device:inode"); empty where inode numbers tell nothing.
    QString file;
    /// Whether the file carried no identity before this connection's claim.
    bool carriedNone = false;
    /// The connection's number (storage::ConnectedDatabase).
    quint64 connection = 0;

    bool owns(const storage::OwedFact& fact) const;
    /// The database keys of the facts it may own.
    QStringList keys() const;
};

/// The owner the connected database (gDatabase at gDatabasePath) is.
OwedFactsOwner ConnectedOwner();

struct OwedRecording {
    qsizetype recorded = 0;        ///< occurrences written now
    qsizetype left = 0;            ///< facts the owner owns that this slice did not reach
    qsizetype alreadyRecorded = 0; ///< held by the history or the due list already
    qsizetype taskGone = 0;        ///< their task is no longer in the database: nothing to record
    qsizetype otherDatabase = 0;   ///< facts of another database, left as they are
    qsizetype setAside = 0;        ///< from before their task existed: set aside
    /// Facts whose reminder the user acted on, with the ID of their due row now (0: the due
    /// list no longer holds it).
    QList<std::pair<qint32, storage::OwedFact>> actions;
};

/// Whether `facts` holds anything `owner` owns.
bool OwesAny(const storage::OwedFacts& facts, const OwedFactsOwner& owner);

/// How many owed facts one recording takes at most, whatever time is left to its slice.
inline constexpr qsizetype kOwedFactsPerSlice = 1000;

/// What the caller does with a fact whose reminder the user answered, inside the slice's
/// transaction: `dueRow` is the ID of its due row now (0: the due list no longer holds it).
using OwedAnswerApplier = std::function<void(qint32 dueRow, const storage::OwedFact& fact)>;

/// Records the facts of `facts` that `owner` owns into `database`, the oldest that `slice` takes,
/// in one transaction of `workspace`, where `applyAnswer` applies each answer; once committed,
/// the facts recorded and answered are forgotten. A failure rolls it back, keeps every fact and
/// goes to the caller. Without `applyAnswer` the answered facts stay, listed in `actions`.
OwedRecording RecordOwedFacts(const dao::Workspace& workspace, const dao::Database& database,
                              storage::OwedFacts& facts, const OwedFactsOwner& owner, bool checkSingleReminders,
                              const OwedAnswerApplier& applyAnswer = {},
                              core::WorkSlice slice = core::WorkSlice(kOwedFactsPerSlice));

/// The ID the lists and the reminder handling know an owed fact by (OccurrenceKey::owed), the
/// same for the same occurrence while it is owed; and the fact such an ID names (nullptr: none).
qint64 OwedFactId(const storage::OwedFacts& facts, const storage::OwedFact& fact);
const storage::OwedFact* OwedFactById(const storage::OwedFacts& facts, qint64 id);

/// The rows the lists show for the facts owed under `key` while they are owed: the history's
/// rows of all, the due list's (`dueList`) of those whose reminder is due: not acted on yet, or
/// put off to a time that has come. Their keys name the facts (OwedFactId); a fact whose task is
/// gone, or that its task cannot have had, shows none. A fact of an occurrence the database
/// holds already (the user answered its reminder while the file could not be written) shows no
/// history row: the database's row is there.
QList<OccurrenceRow> OwedRows(const dao::Database& database, const storage::OwedFacts& facts, const QString& key,
                              bool dueList);

/// The ID of the due row of the fact's occurrence; 0 when the due list holds none.
qint32 DueRowOf(const dao::Database& database, const storage::OwedFact& fact);

/// The task's fields as the due row of the fact's occurrence holds them (its task may be gone:
/// a one-time task goes once it came due), with the task's ID; nothing when there is no such row.
std::optional<TaskRecord> DueRowTask(const dao::Database& database, const storage::OwedFact& fact);

/// The due rows of `database` whose reminder the user answered while the file could not be
/// written, owed under `key`: the due list shows the facts' rows (OwedRows) instead, and the
/// answer is applied to these rows once the file can be written.
QList<qint32> AnsweredDueRows(const dao::Database& database, const storage::OwedFacts& facts, const QString& key);

/// The rows of `owed`, as OwedRows makes them.
QList<OccurrenceRow> OwedRowsOf(const dao::Database& database, const storage::OwedFacts& facts,
                                const QList<storage::OwedFact>& owed);

}  // namespace scheduler
