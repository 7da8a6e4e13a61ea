#pragma once
// What becomes of a due reminder's row when the user is done with it, on the database alone (the
// reminder handling adds its popups and lists; the database session applies what the user did
// with a reminder while its file could not be written):
// - acknowledged (OK, or its sound or action carried out): the TasksShow row goes, its claim is
//   noted as carried out (storage/DueClaims.h), and the secret of its e-mail password goes with
//   the last row that names it (storage/TaskPasswords.h);
// - postponed (Remind Later): in one transaction the row becomes a postponed one-time task
//   (Type 6) that reminds at the new time, at the next start of the program or at every start.
//   The task keeps the chain of postponements: BasedID the task that began it, PreviousID the
//   task whose reminder was postponed. The history row is not touched;
// - put off to a time while the file could not be written, and back at that time before it could
//   be written again: recorded as the postponement and the postponed task's occurrence at that
//   time (its history row and due row), as a file that could be written would hold them by now;
//   put off again once back, each coming-back is recorded so, one after the other, each task
//   chained to the one before.

#include "scheduler/TaskRecord.h"

#include "runtime/dao/Database.h"
#include "runtime/dao/Workspace.h"
#include "runtime/vb/VbDate.h"
#include "runtime/vb/Variant.h"

#include <QList>

#include <optional>

namespace scheduler {

/// The due reminder's EmailPassword: the reference to its task's secret, read by the row's ID;
/// Null when the row is gone.
vb::Variant DueRowPassword(const dao::Database& database, qint32 dueRowId);

/// Due reminders acknowledged together in the caller's transaction: each row goes and its claim
/// is noted as carried out at once (add); the secrets of e-mail passwords that no row names any
/// longer go only once the caller has committed (forgetPasswords), so that a transaction rolled
/// back keeps the secret its rows still name.
class Acknowledgements {
public:
    explicit Acknowledgements(const dao::Database& database) : database_(database) {}
    /// Deletes the row `dueRowId` as acknowledged; nothing when it is gone already.
    void add(qint32 dueRowId);
    /// After the commit: the secrets that the rows acknowledged named and no row names now.
    void forgetPasswords();

private:
    const dao::Database& database_;
    QList<vb::Variant> passwords_;
};

/// Deletes the due reminder's row `dueRowId` as acknowledged; nothing when it is gone already.
/// Outside a transaction: its secret goes too, where no row names it any longer.
void AcknowledgeDueRow(const dao::Database& database, qint32 dueRowId);

/// Adds the postponed task and deletes the reminder `reminderId`, both or neither. `newTime`
/// the zero date: at the next start of the program, or at each start with `eachStartup`;
/// otherwise at `newTime` with its seconds dropped. `now` is the task's LastTime. Returns the
/// new task as stored; nothing, and nothing written, when the reminder is gone already
/// (acknowledged, postponed or deleted elsewhere). A failure rolls everything back and goes
/// to the caller.
std::optional<TaskRecord> PostponeReminder(const dao::Workspace& workspace, const dao::Database& database,
                                           qint32 reminderId, vb::VbDate newTime, bool eachStartup, vb::VbDate now);

/// A postponed task recorded as it came back: the task as stored, and its due reminder's row.
struct PostponedCameBack {
    TaskRecord task;
    qint32 dueRowId = 0;
};

/// The reminder `reminderId`, put off to `laterTo` (not the zero date) while the file could not
/// be written, came back at that time: PostponeReminder's task, and the occurrence it had at
/// `laterTo` recorded as the minute's check records it, all or nothing, in a transaction of
/// `workspace` (a level of the caller's, where one is open). The reminder that came back may be
/// answered again: its due row is the next one's `reminderId`. Nothing, and nothing written,
/// when the reminder is gone already.
std::optional<PostponedCameBack> RecordPostponedCameBack(const dao::Workspace& workspace,
                                                         const dao::Database& database, qint32 reminderId,
                                                         vb::VbDate laterTo, vb::VbDate now);

}  // namespace scheduler
