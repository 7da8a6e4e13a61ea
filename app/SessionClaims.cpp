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
    // Between the minute's upkeep, a short read every few seconds finds the rows another copy
    // acknowledged or postponed, whose popups stand here meanwhile.
    const bool upkeep = claims_.upkeepDue(listed, nowMs);
    if (!upkeep && !claims_.listedLookDue(nowMs)) return std::nullopt;
    if (!storage::availability().mayTryAt(vb::Now())) return std::nullopt;
    storage::ClaimsKept kept;
    if (!storage::availability().attempt([&] {
            if (upkeep) kept = claims_.keepUp(gWorkspace, gDatabase, listed, vb::clock().utcNow(), nowMs);
            else kept.closed = claims_.closedOf(gDatabase, listed, nowMs);
        }))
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

std::optional<QHash<qint32, storage::Claim>> DatabaseSession::startRuns(const QList<qint32>& dueRows) {
    QHash<qint32, storage::Claim> claimed;
    if (!storage::availability().attempt([&] {
            claimed = claims_.startRuns(gWorkspace, gDatabase, dueRows, vb::clock().utcNow(), vb::clock().monotonicMs());
        }))
        return std::nullopt;
    return claimed;
}

void DatabaseSession::runFailed(qint32 dueRow) { claims_.heldAgain(gDatabase, dueRow, vb::clock().utcNow()); }

void DatabaseSession::forgetClaims() { claims_.forgetFile(); }

}  // namespace session
