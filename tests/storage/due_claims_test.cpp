// Claims of two copies of the program on one task database: when a holder counts as gone,
// how a lease holds against clocks that disagree, and a carried-out row that comes back.

#include "storage/DueClaims.h"

#include "runtime/dao/DBEngine.h"
#include "runtime/dao/Recordset.h"
#include "runtime/os/ProcessIdentity.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using os::ProcessSight;
using storage::Claim;

constexpr qint64 kLease = storage::kClaimLeaseMs;

TEST(DueClaims, AHolderIsGoneOnlyWhenThisCopySeesItEndedOrItsLeaseRanOut) {
    // This copy's vantage: machine m1, boot b1, PID namespace pid:[1]; process 42 looks as the
    // row says.
    ProcessSight sight = ProcessSight::Same;
    const os::ProcessVantage here{QStringLiteral("m1"), QStringLiteral("b1"), QStringLiteral("pid:[1]"),
                                  [&sight](qint64, const QString&) { return sight; }};
    struct Case {
        const char* what;
        const char* holder;
        ProcessSight sight;
        qint64 unchangedForMs;
        bool leftBehind;
    };
    const Case cases[] = {
        {"running here", "m1|b1|pid:[1]|42|900", ProcessSight::Same, 10 * kLease, false},
        {"ended here", "m1|b1|pid:[1]|42|900", ProcessSight::NoSuchProcess, 0, true},
        {"its ID taken by a later process", "m1|b1|pid:[1]|42|900", ProcessSight::Other, 0, true},
        // Another boot of this machine id: a reboot, or a clone of this machine that runs now.
        {"another boot of this machine id, fresh", "m1|b0|pid:[1]|42|900", ProcessSight::NoSuchProcess, kLease - 1,
         false},
        {"another boot of this machine id, lease over", "m1|b0|pid:[1]|42|900", ProcessSight::Same, kLease, true},
        {"hidden by /proc, fresh", "m1|b1|pid:[1]|42|900", ProcessSight::Hidden, kLease - 1, false},
        {"hidden by /proc, lease over", "m1|b1|pid:[1]|42|900", ProcessSight::Hidden, kLease, true},
        // Its ID means another process here: what a look finds says nothing of it.
        {"another PID namespace, fresh", "m1|b1|pid:[2]|42|900", ProcessSight::NoSuchProcess, kLease - 1, false},
        {"another PID namespace, lease over", "m1|b1|pid:[2]|42|900", ProcessSight::Same, kLease, true},
        // Another machine's boot says nothing of this machine's.
        {"another machine, fresh", "m2|b0|pid:[1]|42|900", ProcessSight::NoSuchProcess, kLease - 1, false},
        {"another machine, lease over", "m2|b0|pid:[1]|42|900", ProcessSight::Same, kLease, true},
        {"no machine id known", "|b0|pid:[1]|42|900", ProcessSight::NoSuchProcess, 0, false},
        {"an older name by host name, fresh", "m1|b0|42|900", ProcessSight::NoSuchProcess, kLease - 1, false},
        {"an older name by host name, lease over", "m1|b1|42|900", ProcessSight::Same, kLease, true},
        {"not a name at all", "anything", ProcessSight::NoSuchProcess, kLease - 1, false},
    };
    for (const Case& c : cases) {
        sight = c.sight;
        EXPECT_EQ(storage::ClaimLeftBehind(QString::fromLatin1(c.holder), c.unchangedForMs, here), c.leftBehind)
            << c.what;
    }
    const os::ProcessVantage unknownHere{{}, {}, {}, [](qint64, const QString&) { return ProcessSight::Same; }};
    EXPECT_FALSE(storage::ClaimLeftBehind(QStringLiteral("|||42|900"), 0, unknownHere))
        << "two machines that know no machine id are not one";
}

TEST(DueClaims, ThisProcessRunsAndAnEndedChildIsGone) {
    EXPECT_EQ(os::stateOfProcess(os::processIdentity()), os::ProcessState::Running);
    QProcess child;
    child.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(child.waitForStarted());
    const QString name = os::processIdentity(child.processId());
    EXPECT_EQ(os::stateOfProcess(name), os::ProcessState::Running);
    child.kill();
    child.waitForFinished();
    EXPECT_EQ(os::stateOfProcess(name), os::ProcessState::Gone);
}

TEST(DueClaims, AForkedChildNamesItselfNotAsItsParent) {
    const QString parent = os::processIdentity();
    ASSERT_EQ(os::processIdentity(), parent) << "the name stays while the process runs";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The verdict is the exit status; _exit leaves the parent's test state alone.
        const QString own = os::processIdentity();
        ::_exit(own != parent && own == os::processIdentity(::getpid()) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child claimed rows in its parent's name";
}

/// A task database with a due-reminder table and the claims' table, and two copies' keepers:
/// `here` (this copy) and `elsewhere` (a copy this one cannot see).
class Claims : public ::testing::Test {
protected:
    Claims() {
        db.Execute(QStringLiteral("CREATE TABLE TasksShow (ID INTEGER PRIMARY KEY AUTOINCREMENT, Note TEXT)"));
        storage::MakeDueClaims(db);
    }

    qint32 addDue(qint32 id = 0) const {
        if (id == 0) db.Execute(QStringLiteral("INSERT INTO TasksShow (Note) VALUES ('due')"));
        else db.Execute(QStringLiteral("INSERT INTO TasksShow (ID, Note) VALUES (?, 'due')"), {vb::Variant(id)});
        return qint32(db.LastInsertedID());
    }
    bool due(qint32 id) const {
        dao::Recordset rows = db.OpenRecordset(QStringLiteral("SELECT ID FROM TasksShow WHERE ID = ?"),
                                               dao::dbOpenSnapshot, {vb::Variant(id)});
        const bool found = !rows.Eof();
        rows.Close();
        return found;
    }
    static vb::VbDate utc(int hour, int minute) {
        return vb::VbDate::fromSerialSeconds(46000LL * vb::VbDate::kSecondsPerDay + hour * 3600 + minute * 60);
    }
    /// `keeper` looks every minute from `fromMs` on and last at `untilMs`, as a running copy
    /// does; the rows it took over at those looks.
    QList<qint32> looksEveryMinute(storage::DueClaimKeeper& keeper, const QList<qint32>& listed, vb::VbDate nowUtc,
                                   qint64 fromMs, qint64 untilMs) const {
        QList<qint32> taken;
        for (qint64 ms = fromMs; ms < untilMs; ms += storage::kClaimRenewalMs)
            taken += keeper.keepUp(workspace, db, listed, nowUtc, ms).takenOver;
        return taken + keeper.keepUp(workspace, db, listed, nowUtc, untilMs).takenOver;
    }
    /// The file as it lies on the disk: whatever a look writes shows here.
    QByteArray fileBytes() const {
        QFile file(dir.file(QStringLiteral("tasks.qlby")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    testsupport::TempDir dir;
    dao::Workspace workspace = dao::DBEngine::DefaultWorkspace();
    dao::Database db = workspace.CreateDatabase(dir.file(QStringLiteral("tasks.qlby")));
    storage::DueClaimKeeper here{QStringLiteral("m1|b1|pid:[1]|1|1")};
    storage::DueClaimKeeper elsewhere{QStringLiteral("another-machine|b9|pid:[9]|9|9")};
};

// The other copy's clock stands half an hour behind and is stepped back again while it runs:
// its renewed claim holds all the same; a claim that stays unrenewed for a lease is taken.
TEST_F(Claims, ALeaseHoldsWhileRenewedWhateverTheHoldersClockSays) {
    const qint32 id = addDue();
    ASSERT_EQ(elsewhere.claim(workspace, db, id, utc(9, 0), 0), Claim::Ours);
    EXPECT_EQ(here.claim(workspace, db, id, utc(9, 30), 0), Claim::Elsewhere) << "looked at first";
    qint64 ms = 0;
    for (const vb::VbDate theirClock : {utc(9, 1), utc(8, 31), utc(8, 32), utc(8, 33), utc(8, 34), utc(8, 35)}) {
        ms += storage::kClaimRenewalMs;
        elsewhere.keepUp(workspace, db, {id}, theirClock, ms);
        EXPECT_TRUE(here.keepUp(workspace, db, {}, utc(9, 30), ms).takenOver.isEmpty()) << "renewed: it holds";
        EXPECT_EQ(here.claim(workspace, db, id, utc(9, 30), ms), Claim::Elsewhere);
    }
    ASSERT_GT(ms, kLease) << "the holder ran longer than a lease";
    // The holder ends without a word; this copy looks on every minute, its own clock stepped
    // too: nothing changes before the lease ends.
    const qint64 lastRenewal = ms;
    EXPECT_TRUE(looksEveryMinute(here, {}, utc(23, 0), ms + storage::kClaimRenewalMs, lastRenewal + kLease - 1).isEmpty())
        << "not before the lease ends";
    ms = lastRenewal + kLease;
    EXPECT_EQ(here.keepUp(workspace, db, {}, utc(7, 0), ms).takenOver, QList<qint32>{id}) << "the lease is over";
    EXPECT_EQ(here.claim(workspace, db, id, utc(7, 0), ms), Claim::Ours);
    EXPECT_EQ(elsewhere.claim(workspace, db, id, utc(8, 40), ms), Claim::Elsewhere)
        << "the old holder, back after the lease, finds the row taken";
}

// A holder's machine sleeps right after it claimed its row, while a copy on another machine
// looks every minute; the holder's count of milliseconds goes on through the sleep, as the
// system clock's does (vb::Clock::monotonicMs). Woken before the lease could end, it acts on the
// row without a look at the file; woken after it, it finds the row taken over and leaves it.
TEST_F(Claims, AHolderThatSleptPastTheLeaseLeavesItsRowToTheCopyThatTookItOver) {
    struct Case {
        const char* what;
        qint64 sleptMs;
        Claim woken;
    };
    const Case cases[] = {
        {"a nap", kLease - 2 * storage::kClaimRenewalMs, Claim::Ours},
        {"a sleep past the lease", kLease + storage::kClaimRenewalMs, Claim::Elsewhere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* table : {"TasksShow", "DueClaims", "DueClaimWatchers"})
            db.Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        storage::DueClaimKeeper sleeper{QStringLiteral("m-sleeper|boot|pid:[1]|7|1")};
        storage::DueClaimKeeper awake{QStringLiteral("m-awake|boot|pid:[1]|8|1")};
        const qint32 id = addDue();
        ASSERT_EQ(sleeper.claim(workspace, db, id, utc(9, 0), 0), Claim::Ours);
        const QList<qint32> taken = looksEveryMinute(awake, {}, utc(9, 0), 0, c.sleptMs);
        EXPECT_EQ(taken.isEmpty(), c.woken == Claim::Ours);
        const QByteArray before = fileBytes();
        EXPECT_EQ(sleeper.claim(workspace, db, id, utc(9, 0), c.sleptMs), c.woken);
        if (c.woken == Claim::Ours) {
            EXPECT_EQ(fileBytes(), before) << "held lately: no write";
        }
    }
}

// Rows this copy lists are held by it from its first look; rows of a holder that ended are
// taken over at the next look, also when this copy never listed them, and so is a row that
// nobody held for a minute.
TEST_F(Claims, ListedRowsAreHeldAndAnEndedHoldersRowsAreTakenOver) {
    QProcess holder;
    holder.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(holder.waitForStarted());
    storage::DueClaimKeeper other{os::processIdentity(holder.processId())};
    storage::DueClaimKeeper me;
    const qint32 mine = addDue();
    const qint32 theirs = addDue();
    EXPECT_TRUE(other.keepUp(workspace, db, {theirs}, utc(9, 0), 0).takenOver.isEmpty());
    EXPECT_TRUE(me.keepUp(workspace, db, {mine}, utc(9, 0), 0).takenOver.isEmpty()) << "its holder runs";
    EXPECT_EQ(other.claim(workspace, db, mine, utc(9, 0), 0), Claim::Elsewhere) << "held since it was listed";
    const qint32 nobodys = addDue();  // written by another program, or by a copy that died before it claimed
    EXPECT_FALSE(me.upkeepDue({mine}, storage::kClaimRenewalMs - 1));
    EXPECT_TRUE(me.upkeepDue({mine, nobodys}, 1)) << "a row not looked at yet";
    holder.kill();
    holder.waitForFinished();
    EXPECT_TRUE(me.upkeepDue({mine}, storage::kClaimRenewalMs)) << "a minute later";
    qint64 ms = storage::kClaimRenewalMs;
    EXPECT_EQ(me.keepUp(workspace, db, {mine}, utc(9, 1), ms).takenOver, QList<qint32>{theirs})
        << "its holder ended; the row nobody holds is left a while to the copy that may be about to claim it";
    EXPECT_EQ(me.claim(workspace, db, theirs, utc(9, 1), ms), Claim::Ours);
    ms += storage::kUnclaimedTakenAfterMs;
    EXPECT_EQ(me.keepUp(workspace, db, {mine}, utc(9, 2), ms).takenOver, QList<qint32>{nobodys}) << "a minute on";
    EXPECT_EQ(other.claim(workspace, db, nobodys, utc(9, 2), ms), Claim::Elsewhere);
}

// A holder renews its claims only while a copy that cannot see it watches them, so that a file
// with reminders waiting for the user rests; the watcher counts its lease from its own first
// look, so a holder that did not renew for long, because nobody watched, still keeps its row.
// Each case runs four stretches: the holder alone (the file rests), a watcher beside it (the
// row stays the holder's), the watcher killed (the holder stops renewing once the watcher's
// mark is a lease old, and the file rests again), the holder killed (another watcher takes
// the row once its lease is over, not before).
TEST_F(Claims, AClaimIsRenewedOnlyWhileWatchedAndNeverTakenFromACopyThatRuns) {
    struct Case {
        const char* what;
        qint64 watcherLooksAfterMs;  ///< how long after the holder's look the watcher's comes
    };
    const Case cases[] = {{"the watcher looks just after the holder", 1000},
                          {"the watcher looks just before the holder's next look", storage::kClaimRenewalMs - 1000}};
    int copy = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++copy;
        for (const char* table : {"TasksShow", "DueClaims", "DueClaimWatchers"})
            db.Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        const auto copyOn = [copy](const char* machine) {
            return QStringLiteral("%1|boot|pid:[1]|%2|1").arg(QLatin1String(machine)).arg(copy);
        };
        storage::DueClaimKeeper holder{copyOn("m-holder")};
        storage::DueClaimKeeper watcher{copyOn("m-watcher")};
        const qint32 id = addDue();
        storage::HoldRecorded(db, id, utc(9, 0), holder.holder());
        qint64 ms = 0;
        int minute = 0;
        const auto holderLooks = [&] { holder.keepUp(workspace, db, {id}, utc(9, minute), ms); };

        const QByteArray recorded = fileBytes();
        for (; minute < 10; ++minute, ms += storage::kClaimRenewalMs) holderLooks();
        EXPECT_EQ(fileBytes(), recorded) << "nobody watches: the holder renews nothing";

        for (; minute < 20; ++minute, ms += storage::kClaimRenewalMs) {
            holderLooks();
            const qint64 watcherMs = ms + c.watcherLooksAfterMs;
            EXPECT_TRUE(watcher.keepUp(workspace, db, {id}, utc(9, minute), watcherMs).takenOver.isEmpty())
                << "minute " << minute;
            EXPECT_EQ(watcher.claim(workspace, db, id, utc(9, minute), watcherMs), Claim::Elsewhere) << "minute " << minute;
        }

        QByteArray before = fileBytes();
        int lastWrite = 0;
        for (; minute < 32; ++minute, ms += storage::kClaimRenewalMs) {
            holderLooks();
            if (fileBytes() != before) lastWrite = minute;
            before = fileBytes();
        }
        EXPECT_GT(lastWrite, 20) << "the holder renewed while the watcher's mark could still be alive";
        EXPECT_LE(lastWrite, 20 + storage::kClaimLeaseMs / storage::kClaimRenewalMs)
            << "the watcher is gone: the file rests";

        storage::DueClaimKeeper later{copyOn("m-later")};
        const qint64 firstLook = ms;
        EXPECT_TRUE(looksEveryMinute(later, {id}, utc(9, minute), firstLook, firstLook + storage::kClaimLeaseMs - 1)
                        .isEmpty())
            << "the holder's claim was old at the first look, but its lease counts from that look";
        EXPECT_EQ(later.keepUp(workspace, db, {}, utc(9, minute), firstLook + storage::kClaimLeaseMs).takenOver,
                  QList<qint32>{id});
        EXPECT_EQ(later.claim(workspace, db, id, utc(9, minute), firstLook + storage::kClaimLeaseMs), Claim::Ours);
    }
}

// A row carried out and removed comes back (a copy of the file put back): it is removed
// again, by the claim before its action and by the minute's look alike, and not carried out.
TEST_F(Claims, ARowThatComesBackAfterItWasCarriedOutIsRemovedNotCarriedOut) {
    const qint32 first = addDue();
    const qint32 second = addDue();
    for (const qint32 id : {first, second}) {
        ASSERT_EQ(elsewhere.claim(workspace, db, id, utc(9, 0), 0), Claim::Ours);
        db.Execute(QStringLiteral("DELETE FROM TasksShow WHERE ID = ?"), {vb::Variant(id)});
        storage::DueClaimKeeper::CarriedOut(db, id, utc(9, 0));
        addDue(id);  // back, with its ID
    }
    EXPECT_EQ(here.claim(workspace, db, first, utc(9, 1), 0), Claim::Gone);
    EXPECT_FALSE(due(first));
    const storage::ClaimsKept kept = here.keepUp(workspace, db, {second}, utc(9, 1), 0);
    EXPECT_EQ(kept.cameBack, QList<qint32>{second});
    EXPECT_TRUE(kept.takenOver.isEmpty());
    EXPECT_FALSE(due(second));

    const qint32 later = addDue();
    EXPECT_EQ(here.claim(workspace, db, later, utc(9, 2), 0), Claim::Ours) << "a new row is not marked";
    storage::DueClaimKeeper::CarriedOut(db, later, utc(9, 2));
    db.Execute(QStringLiteral("DELETE FROM TasksShow WHERE ID = ?"), {vb::Variant(later)});
    here.keepUp(workspace, db, {}, utc(9, 2), 0);
    const auto marks = [this] {
        dao::Recordset rows = db.OpenRecordset(QStringLiteral("SELECT COUNT(*) AS n FROM DueClaims WHERE Holder = ?"),
                                               dao::dbOpenSnapshot, {vb::Variant(storage::kCarriedOutHolder)});
        const qint32 n = rows.Value(u"n").toLong();
        rows.Close();
        return n;
    };
    EXPECT_EQ(marks(), 3) << "the marks stay";
    const vb::VbDate monthLater = vb::VbDate::fromSerialSeconds(utc(9, 3).serialSeconds() + storage::kCarriedOutKeptSeconds);
    here.keepUp(workspace, db, {}, monthLater, storage::kClaimRenewalMs);
    EXPECT_EQ(marks(), 3) << "a look while nothing comes due writes nothing";
    here.keepUp(workspace, db, {addDue()}, monthLater, 2 * storage::kClaimRenewalMs);
    EXPECT_EQ(marks(), 0) << "old marks go once the file is written anyway, as a row comes due";
}

// Actions about to run are claimed and marked started in one commit before the first starts.
// While the copy that started them runs, the rows are its own (to remove, or to hold again where
// a run failed): no copy, itself included, starts them again. Once it is gone (killed before it
// removed them), any copy, itself started anew among them, removes them as carried out instead
// of running them. Rows another copy holds and rows gone are not marked.
TEST_F(Claims, ActionsAreMarkedStartedBeforeTheyRunSoThatAKillNeverRunsThemAgain) {
    const qint32 ran = addDue();
    const qint32 failed = addDue();
    const qint32 held = addDue();
    const qint32 gone = addDue();
    ASSERT_EQ(elsewhere.claim(workspace, db, held, utc(9, 0), 0), Claim::Ours);
    db.Execute(QStringLiteral("DELETE FROM TasksShow WHERE ID = ?"), {vb::Variant(gone)});
    EXPECT_EQ(here.startRuns(workspace, db, {ran, failed, held, gone}, utc(9, 1), 0),
              (QHash<qint32, Claim>{{ran, Claim::Ours}, {failed, Claim::Ours}, {held, Claim::Elsewhere},
                                    {gone, Claim::Gone}}));
    here.heldAgain(db, failed, utc(9, 1));
    for (storage::DueClaimKeeper* copy : {&here, &elsewhere})
        EXPECT_EQ(copy->startRuns(workspace, db, {ran}, utc(9, 1), 0), (QHash<qint32, Claim>{{ran, Claim::Elsewhere}}))
            << "started already: never again while the copy that started it runs";
    EXPECT_EQ(elsewhere.keepUp(workspace, db, {}, utc(9, 1), 0).cameBack, QList<qint32>{});
    EXPECT_TRUE(due(ran)) << "its starter removes it";

    // This copy is killed before it removed `ran`, and starts anew: a copy it cannot see, as far
    // as the one started anew can tell, is gone once its lease ran out unrenewed.
    storage::DueClaimKeeper again{QStringLiteral("m1|b1|pid:[1]|2|2")};
    QList<qint32> cameBack;
    for (qint64 ms = 0; ms <= storage::kClaimLeaseMs; ms += storage::kClaimRenewalMs)
        cameBack += again.keepUp(workspace, db, {ran, held, failed}, utc(9, 2), ms).cameBack;
    EXPECT_EQ(cameBack, QList<qint32>{ran}) << "removed as carried out, once";
    EXPECT_FALSE(due(ran));
    EXPECT_TRUE(due(failed)) << "a run that failed stays open, held again";
    EXPECT_EQ(again.startRuns(workspace, db, {failed}, utc(9, 8), storage::kClaimLeaseMs),
              (QHash<qint32, Claim>{{failed, Claim::Ours}}))
        << "held again, it is an ordinary claim: taken over once its holder is gone";
}

}  // namespace

// Another copy acknowledges, postpones or removes rows that this copy lists: the short look
// between the minute's upkeeps finds them, and so does the upkeep itself. Rows still open are
// not closed whoever holds them, nor is a row that came back after it was carried out (it is
// removed again, once, as such), nor a row this copy never listed.
TEST_F(Claims, ListedRowsThatAnotherCopyClosedAreFoundWithinSeconds) {
    const qint32 acknowledged = addDue();
    const qint32 postponed = addDue();
    const qint32 heldThere = addDue();
    const qint32 nobodys = addDue();
    const qint32 back = addDue();
    const qint32 unlisted = addDue();
    ASSERT_EQ(elsewhere.claim(workspace, db, heldThere, utc(9, 0), 0), Claim::Ours);
    const QList<qint32> listed{acknowledged, postponed, heldThere, nobodys, back};
    EXPECT_TRUE(here.keepUp(workspace, db, listed, utc(9, 0), 0).closed.isEmpty()) << "all open";

    // The other copy writes through a connection of its own, as another program does.
    dao::Workspace otherProgram = dao::DBEngine::CreateWorkspace(QStringLiteral("other"), QStringLiteral("admin"), {});
    const dao::Database other = otherProgram.OpenDatabase(dir.file(QStringLiteral("tasks.qlby")));
    const auto remove = [&other](qint32 id) {
        other.Execute(QStringLiteral("DELETE FROM TasksShow WHERE ID = ?"), {vb::Variant(id)});
    };
    remove(acknowledged);
    storage::DueClaimKeeper::CarriedOut(other, acknowledged, utc(9, 0));
    remove(postponed);  // a postponed reminder is a task again, its row gone
    remove(unlisted);
    remove(back);
    storage::DueClaimKeeper::CarriedOut(other, back, utc(9, 0));
    other.Execute(QStringLiteral("INSERT INTO TasksShow (ID, Note) VALUES (?, 'due')"), {vb::Variant(back)});

    const QList<qint32> closedElsewhere{acknowledged, postponed};
    EXPECT_FALSE(here.listedLookDue(storage::kListedLookMs - 1));
    ASSERT_TRUE(here.listedLookDue(storage::kListedLookMs));
    EXPECT_FALSE(here.upkeepDue(listed, storage::kListedLookMs)) << "seconds, not the minute's upkeep";
    EXPECT_EQ(here.closedOf(db, listed, storage::kListedLookMs), closedElsewhere);
    EXPECT_FALSE(here.listedLookDue(storage::kListedLookMs + 1)) << "looked just now";

    const storage::ClaimsKept kept = here.keepUp(workspace, db, listed, utc(9, 1), storage::kClaimRenewalMs);
    EXPECT_EQ(kept.closed, closedElsewhere);
    EXPECT_EQ(kept.cameBack, QList<qint32>{back});

    // With nothing written meanwhile the look reads nothing; the next row the other copy
    // closes is found at the look after it, and the window has taken the others off its list.
    const QList<qint32> stillListed{heldThere, nobodys};
    const qint64 later = storage::kClaimRenewalMs + storage::kListedLookMs;
    EXPECT_TRUE(here.closedOf(db, stillListed, later).isEmpty());
    remove(nobodys);
    EXPECT_EQ(here.closedOf(db, stillListed, later + storage::kListedLookMs), QList<qint32>{nobodys});
}
