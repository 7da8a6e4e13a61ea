#pragma once
// Which copy of the program carries out a due reminder. Two copies may work on one task
// database (two sessions on a shared folder, two machines, a copy in a container): each would
// run the reminder's program, open its file or send its e-mail before either removed the row.
// So every due row is held by one copy (table DueClaims: the row's ID, who holds it, since when
// in UTC): the copy that records a row holds it from the same transaction, so that no moment
// exists in which a recorded row belongs to nobody; a copy claims the row again before its
// action in a short transaction of its own, and a copy that finds it held by another that still
// runs leaves it alone.
//
// A holder is named by machine id, boot id, PID namespace and process
// (runtime/os/ProcessIdentity.h). A holder this copy can see is gone when its process ended.
// One it cannot see (another machine, another boot of this machine id, which may be a clone,
// another PID namespace, a /proc that hides it) holds its rows for a lease: a claim that stays
// as it is for a whole lease, counted on this copy's steady clock from its own first look, is
// left behind. Wall clocks of two machines, or one clock stepped, never shorten a lease. The
// steady clock counts the time this machine slept (vb::Clock::monotonicMs): a holder that slept
// past its lease finds its row taken over, as the other copy's clock ran on meanwhile.
//
// A database at rest is not written: a holder renews its claims only while another copy
// watches them. A copy that finds claims of a holder it cannot see leaves its mark (table
// DueClaimWatchers: who watches, renewed when in UTC) and renews it every minute while it
// watches; a holder renews its claims every minute while a watcher's mark lives (its watcher
// runs, as far as the holder can see, or the mark changed within a lease). A watcher's first
// look comes with its mark, and the holder answers it within about a minute, long before the
// watcher's lease runs out; a holder that ended answers nothing, and its rows are taken over
// once the lease is over. A watcher that ended stops renewing its mark: once the mark is older
// than a lease the holder stops renewing, and the file rests again.
//
// Every minute a running copy takes over the rows whose holder is gone, also rows it never
// listed, so that what a copy that ended had recorded is carried out within about a minute.
// A row that nobody holds (written by another program, or by an older copy of the program that
// recorded before it claimed) is taken over once it has stayed so for a minute. Two copies that
// both run never both carry out an action.
//
// An action that runs without the user (a program, a file opened) is marked as started by this
// copy in a committed transaction before it starts (startRuns), and its row goes after it: a
// copy killed at any moment in between (a log-off that did not wait) leaves a row that every
// copy, itself started anew among them, removes as carried out once it finds the copy that
// started it gone, never one that runs again. While that copy runs, the row is its own to remove,
// or to hold again where the run failed (heldAgain) and its failure shows. An e-mail is not
// marked before it is handed over: a send cut short by an end is sent again rather than lost.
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

#include <memory>
#include <optional>

namespace storage {

/// How long a claim of a holder this copy cannot see holds without being renewed.
inline constexpr qint64 kClaimLeaseMs = 5 * 60 * 1000;
/// How often a copy looks after the claims (and renews its own while they are watched).
inline constexpr qint64 kClaimRenewalMs = 60 * 1000;
/// How long a due row that nobody holds is left to the copy that may be about to claim it.
inline constexpr qint64 kUnclaimedTakenAfterMs = kClaimRenewalMs;
/// A look that comes longer than this after the one before starts a watcher's counts afresh.
inline constexpr qint64 kWatchGapMs = 2 * kClaimRenewalMs;
/// How often a copy looks whether the rows it lists are still open in the file: a reminder that
/// another copy acknowledged or postponed leaves this copy's popups within seconds.
inline constexpr qint64 kListedLookMs = 2000;
/// How long the mark of a row carried out is kept.
inline constexpr qint64 kCarriedOutKeptSeconds = 30LL * 24 * 60 * 60;
/// The holder of a row that was carried out and removed.
inline const QString kCarriedOutHolder = QStringLiteral("carried out");
/// The holder of a row whose action the copy `holder` started.
QString StartedBy(const QString& holder);

/// Whether `database` has the claims' tables (the upgrade steps of a writable connection make
/// them).
bool HasDueClaims(const dao::Database& database);
/// Makes the claims' tables.
void MakeDueClaims(const dao::Database& database);

/// The due row `id` that this copy has just recorded is held by `holder` from the recording's
/// transaction on. Nothing when the file has no claims' table.
void HoldRecorded(const dao::Database& database, qint32 id, vb::VbDate nowUtc,
                  const QString& holder = os::processIdentity());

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
    QList<qint32> takenOver;  ///< rows whose holder was gone, or nobody's: this copy holds them now
    QList<qint32> cameBack;   ///< rows carried out before, back in the file: removed again
    /// Rows listed here that are no longer open in the file: another copy acknowledged or
    /// postponed them, or they were removed.
    QList<qint32> closed;
};

/// What a copy watched of one claim or mark: how it looked, and since when (steady clock).
struct WatchedSince {
    QString holder;
    QString renewed;  ///< as stored: only compared, never taken for a time
    qint64 sinceMs = 0;
};

/// The claims of this copy of the program on one task database.
class DueClaimKeeper {
public:
    explicit DueClaimKeeper(QString holder = os::processIdentity());

    /// Claims due reminder `id` before its action, in a transaction of `workspace`. Raises
    /// the database's errors (a busy file: the action waits).
    Claim claim(const dao::Workspace& workspace, const dao::Database& database, qint32 id, vb::VbDate nowUtc,
                qint64 nowMs);

    /// Claims the due reminders `ids` for the actions about to run and marks them started by
    /// this copy, all in one transaction of `workspace`, committed before any of them runs: what
    /// came of each, as claim() tells it. Raises the database's errors (a busy file: the actions
    /// wait).
    QHash<qint32, Claim> startRuns(const dao::Workspace& workspace, const dao::Database& database,
                                   const QList<qint32>& ids, vb::VbDate nowUtc, qint64 nowMs);
    /// The run of row `id` that startRuns marked failed: this copy holds it again, in the
    /// caller's transaction (nothing when it is not marked so).
    void heldAgain(const dao::Database& database, qint32 id, vb::VbDate nowUtc) const;

    /// True when the claims want looking after: a minute has passed, or `listed` holds a row
    /// not looked at yet.
    bool upkeepDue(const QList<qint32>& listed, qint64 nowMs) const;
    /// Holds the rows it lists that nobody holds, takes over the rows whose holder is gone (or
    /// that nobody held for a minute), removes the rows that came back, keeps this copy's mark
    /// while it watches a holder it cannot see, and renews this copy's claims while another
    /// copy watches them; in one transaction, which writes nothing when none of that is needed.
    /// Finds the listed rows that are no longer open as well, with a read of its own each time.
    ClaimsKept keepUp(const dao::Workspace& workspace, const dao::Database& database, const QList<qint32>& listed,
                      vb::VbDate nowUtc, qint64 nowMs);

    /// True when the rows this copy lists want a look whether they are still open: a few
    /// seconds have passed since the last.
    bool listedLookDue(qint64 nowMs) const;
    /// The rows of `listed` that are no longer open in the file, in one short read (no
    /// transaction of its own; nothing read when nothing is listed, nor while no other
    /// connection has committed to the file since the last read: the rows this copy lists were
    /// open when it read them, and its own writes take rows off its list themselves).
    QList<qint32> closedOf(const dao::Database& database, const QList<qint32>& listed, qint64 nowMs);

    /// Row `id` was carried out and is removed: its claim stays as the mark of it. Nothing
    /// when the file has no claims' table.
    static void CarriedOut(const dao::Database& database, qint32 id, vb::VbDate nowUtc);

    /// Another file is taken into use: what was watched and written concerns the old one.
    void forgetFile();

    const QString& holder() const { return holder_; }

private:
    /// Whether this copy may claim row `id` now (Ours), or the row is gone (a row that came
    /// back after it was carried out, or whose action a copy now gone started, is removed here),
    /// or a copy that runs holds it or has started its action.
    Claim mayClaim(const dao::Database& database, qint32 id, qint64 nowMs) const;
    /// The rows of `listed` that the file holds no longer, in one read.
    static QList<qint32> notOpen(const dao::Database& database, const QList<qint32>& listed);
    /// Whether the claim of `holder` (stored as `claimed`) on row `id` is left behind, by what
    /// this copy has watched of it so far; a claim not watched yet counts from now.
    bool leftBehindAsWatched(qint32 id, const QString& holder, const QString& claimed, qint64 nowMs) const;
    /// Looks at the marks of the copies that watch claims: true when one of them lives. With
    /// `tidy`, the marks of watchers that ended are taken away.
    bool watchedByAnother(const dao::Database& database, qint64 nowMs, bool tidy);
    /// This copy looked after its claims recently enough that no other copy can have taken one.
    bool keptLately(qint64 nowMs) const;
    void renewMine(const dao::Database& database, vb::VbDate nowUtc);

    QString holder_;
    QHash<qint32, WatchedSince> seen_;         ///< claims of holders not seen, and rows nobody holds
    QHash<QString, WatchedSince> marksSeen_;  ///< other copies' marks, by watcher
    QSet<qint32> looked_;
    std::optional<qint64> lastKeptMs_;
    std::optional<qint64> lastUpkeepMs_;
    std::optional<qint64> lastListedLookMs_;
    /// The connection and its data version at the last read of the open rows.
    std::weak_ptr<dao::detail::Connection> openRowsReadOn_;
    qint64 openRowsReadAtVersion_ = 0;
};

}  // namespace storage
