// Claims of two copies of the program on one task database: when a holder counts as gone,
// how a lease holds against clocks that disagree, and a carried-out row that comes back.

#include "storage/DueClaims.h"

#include "runtime/dao/DBEngine.h"
#include "runtime/dao/Recordset.h"
#include "runtime/os/ProcessIdentity.h"
#include "tests/support/TempDir.h"

#include <QProcess>
#include <gtest/gtest.h>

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
    // The holder ends without a word; this copy's own clock is stepped too: nothing changes.
    ms += kLease - 1;
    EXPECT_TRUE(here.keepUp(workspace, db, {}, utc(23, 0), ms).takenOver.isEmpty()) << "not before the lease ends";
    ms += 1;
    EXPECT_EQ(here.keepUp(workspace, db, {}, utc(7, 0), ms).takenOver, QList<qint32>{id}) << "the lease is over";
    EXPECT_EQ(here.claim(workspace, db, id, utc(7, 0), ms), Claim::Ours);
    EXPECT_EQ(elsewhere.claim(workspace, db, id, utc(8, 40), ms), Claim::Elsewhere)
        << "the old holder, back after the lease, finds the row taken";
}

// Rows this copy lists are held by it from its first look; rows of a holder that ended are
// taken over at the next look, also when this copy never listed them.
TEST_F(Claims, ListedRowsAreHeldAndAnEndedHoldersRowsAreTakenOver) {
    QProcess holder;
    holder.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(holder.waitForStarted());
    storage::DueClaimKeeper other{os::processIdentity(holder.processId())};
    storage::DueClaimKeeper me;
    const qint32 mine = addDue();
    const qint32 theirs = addDue();
    const qint32 nobodys = addDue();
    EXPECT_TRUE(other.keepUp(workspace, db, {theirs}, utc(9, 0), 0).takenOver.isEmpty());
    EXPECT_TRUE(me.keepUp(workspace, db, {mine}, utc(9, 0), 0).takenOver.isEmpty()) << "its holder runs";
    EXPECT_EQ(other.claim(workspace, db, mine, utc(9, 0), 0), Claim::Elsewhere) << "held since it was listed";
    EXPECT_FALSE(me.upkeepDue({mine}, storage::kClaimRenewalMs - 1));
    EXPECT_TRUE(me.upkeepDue({mine, nobodys}, 1)) << "a row not looked at yet";
    holder.kill();
    holder.waitForFinished();
    EXPECT_TRUE(me.upkeepDue({mine}, storage::kClaimRenewalMs)) << "a minute later";
    const storage::ClaimsKept kept = me.keepUp(workspace, db, {mine}, utc(9, 1), storage::kClaimRenewalMs);
    EXPECT_EQ(kept.takenOver, QList<qint32>{theirs}) << "its holder ended; a row nobody holds stays";
    EXPECT_EQ(me.claim(workspace, db, theirs, utc(9, 1), storage::kClaimRenewalMs), Claim::Ours);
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
    dao::Recordset marks = db.OpenRecordset(QStringLiteral("SELECT COUNT(*) AS n FROM DueClaims"), dao::dbOpenSnapshot);
    EXPECT_EQ(marks.Value(u"n").toLong(), 3) << "the marks stay";
    marks.Close();
    const vb::VbDate monthLater = vb::VbDate::fromSerialSeconds(utc(9, 3).serialSeconds() + storage::kCarriedOutKeptSeconds);
    here.keepUp(workspace, db, {}, monthLater, storage::kClaimRenewalMs);
    marks = db.OpenRecordset(QStringLiteral("SELECT COUNT(*) AS n FROM DueClaims"), dao::dbOpenSnapshot);
    EXPECT_EQ(marks.Value(u"n").toLong(), 0) << "until they are old";
    marks.Close();
}

}  // namespace
