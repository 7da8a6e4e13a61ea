// The main window's work with the owed facts, without a window: when the facts of the connected
// database are recorded (a fill, a take-up, any tick once the file takes writes, a busy file
// tried again), what the user did with their reminders applied, reminders put off to a time
// that comes while the file still cannot be written shown again, and each notice told once.

#include "app/OwedFactsWork.h"

#include "runtime/registry/Registry.h"
#include "texts/InterfaceTexts.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <utility>

namespace {

using Run = session::OwedFactsHost::Run;
using storage::OwedAction;
using storage::OwedFact;
using vb::VbDate;

VbDate at(int h, int m, int s = 0) { return vb::DateTimeSerial(2025, 1, 15, h, m, s); }

const QString kPath = QStringLiteral("/home/u/Documents/Quillaby/reminders.qlby");

/// The window and the database as the work sees them; what it was asked is written down.
class FakeHost final : public session::OwedFactsHost {
public:
    /// The connected database: "A" at kPath, connection 1.
    scheduler::OwedFactsOwner owner = [] {
        scheduler::OwedFactsOwner o;
        o.identity = QStringLiteral("A");
        o.path = kPath;
        o.connection = 1;
        return o;
    }();
    bool writable = true;
    bool connects = false;
    /// The next runs meet the database busy (their work raises as the database layer would).
    int busyRuns = 0;
    bool faults = false;
    QStringList asked;

    bool takesWrites(VbDate) override { return writable; }
    bool connectWritable() override {
        asked << QStringLiteral("connect");
        writable = connects;
        return connects;
    }
    scheduler::OwedFactsOwner connectedOwner() override { return owner; }
    Run run(const std::function<void()>& work) override {
        if (busyRuns > 0) {
            --busyRuns;
            return Run::Unavailable;  // the work's transaction rolled back: nothing of it stays
        }
        if (faults) {
            asked << QStringLiteral("fault reported");
            return Run::Faulted;
        }
        work();
        return Run::Done;
    }
    scheduler::OwedRecording record(const scheduler::OwedFactsOwner& by,
                                    const scheduler::OwedAnswerApplier& applyAnswer) override {
        // As the recording does: each owned fact recorded, the answers applied with their due row
        // (100 + task), and all of them forgotten.
        scheduler::OwedRecording result;
        storage::OwedFacts& facts = storage::owedFacts();
        for (const OwedFact& fact : facts.facts()) {
            if (!by.owns(fact)) continue;
            asked << QStringLiteral("record %1").arg(fact.taskId);
            if (fact.action != OwedAction::None) {
                result.actions.append({100 + fact.taskId, fact});
                applyAnswer(100 + fact.taskId, fact);
            }
            facts.remove(fact.identity, fact.taskId, fact.eventTime);
        }
        return result;
    }
    void acknowledge(qint32 dueRow) override { asked << QStringLiteral("OK %1").arg(dueRow); }
    void remindLater(qint32 dueRow, VbDate to, bool eachStartup) override {
        asked << QStringLiteral("later %1 to %2%3")
                     .arg(dueRow)
                     .arg(to.isZero() ? QStringLiteral("start") : to.toStorageText().mid(11, 5))
                     .arg(eachStartup ? QStringLiteral(" each") : QString());
    }
    void remindLaterCameBack(qint32 dueRow, VbDate to) override {
        asked << QStringLiteral("later %1 came back at %2").arg(dueRow).arg(to.toStorageText().mid(11, 5));
    }
    void noteAvailable() override { asked << QStringLiteral("available"); }
    void listDue(const QList<OwedFact>& facts) override {
        for (const OwedFact& fact : facts) asked << QStringLiteral("due again %1").arg(fact.taskId);
    }
    void refillLists() override { asked << QStringLiteral("refill"); }
    void tell(const QString& status, const QString& text) override { told << status + QStringLiteral(": ") + text; }
    void tellOf(const storage::NoticeKey& key, const QString& status, const QString& text) override {
        tell(status, text);
        toldOf << key;
    }

    QStringList told;
    /// The states the notices of a state were told of, in their order.
    QList<storage::NoticeKey> toldOf;

    QStringList take() { return std::exchange(asked, {}); }
};

class OwedFactsWorkTest : public ::testing::Test {
protected:
    /// A fact of task `task` at 09:30 owed to `key`.
    void owe(qint32 task, const QString& key = QStringLiteral("A"), OwedAction action = OwedAction::None,
             VbDate laterTo = {}, bool eachStartup = false) {
        OwedFact fact;
        fact.identity = key;
        fact.taskId = task;
        fact.eventTime = at(9, 30);
        fact.executedTime = at(9, 30);
        fact.path = key == QLatin1String("A") ? kPath : QStringLiteral("/media/stick/%1.qlby").arg(key);
        facts->add(fact);
        if (action != OwedAction::None) facts->setAction(key, task, at(9, 30), action, laterTo, eachStartup);
    }

    std::shared_ptr<storage::OwedFacts> facts = std::make_shared<storage::OwedFacts>();
    registry::Scoped<storage::OwedFacts> installed{facts};
    FakeHost host;
    session::OwedFactsWork work{host};
};

TEST_F(OwedFactsWorkTest, FactsAreRecordedWheneverTheirFileCanBeWrittenOnceEach) {
    struct Step {
        const char* what;
        std::function<void(FakeHost&, session::OwedFactsWork&)> act;
        QStringList asked;
    };
    const QList<Step> steps = {
        {"the fill of a writable file records before its catch-up",
         [](FakeHost&, session::OwedFactsWork& w) { w.atFill(at(9, 40)); }, {"record 1"}},
        {"a tick with nothing new owed records nothing",
         [](FakeHost&, session::OwedFactsWork& w) { w.atTick(at(9, 40, 1)); }, {}},
    };
    owe(1);
    for (const Step& step : steps) {
        step.act(host, work);
        EXPECT_EQ(host.take(), step.asked) << step.what;
    }
    EXPECT_TRUE(facts->isEmpty());
}

TEST_F(OwedFactsWorkTest, AFileBusyAtTheFillIsTriedAgainAtTheTicksAndItsListsBuiltAgain) {
    owe(1);
    host.busyRuns = 2;
    work.atFill(at(9, 40));
    EXPECT_TRUE(work.waitsForDatabase()) << "the look at the busy file is left to the recording";
    work.atTick(at(9, 40, 5));
    EXPECT_TRUE(host.take().isEmpty());
    work.atTick(at(9, 40, 10));
    EXPECT_EQ(host.take(), (QStringList{"record 1", "available", "refill"}));
    EXPECT_FALSE(work.waitsForDatabase());
    work.atTick(at(9, 40, 11));
    EXPECT_TRUE(host.take().isEmpty());
}

TEST_F(OwedFactsWorkTest, AFileThatCannotBeWrittenIsTakenUpEveryFewSecondsAndItsFactsRecordedThen) {
    owe(1);
    host.writable = false;
    work.whileNotWritable(at(9, 40));
    work.whileNotWritable(at(9, 40, 3));
    work.atTick(at(9, 40, 3));
    EXPECT_EQ(host.take(), QStringList{"connect"}) << "tried once in a few seconds; nothing recorded meanwhile";
    host.connects = true;
    work.whileNotWritable(at(9, 40, 5));
    EXPECT_EQ(host.take(), (QStringList{"connect", "record 1", "available", "refill"}));
}

TEST_F(OwedFactsWorkTest, FactsThatArriveLaterAreRecordedAtTheNextTick) {
    work.atFill(at(9, 40));
    owe(2);  // another copy's, taken in from the shared store
    owe(3, QStringLiteral("B"));
    work.atTick(at(9, 40, 1));
    EXPECT_EQ(host.take(), (QStringList{"record 2", "available", "refill"}));
    work.atTick(at(9, 40, 2));
    EXPECT_TRUE(host.take().isEmpty()) << "what is left belongs to another database";
}

TEST_F(OwedFactsWorkTest, ARecordingThatFaultsIsReportedOnceAndNotTriedAgainOnThatConnection) {
    owe(1);
    host.faults = true;
    work.atFill(at(9, 40));
    owe(2);
    work.atTick(at(9, 40, 1));
    work.atTick(at(9, 40, 2));
    EXPECT_EQ(host.take(), QStringList{"fault reported"});
    host.faults = false;
    host.owner.connection = 2;  // the file taken into use again
    work.atTick(at(9, 40, 3));
    EXPECT_EQ(host.take(), (QStringList{"record 1", "record 2", "available", "refill"}));
}

TEST_F(OwedFactsWorkTest, WhatTheUserDidWithAnOwedReminderIsAppliedOnceItIsRecorded) {
    struct Case {
        const char* what;
        OwedAction action;
        VbDate laterTo;
        bool eachStartup;
        const char* applied;  // nullptr: nothing, the reminder stays due
    };
    const Case cases[] = {
        {"OK", OwedAction::Ok, {}, false, "OK 101"},
        {"put off to a time still to come", OwedAction::Later, at(10, 0), false, "later 101 to 10:00"},
        {"put off to a time that has come: its postponed task came due then", OwedAction::Later, at(9, 35), false,
         "later 101 came back at 09:35"},
        {"put off to the next start, in this run", OwedAction::Later, {}, false, "later 101 to start"},
        {"put off to each start", OwedAction::Later, {}, true, "later 101 to start each"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        owe(1, QStringLiteral("A"), c.action, c.laterTo, c.eachStartup);
        work.atFill(at(9, 40));
        QStringList expected{"record 1"};
        if (c.applied != nullptr) expected << QString::fromLatin1(c.applied);
        EXPECT_EQ(host.take(), expected);
        EXPECT_TRUE(facts->isEmpty()) << "forgotten once applied";
    }
}

TEST_F(OwedFactsWorkTest, AReminderPutOffWhileTheFileCannotBeWrittenComesBackAtItsTime) {
    host.writable = false;
    owe(1, QStringLiteral("A"), OwedAction::Later, at(9, 45));
    owe(2, QStringLiteral("A"), OwedAction::Later, at(9, 50));
    work.atTick(at(9, 44, 59));
    EXPECT_TRUE(host.take().isEmpty());
    work.atTick(at(9, 45, 0));
    work.atTick(at(9, 45, 1));
    EXPECT_EQ(host.take(), QStringList{"due again 1"}) << "once, at its time, the file still read-only";
    // Once the file can be written, the one that came back is recorded as a postponement that
    // came due at its time; the one still put off is put off in the database.
    host.writable = true;
    work.atTick(at(9, 46));
    EXPECT_EQ(host.take(), (QStringList{"record 1", "later 101 came back at 09:45", "record 2", "later 102 to 09:50",
                                        "available", "refill"}))
        << "each answer applied in the recording's transaction, as its fact is recorded";
}

TEST_F(OwedFactsWorkTest, FactsOfAnotherDatabaseAreToldOncePerRunNamingTheDatabaseTheyBelongTo) {
    owe(1, QStringLiteral("B"));
    owe(2, QStringLiteral("B"));
    owe(3, QStringLiteral("C"));
    facts->add([] {
        OwedFact renamedOver;  // made under the identity of the file that was at this very path
        renamedOver.identity = QStringLiteral("D");
        renamedOver.taskId = 4;
        renamedOver.eventTime = at(9, 30);
        renamedOver.executedTime = at(9, 30);
        renamedOver.path = kPath;
        return renamedOver;
    }());
    facts->add([] {
        OwedFact nowhere;  // of a database whose path the facts do not name
        nowhere.identity = QStringLiteral("E");
        nowhere.taskId = 5;
        nowhere.eventTime = at(9, 30);
        nowhere.executedTime = at(9, 30);
        return nowhere;
    }());
    work.atFill(at(9, 40));
    work.atTick(at(9, 40, 1));
    host.owner.connection = 2;
    work.atFill(at(9, 41));
    QStringList told = host.told;
    told.sort();
    QStringList expected{
                        lggStatusOwedNotRecorded + QStringLiteral(": ") + lggOwedNotRecorded.arg(1).arg(kPath),
                        lggStatusOwedNotRecorded + QStringLiteral(": ") +
                            lggOwedNotRecordedElsewhere.arg(2).arg(QStringLiteral("/media/stick/B.qlby"), kPath),
                        lggStatusOwedNotRecorded + QStringLiteral(": ") +
                            lggOwedNotRecordedElsewhere.arg(1).arg(QStringLiteral("/media/stick/C.qlby"), kPath),
                        lggStatusOwedNotRecorded + QStringLiteral(": ") + lggOwedNotRecordedUnknown.arg(1).arg(kPath),
                    };
    expected.sort();
    EXPECT_EQ(told, expected);
    // Each notice stands for the facts of its database, which the user may let go from it.
    QStringList keys;
    for (const storage::NoticeKey& key : host.toldOf) {
        EXPECT_EQ(key.subject, storage::NoticeKey::Subject::OwedFacts);
        keys << key.which;
    }
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"B", "C", "D", "E"}));
    EXPECT_EQ(facts->size(), 5) << "kept for their own databases";
}

}  // namespace
