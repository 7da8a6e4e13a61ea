#include "storage/DueClaims.h"

#include "runtime/dao/DaoErrors.h"
#include "runtime/dao/Recordset.h"
#include "runtime/dao/TransactionGuard.h"
#include "storage/TaskQueries.h"

#include <utility>

namespace storage {

namespace {

const QString kTable = QStringLiteral("DueClaims");

struct Held {
    qint32 id = 0;
    QString holder;  ///< empty: nobody holds it
    QString claimed;  ///< as stored: only compared, never taken for a time
};

QList<Held> heldRows(const dao::Database& database, const QString& sql, const dao::Params& parameters) {
    dao::Recordset rows = database.OpenRecordset(sql, dao::dbOpenSnapshot, parameters);
    QList<Held> held;
    for (; !rows.Eof(); rows.MoveNext())
        held.append({rows.Value(u"ID").toLong(), rows.Value(u"Holder").toString(), rows.Value(u"Claimed").toString()});
    rows.Close();
    return held;
}

Held heldRow(const dao::Database& database, qint32 id) {
    const QList<Held> held = heldRows(
        database, QStringLiteral("SELECT ID, Holder, CAST(Claimed AS TEXT) AS Claimed FROM DueClaims WHERE ID = ?"),
        {vb::Variant(id)});
    return held.isEmpty() ? Held{id, {}, {}} : held.first();
}

void hold(const dao::Database& database, qint32 id, const QString& holder, vb::VbDate nowUtc) {
    database.Execute(QStringLiteral("INSERT OR REPLACE INTO DueClaims (ID, Holder, Claimed) VALUES (?, ?, ?)"),
                     {vb::Variant(id), vb::Variant(holder), vb::Variant(nowUtc)});
}

/// Removes a row that came back after it was carried out; its mark stays.
void removeCameBack(const dao::Database& database, qint32 id) {
    database.Execute(QStringLiteral("DELETE FROM TasksShow WHERE ID = ?"), {vb::Variant(id)});
}

/// Claims whose rows are gone (removed by a user's command, or by an older copy that kept no
/// marks) would hold nothing; marks of rows carried out long ago are let go.
void dropStaleClaims(const dao::Database& database, vb::VbDate nowUtc) {
    database.Execute(QStringLiteral("DELETE FROM DueClaims WHERE Holder <> ? AND ID NOT IN (SELECT ID FROM TasksShow)"),
                     {vb::Variant(kCarriedOutHolder)});
    database.Execute(QStringLiteral("DELETE FROM DueClaims WHERE Holder = ? AND Claimed < ?"),
                     {vb::Variant(kCarriedOutHolder),
                      vb::Variant(vb::VbDate::fromSerialSeconds(nowUtc.serialSeconds() - kCarriedOutKeptSeconds))});
}

}  // namespace

bool HasDueClaims(const dao::Database& database) { return database.TableDefs().Contains(kTable); }

void MakeDueClaims(const dao::Database& database) {
    database.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS DueClaims "
                                    "(ID INTEGER PRIMARY KEY, Holder TEXT NOT NULL, Claimed DATETIME NOT NULL)"));
}

bool ClaimLeftBehind(const QString& holder, qint64 unchangedForMs, const os::ProcessVantage& vantage) {
    switch (os::stateOfProcess(holder, vantage)) {
    case os::ProcessState::Running: return false;
    case os::ProcessState::Gone: return true;
    case os::ProcessState::Unknown: break;
    }
    return unchangedForMs >= kClaimLeaseMs;
}

DueClaimKeeper::DueClaimKeeper(QString holder) : holder_(std::move(holder)) {}

Claim DueClaimKeeper::claim(const dao::Workspace& workspace, const dao::Database& database, qint32 id,
                            vb::VbDate nowUtc, qint64 nowMs) {
    // A file made before claims were kept and not written since: as before, this copy acts.
    if (!HasDueClaims(database)) return Claim::Ours;
    // A claim this copy holds and renewed lately needs no write (the file may be held by
    // another program now): no other copy takes it before its lease ends.
    if (renewedLately(nowMs) && heldRow(database, id).holder == holder_) return Claim::Ours;
    dao::TransactionGuard claim(workspace);
    const Held held = heldRow(database, id);
    if (held.holder == kCarriedOutHolder) {
        removeCameBack(database, id);
        claim.commit();
        return Claim::Gone;
    }
    // What this copy read of the row may be older than another copy's removal of it.
    if (!schema::anyRow(database, QStringLiteral("SELECT ID FROM TasksShow WHERE ID = ?"), {vb::Variant(id)}))
        return Claim::Gone;
    if (!held.holder.isEmpty() && held.holder != holder_ && !leftBehind(id, held.holder, held.claimed, nowMs))
        return Claim::Elsewhere;
    hold(database, id, holder_, nowUtc);
    renewMine(database, nowUtc);
    claim.commit();
    lastRenewalMs_ = nowMs;
    return Claim::Ours;
}

bool DueClaimKeeper::upkeepDue(const QList<qint32>& listed, qint64 nowMs) const {
    if (!lastUpkeepMs_ || nowMs - *lastUpkeepMs_ >= kClaimRenewalMs || nowMs < *lastUpkeepMs_) return true;
    for (const qint32 id : listed)
        if (!looked_.contains(id)) return true;
    return false;
}

ClaimsKept DueClaimKeeper::keepUp(const dao::Workspace& workspace, const dao::Database& database,
                                  const QList<qint32>& listed, vb::VbDate nowUtc, qint64 nowMs) {
    ClaimsKept kept;
    if (!HasDueClaims(database)) return kept;
    dao::TransactionGuard upkeep(workspace);
    dropStaleClaims(database, nowUtc);
    renewMine(database, nowUtc);
    for (const qint32 id : listed)
        database.Execute(QStringLiteral("INSERT OR IGNORE INTO DueClaims (ID, Holder, Claimed) "
                                        "SELECT ID, ?, ? FROM TasksShow WHERE ID = ?"),
                         {vb::Variant(holder_), vb::Variant(nowUtc), vb::Variant(id)});
    const QList<Held> others = heldRows(
        database,
        QStringLiteral("SELECT c.ID, c.Holder, CAST(c.Claimed AS TEXT) AS Claimed FROM DueClaims c "
                       "JOIN TasksShow s ON s.ID = c.ID WHERE c.Holder <> ?"),
        {vb::Variant(holder_)});
    QHash<qint32, Seen> stillSeen;
    for (const Held& held : others) {
        if (held.holder == kCarriedOutHolder) {
            removeCameBack(database, held.id);
            kept.cameBack.append(held.id);
        } else if (leftBehind(held.id, held.holder, held.claimed, nowMs)) {
            hold(database, held.id, holder_, nowUtc);
            kept.takenOver.append(held.id);
        } else {
            stillSeen.insert(held.id, seen_.value(held.id));
        }
    }
    upkeep.commit();
    seen_ = std::move(stillSeen);
    looked_ = QSet<qint32>(listed.begin(), listed.end());
    lastRenewalMs_ = nowMs;
    lastUpkeepMs_ = nowMs;
    return kept;
}

void DueClaimKeeper::CarriedOut(const dao::Database& database, qint32 id, vb::VbDate nowUtc) {
    try {
        hold(database, id, kCarriedOutHolder, nowUtc);
    } catch (const vb::VbError& error) {
        if (error.number() != dao::err::kTableNotFound) throw;
    }
}

void DueClaimKeeper::forgetFile() {
    seen_.clear();
    looked_.clear();
    lastRenewalMs_.reset();
    lastUpkeepMs_.reset();
}

qint64 DueClaimKeeper::unchangedForMs(qint32 id, const QString& holder, const QString& claimed, qint64 nowMs) {
    const auto seen = seen_.find(id);
    if (seen == seen_.end() || seen->holder != holder || seen->claimed != claimed || nowMs < seen->sinceMs) {
        seen_.insert(id, {holder, claimed, nowMs});
        return 0;
    }
    return nowMs - seen->sinceMs;
}

bool DueClaimKeeper::leftBehind(qint32 id, const QString& holder, const QString& claimed, qint64 nowMs) {
    return ClaimLeftBehind(holder, unchangedForMs(id, holder, claimed, nowMs));
}

bool DueClaimKeeper::renewedLately(qint64 nowMs) const {
    return lastRenewalMs_ && nowMs >= *lastRenewalMs_ && nowMs - *lastRenewalMs_ < kClaimLeaseMs - kClaimRenewalMs;
}

void DueClaimKeeper::renewMine(const dao::Database& database, vb::VbDate nowUtc) {
    database.Execute(QStringLiteral("UPDATE DueClaims SET Claimed = ? WHERE Holder = ?"),
                     {vb::Variant(nowUtc), vb::Variant(holder_)});
}

}  // namespace storage
