#include "storage/DueClaims.h"

#include "runtime/dao/DaoErrors.h"
#include "runtime/dao/Recordset.h"
#include "runtime/dao/TransactionGuard.h"
#include "storage/TaskQueries.h"

#include <optional>
#include <utility>

namespace storage {

namespace {

const QString kTable = QStringLiteral("DueClaims");
const QString kWatchersTable = QStringLiteral("DueClaimWatchers");

struct Held {
    qint32 id = 0;
    QString holder;  ///< empty: nobody holds it
    QString claimed;  ///< as stored: only compared, never taken for a time
};

/// The rows of a query whose columns are ID, Holder and Claimed, read whole before the caller
/// writes to the tables they come from.
QList<Held> heldRows(const dao::Database& database, const QString& sql, const dao::Params& parameters) {
    dao::Recordset rows = database.OpenRecordset(sql, dao::dbOpenForwardOnly, parameters);
    QList<Held> held;
    for (; !rows.Eof(); rows.MoveNext())
        held.append({rows.Fields(0).Value().toLong(), rows.Fields(1).Value().toString(),
                     rows.Fields(2).Value().toString()});
    rows.Close();
    return held;
}

Held heldRow(const dao::Database& database, qint32 id) {
    const QList<Held> held = heldRows(
        database, QStringLiteral("SELECT ID, Holder, CAST(Claimed AS TEXT) AS Claimed FROM DueClaims WHERE ID = ?"),
        {vb::Variant(id)});
    return held.isEmpty() ? Held{id, {}, {}} : held.first();
}

/// Every due row with its holder (empty for a row nobody holds), but those `self` holds: a copy
/// that holds tens of thousands of open reminders looks at none of them each minute.
QList<Held> dueRowsNotHeldBy(const dao::Database& database, const QString& self) {
    return heldRows(database,
                    QStringLiteral("SELECT s.ID AS ID, coalesce(c.Holder, '') AS Holder, "
                                   "coalesce(CAST(c.Claimed AS TEXT), '') AS Claimed "
                                   "FROM TasksShow s LEFT JOIN DueClaims c ON c.ID = s.ID "
                                   "WHERE c.Holder IS NULL OR c.Holder <> ?"),
                    {vb::Variant(self)});
}

/// Whether `self` holds a due row, or has started its action.
bool holdsDueRow(const dao::Database& database, const QString& self) {
    return schema::anyRow(database,
                          QStringLiteral("SELECT c.ID FROM DueClaims c JOIN TasksShow s ON s.ID = c.ID "
                                         "WHERE c.Holder IN (?, ?) LIMIT 1"),
                          {vb::Variant(self), vb::Variant(StartedBy(self))});
}

/// The copy that started the action of a row held as `holder`; nothing for a claim.
std::optional<QString> starterOf(const QString& holder) {
    if (!holder.startsWith(StartedBy(QString()))) return std::nullopt;
    return holder.mid(StartedBy(QString()).size());
}

void hold(const dao::Database& database, qint32 id, const QString& holder, vb::VbDate nowUtc) {
    database.Execute(QStringLiteral("INSERT OR REPLACE INTO DueClaims (ID, Holder, Claimed) VALUES (?, ?, ?)"),
                     {vb::Variant(id), vb::Variant(holder), vb::Variant(nowUtc)});
}

/// Holds every row of `ids` for `holder` in one statement: a start that finds tens of thousands
/// of open reminders to hold writes them at once, not with a statement of its own each.
void holdAll(const dao::Database& database, const QList<qint32>& ids, const QString& holder, vb::VbDate nowUtc) {
    if (ids.isEmpty()) return;
    QString list = QStringLiteral("[");
    for (const qint32 id : ids) list += QString::number(id) + QLatin1Char(',');
    list.back() = QLatin1Char(']');
    database.Execute(QStringLiteral("INSERT OR REPLACE INTO DueClaims (ID, Holder, Claimed) "
                                    "SELECT value, ?, ? FROM json_each(?)"),
                     {vb::Variant(holder), vb::Variant(nowUtc), vb::Variant(list)});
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

/// Whether a claim of a holder in `state`, unchanged for `unchangedForMs`, no longer holds.
bool leftBehindIn(os::ProcessState state, qint64 unchangedForMs) {
    switch (state) {
    case os::ProcessState::Running: return false;
    case os::ProcessState::Gone: return true;
    case os::ProcessState::Unknown: break;
    }
    return unchangedForMs >= kClaimLeaseMs;
}

/// How long what `watched` holds under `key` has looked as `holder` and `renewed` say now; a
/// first look, or a change, starts the count.
template <class Key>
qint64 unchangedForMs(QHash<Key, WatchedSince>& watched, const Key& key, const QString& holder, const QString& renewed,
                      qint64 nowMs) {
    const auto seen = watched.find(key);
    if (seen == watched.end() || seen->holder != holder || seen->renewed != renewed || nowMs < seen->sinceMs) {
        watched.insert(key, {holder, renewed, nowMs});
        return 0;
    }
    return nowMs - seen->sinceMs;
}

}  // namespace

QString StartedBy(const QString& holder) { return QStringLiteral("started by ") + holder; }

bool HasDueClaims(const dao::Database& database) {
    return database.TableDefs().Contains(kTable) && database.TableDefs().Contains(kWatchersTable);
}

void MakeDueClaims(const dao::Database& database) {
    database.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS DueClaims "
                                    "(ID INTEGER PRIMARY KEY, Holder TEXT NOT NULL, Claimed DATETIME NOT NULL)"));
    database.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS DueClaimWatchers "
                                    "(Watcher TEXT PRIMARY KEY, Renewed DATETIME NOT NULL)"));
}

void HoldRecorded(const dao::Database& database, qint32 id, vb::VbDate nowUtc, const QString& holder) {
    try {
        hold(database, id, holder, nowUtc);
    } catch (const vb::VbError& error) {
        if (error.number() != dao::err::kTableNotFound) throw;
    }
}

bool ClaimLeftBehind(const QString& holder, qint64 unchangedForMs, const os::ProcessVantage& vantage) {
    return leftBehindIn(os::stateOfProcess(holder, vantage), unchangedForMs);
}

DueClaimKeeper::DueClaimKeeper(QString holder) : holder_(std::move(holder)) {}

Claim DueClaimKeeper::claim(const dao::Workspace& workspace, const dao::Database& database, qint32 id,
                            vb::VbDate nowUtc, qint64 nowMs) {
    // A file made before claims were kept and not written since: as before, this copy acts.
    if (!HasDueClaims(database)) return Claim::Ours;
    // A claim this copy holds and looked after lately needs no write (the file may be held by
    // another program now): no other copy takes it before its lease ends.
    if (keptLately(nowMs) && heldRow(database, id).holder == holder_) return Claim::Ours;
    dao::TransactionGuard claim(workspace);
    const Claim claimed = mayClaim(database, id, nowMs);
    if (claimed == Claim::Ours) {
        hold(database, id, holder_, nowUtc);
        renewMine(database, nowUtc);
    }
    claim.commit();
    if (claimed == Claim::Ours) lastKeptMs_ = nowMs;
    return claimed;
}

Claim DueClaimKeeper::mayClaim(const dao::Database& database, qint32 id, qint64 nowMs) const {
    const Held held = heldRow(database, id);
    if (held.holder == kCarriedOutHolder) {
        removeCameBack(database, id);
        return Claim::Gone;
    }
    // What this copy read of the row may be older than another copy's removal of it.
    if (!schema::anyRow(database, QStringLiteral("SELECT ID FROM TasksShow WHERE ID = ?"), {vb::Variant(id)}))
        return Claim::Gone;
    // An action started is never started again: a copy that runs (this one too) removes its row
    // or holds it again; one that is gone carried it out.
    if (const std::optional<QString> starter = starterOf(held.holder)) {
        if (*starter == holder_ || !leftBehindAsWatched(id, *starter, held.claimed, nowMs)) return Claim::Elsewhere;
        removeCameBack(database, id);
        return Claim::Gone;
    }
    if (!held.holder.isEmpty() && held.holder != holder_ && !leftBehindAsWatched(id, held.holder, held.claimed, nowMs))
        return Claim::Elsewhere;
    return Claim::Ours;
}

QHash<qint32, Claim> DueClaimKeeper::startRuns(const dao::Workspace& workspace, const dao::Database& database,
                                               const QList<qint32>& ids, vb::VbDate nowUtc, qint64 nowMs) {
    QHash<qint32, Claim> claims;
    if (!HasDueClaims(database)) {
        for (const qint32 id : ids) claims.insert(id, Claim::Ours);
        return claims;
    }
    dao::TransactionGuard start(workspace);
    for (const qint32 id : ids) {
        const Claim claimed = mayClaim(database, id, nowMs);
        // Marked before its action starts: nothing that happens to this copy from the commit on
        // makes it run again.
        if (claimed == Claim::Ours) hold(database, id, StartedBy(holder_), nowUtc);
        claims.insert(id, claimed);
    }
    start.commit();
    return claims;
}

void DueClaimKeeper::heldAgain(const dao::Database& database, qint32 id, vb::VbDate nowUtc) const {
    if (!HasDueClaims(database)) return;
    database.Execute(QStringLiteral("UPDATE DueClaims SET Holder = ?, Claimed = ? WHERE ID = ? AND Holder = ?"),
                     {vb::Variant(holder_), vb::Variant(nowUtc), vb::Variant(id), vb::Variant(StartedBy(holder_))});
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
    // Read before rows that came back are removed again: those go as cameBack, once.
    kept.closed = notOpen(database, listed);
    lastListedLookMs_ = nowMs;
    if (!HasDueClaims(database)) return kept;
    // Something came due since the last look: the file is written in this minute anyway, and
    // what went stale meanwhile is let go with it (never on its own, in a minute at rest).
    bool tidy = false;
    for (const qint32 id : listed) tidy = tidy || !looked_.contains(id);
    const QSet<qint32> listedNow(listed.begin(), listed.end());
    // Between two looks that lie far apart this copy's mark went unrenewed (the file was busy,
    // or could not be written here): a holder that took this copy for ended may have stopped
    // renewing meanwhile, so what was watched counts afresh.
    if (lastUpkeepMs_ && (nowMs < *lastUpkeepMs_ || nowMs - *lastUpkeepMs_ > kWatchGapMs)) seen_.clear();
    dao::TransactionGuard upkeep(workspace);
    QHash<qint32, WatchedSince> stillSeen;
    bool holdsAny = holdsDueRow(database, holder_);
    bool watching = false;
    // The rows this copy holds from this look on, written together once all are known.
    QList<qint32> toHold;
    const auto takeOver = [&](qint32 id) {
        toHold.append(id);
        kept.takenOver.append(id);
        holdsAny = true;
    };
    // Every row of one holder finds the same: its process is looked at once.
    QHash<QString, os::ProcessState> states;
    const auto stateOf = [&states](const QString& holder) {
        const auto known = states.constFind(holder);
        return known != states.constEnd() ? *known : *states.insert(holder, os::stateOfProcess(holder));
    };
    for (const Held& held : dueRowsNotHeldBy(database, holder_)) {
        if (held.holder == kCarriedOutHolder) {
            removeCameBack(database, held.id);
            kept.cameBack.append(held.id);
        } else if (held.holder.isEmpty() && listedNow.contains(held.id)) {
            // A row this copy lists is held from its first look.
            toHold.append(held.id);
            holdsAny = true;
        } else if (held.holder.isEmpty()) {
            // Another waits a minute for the copy that may be about to claim it.
            if (unchangedForMs(seen_, held.id, {}, {}, nowMs) >= kUnclaimedTakenAfterMs) takeOver(held.id);
            else stillSeen.insert(held.id, seen_.value(held.id));
        } else {
            // A row whose action was started is watched as its starter's claim, and removed as
            // carried out once that copy is gone.
            const std::optional<QString> starter = starterOf(held.holder);
            const QString& holder = starter ? *starter : held.holder;
            if (holder == holder_) continue;  // this copy's own run: it removes the row, or holds it again
            const os::ProcessState state = stateOf(holder);
            const bool unknown = state == os::ProcessState::Unknown;
            if (leftBehindIn(state, unknown ? unchangedForMs(seen_, held.id, held.holder, held.claimed, nowMs) : 0)) {
                if (starter) {
                    removeCameBack(database, held.id);
                    kept.cameBack.append(held.id);
                } else {
                    takeOver(held.id);
                }
            } else if (unknown) {
                watching = true;
                stillSeen.insert(held.id, seen_.value(held.id));
            }
        }
    }
    holdAll(database, toHold, holder_, nowUtc);
    tidy = tidy || !kept.takenOver.isEmpty() || !kept.cameBack.isEmpty();
    // This copy's mark says that it watches; it goes once nothing is left to watch.
    if (watching)
        database.Execute(QStringLiteral("INSERT OR REPLACE INTO DueClaimWatchers (Watcher, Renewed) VALUES (?, ?)"),
                         {vb::Variant(holder_), vb::Variant(nowUtc)});
    else if (schema::anyRow(database, QStringLiteral("SELECT Watcher FROM DueClaimWatchers WHERE Watcher = ?"),
                            {vb::Variant(holder_)}))
        database.Execute(QStringLiteral("DELETE FROM DueClaimWatchers WHERE Watcher = ?"), {vb::Variant(holder_)});
    if (holdsAny && watchedByAnother(database, nowMs, tidy)) renewMine(database, nowUtc);
    if (tidy) dropStaleClaims(database, nowUtc);
    upkeep.commit();
    seen_ = std::move(stillSeen);
    looked_ = listedNow;
    // Renewed or not, this copy's claims hold until a lease after this look: a copy that
    // watches them counts from its own first look, whose mark this copy answers at its next.
    lastKeptMs_ = nowMs;
    lastUpkeepMs_ = nowMs;
    return kept;
}

bool DueClaimKeeper::listedLookDue(qint64 nowMs) const {
    return !lastListedLookMs_ || nowMs - *lastListedLookMs_ >= kListedLookMs || nowMs < *lastListedLookMs_;
}

QList<qint32> DueClaimKeeper::closedOf(const dao::Database& database, const QList<qint32>& listed, qint64 nowMs) {
    lastListedLookMs_ = nowMs;
    if (listed.isEmpty()) return {};
    // A copy with many reminders open looks every few seconds for days: at rest, the look costs
    // one pragma instead of reading every open row.
    const qint64 version = database.DataVersion();
    if (openRowsReadOn_.lock() == database.connection() && version == openRowsReadAtVersion_) return {};
    QList<qint32> closed = notOpen(database, listed);
    // Only a read that went through stands for the version: a busy file is read at the next look.
    openRowsReadOn_ = database.connection();
    openRowsReadAtVersion_ = version;
    return closed;
}

QList<qint32> DueClaimKeeper::notOpen(const dao::Database& database, const QList<qint32>& listed) {
    if (listed.isEmpty()) return {};
    // Every open row's ID, read in one go from the key: one statement however long the list.
    dao::Recordset rows = database.OpenRecordset(QStringLiteral("SELECT ID FROM TasksShow"), dao::dbOpenForwardOnly);
    QSet<qint32> open;
    for (; !rows.Eof(); rows.MoveNext()) open.insert(rows.Fields(0).Value().toLong());
    rows.Close();
    QList<qint32> closed;
    for (const qint32 id : listed)
        if (!open.contains(id)) closed.append(id);
    return closed;
}

void DueClaimKeeper::CarriedOut(const dao::Database& database, qint32 id, vb::VbDate nowUtc) {
    HoldRecorded(database, id, nowUtc, kCarriedOutHolder);
}

void DueClaimKeeper::forgetFile() {
    seen_.clear();
    marksSeen_.clear();
    looked_.clear();
    lastKeptMs_.reset();
    lastUpkeepMs_.reset();
    lastListedLookMs_.reset();
    openRowsReadOn_.reset();
}

bool DueClaimKeeper::leftBehindAsWatched(qint32 id, const QString& holder, const QString& claimed,
                                         qint64 nowMs) const {
    const auto seen = seen_.constFind(id);
    const bool watchedAsItIs = seen != seen_.constEnd() && seen->holder == holder && seen->renewed == claimed &&
                               nowMs >= seen->sinceMs && lastUpkeepMs_ && nowMs - *lastUpkeepMs_ <= kWatchGapMs;
    return ClaimLeftBehind(holder, watchedAsItIs ? nowMs - seen->sinceMs : 0);
}

bool DueClaimKeeper::watchedByAnother(const dao::Database& database, qint64 nowMs, bool tidy) {
    dao::Recordset marks = database.OpenRecordset(
        QStringLiteral("SELECT Watcher, CAST(Renewed AS TEXT) AS Renewed FROM DueClaimWatchers WHERE Watcher <> ?"),
        dao::dbOpenSnapshot, {vb::Variant(holder_)});
    QHash<QString, WatchedSince> stillSeen;
    QStringList ended;
    bool watched = false;
    for (; !marks.Eof(); marks.MoveNext()) {
        const QString watcher = marks.Value(u"Watcher").toString();
        const QString renewed = marks.Value(u"Renewed").toString();
        const qint64 unchanged = unchangedForMs(marksSeen_, watcher, watcher, renewed, nowMs);
        stillSeen.insert(watcher, marksSeen_.value(watcher));
        // A mark lives as a claim does: while its watcher runs, or changes within a lease.
        if (ClaimLeftBehind(watcher, unchanged)) ended << watcher;
        else watched = true;
    }
    marks.Close();
    marksSeen_ = std::move(stillSeen);
    if (tidy)
        for (const QString& watcher : ended)
            database.Execute(QStringLiteral("DELETE FROM DueClaimWatchers WHERE Watcher = ?"), {vb::Variant(watcher)});
    return watched;
}

bool DueClaimKeeper::keptLately(qint64 nowMs) const {
    return lastKeptMs_ && nowMs >= *lastKeptMs_ && nowMs - *lastKeptMs_ < kClaimLeaseMs - kClaimRenewalMs;
}

void DueClaimKeeper::renewMine(const dao::Database& database, vb::VbDate nowUtc) {
    database.Execute(QStringLiteral("UPDATE DueClaims SET Claimed = ? WHERE Holder IN (?, ?)"),
                     {vb::Variant(nowUtc), vb::Variant(holder_), vb::Variant(StartedBy(holder_))});
}

}  // namespace storage
