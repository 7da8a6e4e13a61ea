#pragma once
// Which copy of the program carries out a due reminder. Two copies may work on one task
// database (two sessions on a shared folder, two machines, a copy in a container): each would
// run the reminder's program, open its file or send its e-mail before either removed the row.
// So every due row a copy lists is held by that copy (table DueClaims: the row's ID, who holds
// it, since when in UTC), a copy claims the row before its action in a short transaction of
// its own, and a copy that finds it held by another that still runs leaves it alone.
//
// A holder is named by machine id, boot id, PID namespace and process
// (runtime/os/ProcessIdentity.h). A holder this copy can see is gone when its process ended
// or its machine started again. One it cannot see (another machine, another PID namespace, a
// /proc that hides it) holds its rows for a lease: it renews its claims every minute, and a
// claim that stays as it is for a whole lease, as this copy's steady clock counts, is left
// behind. Wall clocks of two machines, or one clock stepped, never shorten a lease.
//
// Every minute a running copy takes over the rows whose holder is gone, also rows it never
// listed, so that what a copy that ended had recorded is carried out within about a minute.
// An action so taken over may run again (its holder may have ended between the action and the
// removal), but two copies that both run never both carry it out.
//
// A row removed after it was carried out leaves its claim behind, marked so: a row that comes
// back into the file (a copy of the file put back, a sync tool) is removed again instead of
// being carried out twice.

#include "runtime/dao/Database.h"
#include "runtime/dao/Workspace.h"
#include "runtime/os/ProcessIdentity.h"
#include "runtime/vb/VbDate.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace storage {

/// How long a claim of a holder this copy cannot see holds without being renewed.
inline constexpr qint64 kClaimLeaseMs = 5 * 60 * 1000;
/// How often a copy renews its claims (and looks for rows left behind).
inline constexpr qint64 kClaimRenewalMs = 60 * 1000;
/// How long the mark of a row carried out is kept.
inline constexpr qint64 kCarriedOutKeptSeconds = 30LL * 24 * 60 * 60;
/// The holder of a row that was carried out and removed.
inline const QString kCarriedOutHolder = QStringLiteral("carried out");

/// Whether `database` has the claims' table (the upgrade steps of a writable connection make
/// it).
bool HasDueClaims(const dao::Database& database);
/// Makes the claims' table.
void MakeDueClaims(const dao::Database& database);

/// True when the claim of `holder`, unchanged for `unchangedForMs` as this copy watched it, no
/// longer holds: its holder surely ended, or it could not be seen and its lease ran out.
bool ClaimLeftBehind(const QString& holder, qint64 unchangedForMs,
                     const os::ProcessVantage& vantage = os::thisProcessVantage());

enum class Claim {
    Ours,       ///< claimed now, or by this copy before
    Elsewhere,  ///< another copy that still runs holds it
    Gone,       ///< its row is gone (carried out by another copy, or removed), or came back
                ///< after it was carried out and is removed again
};

/// What the minute's look at the claims found.
struct ClaimsKept {
    QList<qint32> takenOver;  ///< rows whose holder was gone: this copy holds them now
    QList<qint32> cameBack;   ///< rows carried out before, back in the file: removed again
};

/// The claims of this copy of the program on one task database.
class DueClaimKeeper {
public:
    explicit DueClaimKeeper(QString holder = os::processIdentity());

    /// Claims due reminder `id` before its action, in a transaction of `workspace`. Raises
    /// the database's errors (a busy file: the action waits).
    Claim claim(const dao::Workspace& workspace, const dao::Database& database, qint32 id, vb::VbDate nowUtc,
                qint64 nowMs);

    /// True when the claims want looking after: a minute has passed, or `listed` holds a row
    /// not looked at yet.
    bool upkeepDue(const QList<qint32>& listed, qint64 nowMs) const;
    /// Renews this copy's claims, holds the rows it lists that nobody holds, takes over the
    /// rows whose holder is gone and removes the rows that came back; in one transaction.
    ClaimsKept keepUp(const dao::Workspace& workspace, const dao::Database& database, const QList<qint32>& listed,
                      vb::VbDate nowUtc, qint64 nowMs);

    /// Row `id` was carried out and is removed: its claim stays as the mark of it. Nothing
    /// when the file has no claims' table.
    static void CarriedOut(const dao::Database& database, qint32 id, vb::VbDate nowUtc);

    /// Another file is taken into use: what was watched and written concerns the old one.
    void forgetFile();

    const QString& holder() const { return holder_; }

private:
    struct Seen {
        QString holder;
        QString claimed;
        qint64 sinceMs = 0;
    };
    /// How long the claim of `id` has looked as it does now.
    qint64 unchangedForMs(qint32 id, const QString& holder, const QString& claimed, qint64 nowMs);
    bool leftBehind(qint32 id, const QString& holder, const QString& claimed, qint64 nowMs);
    /// This copy's claims were renewed recently enough that no other copy can have taken one.
    bool renewedLately(qint64 nowMs) const;
    void renewMine(const dao::Database& database, vb::VbDate nowUtc);

    QString holder_;
    QHash<qint32, Seen> seen_;
    QSet<qint32> looked_;
    std::optional<qint64> lastRenewalMs_;
    std::optional<qint64> lastUpkeepMs_;
};

}  // namespace storage
