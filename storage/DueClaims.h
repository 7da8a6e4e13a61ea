#pragma once
// Which copy of the program carries out a due reminder's action. Two copies may work on one
// task database (two sessions on a shared folder, two machines): each would run the reminder's
// program, open its file or send its e-mail before either removed the row. So a copy claims
// the row first, in a short transaction of its own (table DueClaims: the reminder's ID, who
// claimed it, when), and a copy that finds it claimed by another leaves it alone. The claim
// goes with the row.
//
// A claim whose holder ended without removing the row (a crash between the action and the
// removal) is taken over: at once when the holder ran on this machine and runs no more, after
// half an hour otherwise. Such an action may then run again (at least once), but two copies
// that both run never both carry it out.

#include "runtime/dao/Database.h"
#include "runtime/dao/Workspace.h"
#include "runtime/vb/VbDate.h"

namespace storage {

/// How long a claim of a copy on another machine holds before it counts as left behind.
inline constexpr qint64 kClaimHoldsSeconds = 30 * 60;

/// Whether `database` has the claims' table (the upgrade steps of a writable connection make
/// it).
bool HasDueClaims(const dao::Database& database);
/// Makes the claims' table.
void MakeDueClaims(const dao::Database& database);

enum class Claim {
    Ours,       ///< claimed now, or by this copy before
    Elsewhere,  ///< another copy that still runs holds it
    Gone,       ///< its row is gone: another copy carried it out (or the user removed it)
};

/// Claims due reminder `id` for this copy at `now`, in a transaction of `workspace`. Raises
/// the database's errors (a busy file: the action waits).
Claim ClaimDueReminder(const dao::Workspace& workspace, const dao::Database& database, qint32 id, vb::VbDate now);

/// Lets go of the claim of reminder `id` (its row is removed). Nothing when the file has no
/// claims' table.
void ForgetDueClaim(const dao::Database& database, qint32 id);

}  // namespace storage
