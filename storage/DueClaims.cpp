#include "storage/DueClaims.h"

#include "runtime/dao/DaoErrors.h"
#include "runtime/dao/Recordset.h"
#include "runtime/dao/TransactionGuard.h"
#include "runtime/os/ProcessIdentity.h"
#include "storage/TaskQueries.h"

namespace storage {

namespace {

const QString kTable = QStringLiteral("DueClaims");

/// A claim that no running copy holds any more.
bool leftBehind(const QString& holder, vb::VbDate claimed, vb::VbDate now) {
    switch (os::stateOfProcess(holder)) {
    case os::ProcessState::Running: return false;
    case os::ProcessState::Gone: return true;
    case os::ProcessState::Unknown: break;
    }
    // A clock set back makes the claim younger, never older.
    return now.serialSeconds() - claimed.serialSeconds() >= kClaimHoldsSeconds;
}

struct Holder {
    QString holder;  ///< empty: nobody claimed it
    vb::VbDate since;
};

Holder holderOf(const dao::Database& database, qint32 id) {
    dao::Recordset held = database.OpenRecordset(QStringLiteral("SELECT Holder, Claimed FROM DueClaims WHERE ID = ?"),
                                                 dao::dbOpenSnapshot, {vb::Variant(id)});
    Holder holder;
    if (!held.Eof()) holder = {held.Value(u"Holder").toString(), held.Value(u"Claimed").toDate()};
    held.Close();
    return holder;
}

}  // namespace

bool HasDueClaims(const dao::Database& database) { return database.TableDefs().Contains(kTable); }

void MakeDueClaims(const dao::Database& database) {
    database.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS DueClaims "
                                    "(ID INTEGER PRIMARY KEY, Holder TEXT NOT NULL, Claimed DATETIME NOT NULL)"));
}

Claim ClaimDueReminder(const dao::Workspace& workspace, const dao::Database& database, qint32 id, vb::VbDate now) {
    // A file made before claims were kept and not written since: as before, this copy acts.
    if (!HasDueClaims(database)) return Claim::Ours;
    const QString me = os::processIdentity();
    // A claim this copy holds needs no write (the file may be held by another program now).
    if (holderOf(database, id).holder == me) return Claim::Ours;
    dao::TransactionGuard claim(workspace);
    // What this copy read of the row may be older than another copy's removal of it.
    if (!schema::anyRow(database, QStringLiteral("SELECT ID FROM TasksShow WHERE ID = ?"), {vb::Variant(id)}))
        return Claim::Gone;
    const Holder held = holderOf(database, id);
    if (!held.holder.isEmpty() && held.holder != me && !leftBehind(held.holder, held.since, now)) return Claim::Elsewhere;
    database.Execute(QStringLiteral("INSERT OR REPLACE INTO DueClaims (ID, Holder, Claimed) VALUES (?, ?, ?)"),
                     {vb::Variant(id), vb::Variant(me), vb::Variant(now)});
    claim.commit();
    return Claim::Ours;
}

void ForgetDueClaim(const dao::Database& database, qint32 id) {
    try {
        database.Execute(QStringLiteral("DELETE FROM DueClaims WHERE ID = ?"), {vb::Variant(id)});
    } catch (const vb::VbError& error) {
        if (error.number() != dao::err::kTableNotFound) throw;
    }
}

}  // namespace storage
