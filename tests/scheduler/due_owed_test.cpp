// What is carried out while the file cannot be written: kept as owed facts by the one
// recording path, and recorded from them once, only into the database they belong to.

#include "tests/support/ManualClock.h"
#include "tests/scheduler/support/RecordingTaskLists.h"
#include "tests/scheduler/support/TaskDatabase.h"

#include "scheduler/OwedRecording.h"
#include "scheduler/TaskRecordReader.h"
#include "scheduler/mCheckTasksFire.h"

#include "runtime/dao/Recordset.h"
#include "runtime/vb/Clock.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using schedtest::at;
using schedtest::TaskDatabase;
using schedtest::TaskRow;
using storage::OwedAction;
using storage::OwedFact;
using vb::VbDate;

const VbDate kEvent = at(2024, 5, 6, 9, 0);
const VbDate kNow = at(2024, 5, 6, 9, 0, 37);
const QString kPath = QStringLiteral("/data/tasks.qlby");
const QString kFile = QStringLiteral("2049:77");

class OwedTest : public ::testing::Test {
protected:
    OwedTest()
        : clock_(std::make_shared<testsupport::ManualClock>(kNow)), previous_(registry::install<vb::Clock>(clock_)) {}
    ~OwedTest() override { registry::install<vb::Clock>(previous_); }

    scheduler::TaskRecord task(qint32 id) const {
        dao::Recordset rs = db.database().OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID = ?"), {vb::Variant(id)});
        scheduler::TaskRecord record = scheduler::TaskRecordReader(rs).read();
        rs.Close();
        return record;
    }

    /// The occurrence at kEvent carried out while the file could not be written (the file at
    /// the database's path then `file`).
    void keepOwed(qint32 taskId, const QString& key, const QString& file = kFile) {
        mCheckTasks::RecordingTarget target{db.database(), &lists, true, &facts, {key, kPath, file}};
        scheduler::TaskRecord record = task(taskId);
        mCheckTasks::AddShow(target, record, kEvent, kEvent, VbDate(), false, true);
    }

    scheduler::OwedRecording record(const scheduler::OwedFactsOwner& owner) {
        return scheduler::RecordOwedFacts(db.workspace(), db.database(), facts, owner, true, {},
                                          core::WorkSlice::whole());
    }

    TaskDatabase db;
    storage::OwedFacts facts;
    schedtest::RecordingTaskLists lists;

private:
    std::shared_ptr<testsupport::ManualClock> clock_;
    std::shared_ptr<vb::Clock> previous_;
};

scheduler::OwedFactsOwner ownerA() {
    scheduler::OwedFactsOwner owner;
    owner.identity = QStringLiteral("A");
    owner.path = kPath;
    owner.file = kFile;
    return owner;
}

TEST_F(OwedTest, WhileTheFileCannotBeWrittenAnOccurrenceIsOneFactAndNoRow) {
    const qint32 id = db.add(TaskRow::once(kEvent));
    keepOwed(id, QStringLiteral("A"));
    keepOwed(id, QStringLiteral("A"));  // the same minute checked again
    EXPECT_EQ(db.count(QStringLiteral("TasksShow")), 0);
    EXPECT_EQ(db.count(QStringLiteral("TasksLog")), 0);
    EXPECT_TRUE(db.taskValue(id, QStringLiteral("LastTime")).isNull() ||
                db.taskValue(id, QStringLiteral("LastTime")).toDate() < kEvent)
        << "the task's row is not written either";
    ASSERT_EQ(facts.facts().size(), 1);
    const OwedFact fact = facts.facts().first();
    EXPECT_EQ(fact.taskId, id);
    EXPECT_EQ(fact.eventTime, kEvent);
    // The lists show it as a due reminder and in the history, named as owed, not as a row.
    ASSERT_FALSE(lists.added.isEmpty());
    for (const auto& added : lists.added) EXPECT_TRUE(added.row.key.isOwed());
    const OwedFact* named = scheduler::OwedFactById(facts, lists.added.first().row.key.id);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->taskId, id);
}

TEST_F(OwedTest, FactsAreRecordedOnceAndOnlyIntoTheDatabaseTheyBelongTo) {
    struct Case {
        const char* what;
        QString key;
        QString file;  ///< the file the fact noted
        scheduler::OwedFactsOwner owner;
        bool recorded;
    };
    scheduler::OwedFactsOwner copyOfA = ownerA();
    copyOfA.identity = QStringLiteral("A-copy");
    copyOfA.formerIdentity = QStringLiteral("A");
    copyOfA.formerIdentityHere = true;
    scheduler::OwedFactsOwner backupOfA = copyOfA;
    backupOfA.path = QStringLiteral("/backups/tasks.qlby");
    backupOfA.formerIdentityHere = false;
    // A copy of A made at another path, restored here: read-only until now, when it became a
    // database of its own; the facts made here while it carried A's identity are its own.
    scheduler::OwedFactsOwner restoredCopyOfA = backupOfA;
    restoredCopyOfA.path = kPath;
    scheduler::OwedFactsOwner anotherAtThePath = ownerA();
    anotherAtThePath.identity = QStringLiteral("B");
    scheduler::OwedFactsOwner firstClaim = ownerA();
    firstClaim.carriedNone = true;
    // The same file after a mount gave its file system another device number.
    scheduler::OwedFactsOwner remounted = ownerA();
    remounted.file = QStringLiteral("2050:77");
    scheduler::OwedFactsOwner otherFileFirstClaim = firstClaim;
    otherFileFirstClaim.file = QStringLiteral("2049:78");
    scheduler::OwedFactsOwner inodesTellNothing = firstClaim;
    inodesTellNothing.file.clear();
    const QString byPath = storage::OwedFactsKey(QString(), kPath);
    const Case cases[] = {
        {"the same database", QStringLiteral("A"), kFile, ownerA(), true},
        {"a copy of it renamed over the path", QStringLiteral("A"), kFile, copyOfA, true},
        {"a copy of it elsewhere that became a database of its own (a backup)", QStringLiteral("A"), kFile, backupOfA,
         false},
        {"a copy of it made elsewhere, read-only here until it became a database of its own", QStringLiteral("A"),
         kFile, restoredCopyOfA, true},
        {"another database renamed over the path", QStringLiteral("A"), kFile, anotherAtThePath, false},
        {"a file that had no identity, claimed now", byPath, kFile, firstClaim, true},
        {"that file claimed before this connection (at the start, or by another copy)", byPath, kFile, ownerA(), true},
        {"that file after a mount", byPath, kFile, remounted, true},
        {"another file without an identity at the path", byPath, kFile, otherFileFirstClaim, false},
        {"a file whose file system makes inode numbers up, claimed now", byPath, kFile, inodesTellNothing, true},
        {"a fact that noted no file, the file claimed now", byPath, QString(), firstClaim, true},
        {"a fact that noted no file, the path's file claimed before", byPath, QString(), ownerA(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db.database().Execute(QStringLiteral("DELETE FROM TasksShow"));
        db.database().Execute(QStringLiteral("DELETE FROM TasksLog"));
        db.database().Execute(QStringLiteral("DELETE FROM Tasks"));
        facts = storage::OwedFacts();
        const qint32 id = db.add(TaskRow::once(kEvent));
        keepOwed(id, c.key, c.file);
        const scheduler::OwedRecording first = record(c.owner);
        EXPECT_EQ(first.recorded, c.recorded ? 1 : 0);
        EXPECT_EQ(first.otherDatabase, c.recorded ? 0 : 1);
        EXPECT_EQ(facts.isEmpty(), c.recorded) << "a fact of another database is kept";
        // A fact that comes back (its forgetting was lost) never records twice.
        keepOwed(id, c.key, c.file);
        record(c.owner);
        EXPECT_EQ(db.history().size(), c.recorded ? 1 : 0);
        EXPECT_EQ(db.dueReminders().size(), c.recorded ? 1 : 0);
        if (c.recorded && db.history().size() == 1) {
            EXPECT_EQ(db.history().first().eventTime, kEvent);
            EXPECT_EQ(db.history().first().executedTime, kEvent);
        }
    }
}

TEST_F(OwedTest, AnOccurrenceAnotherCopyRecordedIsNotRecordedAgainAndTheUsersActionWaitsForTheCaller) {
    const qint32 first = db.add(TaskRow::once(kEvent));
    const qint32 second = db.add(TaskRow::once(kEvent));
    const qint32 gone = db.add(TaskRow::once(kEvent));
    for (const qint32 id : {first, second, gone}) keepOwed(id, QStringLiteral("A"));
    facts.setAction(QStringLiteral("A"), second, kEvent, OwedAction::Ok);
    // Another copy of the program recorded the first one meanwhile; the third task was deleted.
    {
        mCheckTasks::RecordingTarget other{db.database(), nullptr, true, nullptr, {}};
        scheduler::TaskRecord record = task(first);
        mCheckTasks::AddShow(other, record, kEvent, kEvent, VbDate(), false, false);
    }
    db.database().Execute(QStringLiteral("DELETE FROM Tasks WHERE ID = ?"), {vb::Variant(gone)});

    const scheduler::OwedRecording done = record(ownerA());
    EXPECT_EQ(done.recorded, 1);
    EXPECT_EQ(done.alreadyRecorded, 1);
    EXPECT_EQ(done.taskGone, 1);
    EXPECT_EQ(db.history().size(), 2);
    ASSERT_EQ(done.actions.size(), 1);
    EXPECT_EQ(done.actions.first().second.taskId, second);
    EXPECT_EQ(done.actions.first().second.action, OwedAction::Ok);
    bool dueRowNamed = false;
    for (const schedtest::RecordedRow& row : db.dueReminders())
        if (row.id == done.actions.first().first) dueRowNamed = row.taskId == second;
    EXPECT_TRUE(dueRowNamed);
    EXPECT_EQ(facts.facts().size(), 1) << "kept until the caller has applied the action";
    EXPECT_EQ(record(ownerA()).recorded, 0);
}

// What is read back from the store is checked against its task: an occurrence from before the
// task existed (an old year a damaged or edited store holds) is neither shown nor recorded,
// and is set aside; a day's grace allows for a clock that was a little wrong when the task was
// made.
TEST_F(OwedTest, AnOccurrenceFromBeforeItsTaskExistedIsSetAsideNotShownOrRecorded) {
    const VbDate created = at(2024, 5, 1, 14, 30);
    struct Case {
        const char* what;
        VbDate event;
        bool fact;
    };
    const Case cases[] = {
        {"the year 100", at(100, 1, 1, 9, 0), false},
        {"the year 1899", at(1899, 12, 31, 9, 0), false},
        {"two days before the task was made", at(2024, 4, 29, 9, 0), false},
        {"the day before", at(2024, 4, 30, 0, 0), true},
        {"after it was made", at(2024, 5, 2, 9, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db.database().Execute(QStringLiteral("DELETE FROM TasksShow"));
        db.database().Execute(QStringLiteral("DELETE FROM TasksLog"));
        facts = storage::OwedFacts();
        const qint32 id = db.add(TaskRow::once(c.event).set(QStringLiteral("Created"), created));
        OwedFact fact;
        fact.identity = QStringLiteral("A");
        fact.taskId = id;
        fact.eventTime = c.event;
        fact.executedTime = c.event;
        fact.path = kPath;
        facts.add(fact);
        EXPECT_EQ(scheduler::OwedRows(db.database(), facts, QStringLiteral("A"), true).size(), c.fact ? 1 : 0);
        const scheduler::OwedRecording done = record(ownerA());
        EXPECT_EQ(done.recorded, c.fact ? 1 : 0);
        EXPECT_EQ(done.setAside, c.fact ? 0 : 1);
        EXPECT_EQ(db.history().size(), c.fact ? 1 : 0);
        EXPECT_TRUE(facts.isEmpty()) << "recorded, or set aside";
        EXPECT_EQ(facts.takeNews().factsSetAside, c.fact ? 0 : 1);
    }
}

}  // namespace
