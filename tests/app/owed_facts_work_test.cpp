// The main window's work with the owed facts, without a window: when the facts of the connected
// database are recorded (a fill, a take-up, any tick once the file takes writes, a busy file
// tried again), what the user did with their reminders applied, reminders put off to a time
// that comes while the file still cannot be written shown again, and each notice told once.

#include "app/OwedFactsWork.h"

#include "tests/scheduler/support/PassRunner.h"
#include "tests/scheduler/support/TaskDatabase.h"

#include "runtime/dao/Recordset.h"
#include "runtime/dao/TransactionGuard.h"
#include "runtime/registry/Registry.h"
#include "scheduler/DueReminderEnd.h"
#include "scheduler/OwedAnswer.h"
#include "texts/InterfaceTexts.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <string>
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
    qint32 remindLaterCameBack(qint32 dueRow, VbDate to) override {
        asked << QStringLiteral("later %1 came back at %2").arg(dueRow).arg(to.toStorageText().mid(11, 5));
        return dueRow + 100;  // the postponement's due row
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

// The work recording into a task database of its own, as the session does, each run in a
// transaction that the work's writes become levels of.
class DatabaseHost final : public session::OwedFactsHost {
public:
    explicit DatabaseHost(const schedtest::TaskDatabase& db) : db_(db) {}

    bool writable = false;

    bool takesWrites(VbDate) override { return writable; }
    bool connectWritable() override { return writable; }
    scheduler::OwedFactsOwner connectedOwner() override { return owner(); }
    Run run(const std::function<void()>& work) override {
        dao::TransactionGuard transaction(db_.workspace());
        work();
        transaction.commit();
        return Run::Done;
    }
    scheduler::OwedRecording record(const scheduler::OwedFactsOwner& by,
                                    const scheduler::OwedAnswerApplier& applyAnswer) override {
        return scheduler::RecordOwedFacts(db_.workspace(), db_.database(), storage::owedFacts(), by, true, applyAnswer,
                                          core::WorkSlice::whole());
    }
    void acknowledge(qint32 dueRow) override { scheduler::AcknowledgeDueRow(db_.database(), dueRow); }
    void remindLater(qint32 dueRow, VbDate to, bool eachStartup) override {
        scheduler::PostponeReminder(db_.workspace(), db_.database(), dueRow, to, eachStartup, vb::Now());
    }
    qint32 remindLaterCameBack(qint32 dueRow, VbDate to) override {
        const auto postponed =
            scheduler::RecordPostponedCameBack(db_.workspace(), db_.database(), dueRow, to, vb::Now());
        return postponed ? postponed->dueRowId : 0;
    }
    void noteAvailable() override {}
    void listDue(const QList<OwedFact>&) override {}
    void refillLists() override {}
    void tell(const QString&, const QString&) override {}
    void tellOf(const storage::NoticeKey&, const QString&, const QString&) override {}

    static scheduler::OwedFactsOwner owner() {
        scheduler::OwedFactsOwner o;
        o.identity = QStringLiteral("A");
        o.path = kPath;
        o.file = QStringLiteral("2049:77");
        o.connection = 1;
        return o;
    }

private:
    const schedtest::TaskDatabase& db_;
};

/// What the user does with the reminder of 09:30, and when.
struct Press {
    enum Kind { Later, LaterToNextStart, Ok, ClockAt } kind;
    VbDate time;  ///< the time put off to, or the one the clock reaches
};

/// The rows of a table, each as its fields' SQL text: the same where two files hold the same.
QStringList rowsOf(const schedtest::TaskDatabase& db, const QStringList& fields, const QString& table) {
    QStringList quoted;
    for (const QString& field : fields) quoted << QStringLiteral("quote(%1)").arg(field);
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 ORDER BY ID").arg(quoted.join(QStringLiteral(" || ' ' || ")), table);
    QStringList rows;
    dao::Recordset rs = db.database().OpenRecordset(sql, dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) rows << rs.Fields(0).Value().toString();
    rs.Close();
    return rows;
}

/// What a file holds of the reminder and its postponements: the tasks a pass has not deleted as
/// done (their chain and schedule), the history and the due reminders. LastTime, when the check
/// or an answer last touched a task, is when each happened, and is left out.
std::string heldBy(const schedtest::TaskDatabase& db) {
    const QStringList occurrence{"TaskID", "BasedID", "PreviousID", "Type", "Note", "EventTime", "ExecutedTime",
                                 "PlannedTime", "Missed"};
    const QStringList task{"ID", "BasedID", "PreviousID", "Type", "Time", "PlannedOptions", "SpecifiedTime",
                           "Active", "Done"};
    const QStringList held = QStringList{QStringLiteral("Tasks:")}
                             << rowsOf(db, task, QStringLiteral("Tasks")) << QStringLiteral("TasksLog:")
                             << rowsOf(db, occurrence, QStringLiteral("TasksLog")) << QStringLiteral("TasksShow:")
                             << rowsOf(db, occurrence, QStringLiteral("TasksShow"));
    return held.join(QLatin1Char('\n')).toStdString();
}

/// The file's one due reminder, or 0.
qint32 dueRow(const schedtest::TaskDatabase& db) {
    const QList<schedtest::RecordedRow> due = db.dueReminders();
    return due.size() == 1 ? due.first().id : 0;
}

// A reminder answered while its file cannot be written, put off, back at its time and answered
// again, holds once recorded what the same presses on a writable file hold: each coming-back a
// postponed task chained to the one before, its occurrence at its minute in the history, and
// the last answer's postponement waiting or done.
TEST(OwedComingBacks, ARemindLaterThatCameBackIsRecordedAsEachPressOnAWritableFile) {
    const VbDate recorded = at(9, 40);
    struct Case {
        const char* what;
        QList<Press> presses;
    };
    const Case cases[] = {
        {"put off once and back", {{Press::Later, at(9, 32)}, {Press::ClockAt, at(9, 33)}}},
        {"put off twice, back each time",
         {{Press::Later, at(9, 32)}, {Press::ClockAt, at(9, 32)}, {Press::Later, at(9, 34)},
          {Press::ClockAt, at(9, 35)}}},
        {"back, then put off to the next start",
         {{Press::Later, at(9, 32)}, {Press::ClockAt, at(9, 33)}, {Press::LaterToNextStart, {}}}},
        {"back, then put off again to a time not yet come",
         {{Press::Later, at(9, 32)}, {Press::ClockAt, at(9, 33)}, {Press::Later, at(9, 50)}}},
        {"back twice, then OK",
         {{Press::Later, at(9, 32)}, {Press::ClockAt, at(9, 32)}, {Press::Later, at(9, 34)},
          {Press::ClockAt, at(9, 34)}, {Press::Ok, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string expected;
        {
            const schedtest::TaskDatabase writable;
            schedtest::PassRunner runner(writable);
            writable.add(schedtest::TaskRow::once(at(9, 30)).note(QStringLiteral("Call the plumber")));
            runner.check(at(9, 30));
            VbDate checked = at(9, 30);
            const auto checkUpTo = [&](VbDate minute) {
                if (minute <= checked) return;
                runner.checkEveryMinute(VbDate::fromSerialSeconds(checked.serialSeconds() + 60), minute);
                checked = minute;
            };
            for (const Press& press : c.presses) {
                switch (press.kind) {
                case Press::Later:
                case Press::LaterToNextStart:
                    ASSERT_TRUE(scheduler::PostponeReminder(writable.workspace(), writable.database(),
                                                            dueRow(writable), press.time, false, vb::Now()));
                    break;
                case Press::Ok: scheduler::AcknowledgeDueRow(writable.database(), dueRow(writable)); break;
                case Press::ClockAt: checkUpTo(press.time); break;
                }
            }
            checkUpTo(recorded);
            expected = heldBy(writable);
        }

        const schedtest::TaskDatabase db;
        schedtest::PassRunner runner(db);
        db.add(schedtest::TaskRow::once(at(9, 30)).note(QStringLiteral("Call the plumber")));
        runner.check(at(9, 30));
        // The file cannot be written from here on: the first answer is kept for its due row, the
        // next ones for the owed reminder that came back.
        const auto facts = std::make_shared<storage::OwedFacts>();
        const registry::Scoped<storage::OwedFacts> installed{facts};
        DatabaseHost host(db);
        session::OwedFactsWork work(host);
        const scheduler::AnsweredDatabase database{QStringLiteral("A"), kPath, QStringLiteral("2049:77")};
        const qint32 row = dueRow(db);
        const std::string atItsTime = heldBy(db);
        for (const Press& press : c.presses) {
            const OwedAction action = press.kind == Press::Ok ? OwedAction::Ok : OwedAction::Later;
            if (press.kind == Press::ClockAt) {
                runner.clock->set(press.time);
                work.atTick(press.time);
            } else if (facts->isEmpty()) {
                ASSERT_TRUE(scheduler::OweAnswer(db.database(), *facts, database, row, action, press.time));
            } else {
                const OwedFact owed = facts->facts().first();
                ASSERT_TRUE(owed.back) << "answered in the due list once it came back";
                facts->setAction(owed.identity, owed.taskId, owed.eventTime, action, press.time);
            }
        }
        ASSERT_EQ(heldBy(db), atItsTime) << "nothing written while the file cannot be written";
        host.writable = true;
        runner.clock->set(recorded);
        work.atTick(recorded);
        EXPECT_TRUE(facts->isEmpty());
        runner.check(recorded);
        EXPECT_EQ(heldBy(db), expected);
    }
}

}  // namespace
