// The database session's claims on the due rows (storage/DueClaims.h): which copy of the program
// carries out a due reminder's action, and the minute's upkeep of the claims. Claims are kept in
// the file itself, while this copy can write it; a file that is unavailable is looked at again
// by a later pass.

#include "app/DatabaseSession.h"

#include "runtime/vb/Clock.h"
#include "storage/StorageState.h"

namespace session {

std::optional<storage::ClaimsKept> DatabaseSession::keepClaims(const QList<qint32>& listed) {
    if (gNotConnected || !gDatabaseOpen || gDatabase.isNothing() || !storage::databaseWritableNow()) return std::nullopt;
    const qint64 nowMs = vb::clock().monotonicMs();
    if (!claims_.upkeepDue(listed, nowMs) || !storage::availability().mayTryAt(vb::Now())) return std::nullopt;
    storage::ClaimsKept kept;
    if (!storage::availability().attempt(
            [&] { kept = claims_.keepUp(gWorkspace, gDatabase, listed, vb::clock().utcNow(), nowMs); }))
        return std::nullopt;
    return kept;
}

std::optional<storage::Claim> DatabaseSession::claim(qint32 dueRow) {
    storage::Claim claimed = storage::Claim::Elsewhere;
    if (!storage::availability().attempt([&] {
            claimed = claims_.claim(gWorkspace, gDatabase, dueRow, vb::clock().utcNow(), vb::clock().monotonicMs());
        }))
        return std::nullopt;
    return claimed;
}

void DatabaseSession::forgetClaims() { claims_.forgetFile(); }

}  // namespace session
