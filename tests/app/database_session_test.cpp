// The database session without a window, on real files with a faked clock: the minutes that
// come due while the database is waited for (another program holds it from before the start, or
// its upgrade runs on a thread of its own), many owed facts recorded a slice at a time, and what
// the history says of actions that could not run while the file could not be written.

#include "tests/scheduler/support/TaskDatabase.h"
#include "tests/storage/UpgradeGate.h"
#include "tests/support/ManualClock.h"
#include "tests/support/OtherConnection.h"
#include "tests/support/SecondFileSystem.h"
#include "tests/support/TempDir.h"

#include "app/DatabaseSession.h"
#include "app/mMainStart.h"
#include "core/ErrTrap.h"
#include "core/ErrorReportHost.h"
#include "core/PreferenceState.h"
#include "core/ProgramState.h"
#include "runtime/registry/Registry.h"
#include "scheduler/OwedRecording.h"
#include "storage/BackgroundUpgrade.h"
#include "storage/DatabaseAvailability.h"
#include "storage/DatabaseIdentity.h"
#include "storage/OwedFacts.h"
#include "storage/StorageState.h"
#include "storage/mLogin.h"
#include "texts/mLanguageEng.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using schedtest::TaskRow;
using testsupport::OtherConnection;
using vb::VbDate;

VbDate at(int h, int m, int s = 0) { return vb::DateTimeSerial(2025, 1, 15, h, m, s); }

/// Records the error reports instead of showing the program-error window.
class RecordingReports final : public ErrTrap::ErrorReportHost {
public:
    explicit RecordingReports(QString folder) : folder_(std::move(folder)) {}
    QString dataFolder() const override { return folder_; }
    void showErrorWindow(bool) override { reports.append(ErrTrap::GetErrorText()); }
    QStringList reports;

private:
    QString folder_;
};

/// The rows of TasksLog or TasksShow as "note@event executed[ missed]", read by another program.
QStringList rowsOf(const QString& path, const char* table) {
    OtherConnection file(path);
    return file.texts(QStringLiteral("SELECT Note || '@' || substr(EventTime, 12, 5) || ' ' || "
                                     "substr(ExecutedTime, 12, 8) || CASE WHEN Missed <> 0 THEN ' missed' ELSE '' "
                                     "END FROM %1 ORDER BY ID")
                          .arg(QLatin1String(table))
                          .toUtf8()
                          .constData());
}

class DatabaseSessionTest : public ::testing::Test {
protected:
    DatabaseSessionTest() {
        ErrTrap::reset();
        mLanguageEng::lngEng();
        gDatabasePath = db.path();
        gNotConnected = false;
        gReadOnly = gDatabaseReadOnly = gAccessReadOnly = false;
        gCheckSingleReminders = gCheckPeriodicReminders = true;
        gStartupTime = at(10, 0);
        gPreviousRunTime = vb::DateAdd(vb::Interval::Day, -1, gStartupTime);
        gOwedCheckSince = VbDate();
        gCheckTime = VbDate();
        gStartupCheckPending = false;
        storage::availability().reset();
        storage::NoteConnected();  // as a connection of the program notes its file
        // The window's part: a connection the session made is logged in and filled.
        QObject::connect(&session, &session::DatabaseSession::loginWanted, &session, [this] {
            ++logins;
            gNotConnected = false;
            session.beginFill();
        });
        QObject::connect(&session, &session::DatabaseSession::listsToRebuild, &session,
                         [this](bool remindersAnew) { rebuilds << remindersAnew; });
    }
    ~DatabaseSessionTest() override { storage::availability().reset(); }

    /// A message task (the note says which), fired last at 09:00.
    qint32 addTask(TaskRow row, const QString& note, qint16 action = 1) {
        return db.add(row.note(note)
                          .set(QStringLiteral("AcionType"), action)
                          .set(QStringLiteral("LastTime"), at(9, 0)));
    }
    void tickAt(VbDate now) {
        clock.set(now);
        session.tick(now);
    }
    /// The program's connection let go, as before a start.
    static void disconnect() {
        storage::closeConnection();
        gNotConnected = true;
    }

    testsupport::ManualClock clock{at(10, 0, 20)};
    registry::Scoped<vb::Clock> clockInstalled{clock};
    schedtest::TaskDatabase db;
    std::shared_ptr<RecordingReports> reports =
        std::make_shared<RecordingReports>(QFileInfo(db.path()).absolutePath());
    registry::Scoped<ErrTrap::ErrorReportHost> reportsInstalled{reports};
    registry::Scoped<ErrTrap::PassingTrouble> troubleInstalled{std::make_shared<storage::DatabaseTrouble>()};
    std::shared_ptr<storage::OwedFacts> facts = std::make_shared<storage::OwedFacts>();
    registry::Scoped<storage::OwedFacts> factsInstalled{facts};
    session::DatabaseSession session;
    int logins = 0;
    QList<bool> rebuilds;
};

/// The file as an older version left it, large enough that its upgrade runs on a thread of its
/// own: without the read indexes, with 100,000 more history rows.
void makeOlderAndLarge(const QString& path) {
    OtherConnection file(path);
    for (const QString& index : file.texts("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"))
        ASSERT_TRUE(file.run(("DROP INDEX " + index).toUtf8().constData())) << file.error().toStdString();
    ASSERT_TRUE(file.run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                         "INSERT INTO TasksLog (TaskID, Type, Line, Note, EventTime, ExecutedTime, Missed) "
                         "SELECT 0, 0, '0', 'old', '2020-01-01 00:00:00', '2020-01-01 00:00:00', 0 FROM n"))
        << file.error().toStdString();
}

// A minute that comes due while the database is waited for from the start (another program
// holds it, or its upgrade runs on a connection of its own) is checked as itself once the file
// can be read: recorded once, at its minute, not missed; the minute after it on time.
TEST_F(DatabaseSessionTest, AMinuteDueWhileTheDatabaseIsWaitedForIsRecordedAtItsMinuteOnceItCanBeRead) {
    enum class Wait { HeldByAnotherProgram, Upgraded };
    for (const Wait wait : {Wait::HeldByAnotherProgram, Wait::Upgraded}) {
        SCOPED_TRACE(wait == Wait::Upgraded ? "upgraded" : "held by another program");
        schedtest::TaskDatabase file;
        gDatabasePath = file.path();
        for (const auto& [minute, note] : {std::pair{1, "ten past one"}, std::pair{2, "ten past two"}})
            file.add(TaskRow::once(at(10, minute))
                         .note(QString::fromLatin1(note))
                         .set(QStringLiteral("AcionType"), qint16(1))
                         .set(QStringLiteral("LastTime"), at(9, 0)));
        disconnect();
        std::optional<OtherConnection> holder;
        std::optional<storagetest::UpgradeGate> gate;
        if (wait == Wait::Upgraded) {
            makeOlderAndLarge(file.path());
            gate.emplace();
        } else {
            holder.emplace(file.path());
            ASSERT_TRUE(holder->run("BEGIN EXCLUSIVE"));
        }
        storage::availability().reset();
        clock.set(at(10, 0, 20));
        ASSERT_FALSE(mMain::ConnectDatabase(true)) << "the start finds the file busy";
        ASSERT_EQ(storage::availability().state(), storage::Availability::Busy);
        session::DatabaseSession waiting;
        int connected = 0;
        QObject::connect(&waiting, &session::DatabaseSession::loginWanted, &waiting, [&] {
            ++connected;
            gNotConnected = false;
            waiting.beginFill();
        });
        waiting.waitForDatabase();
        for (const VbDate t : {at(10, 0, 30), at(10, 1, 5), at(10, 1, 40)}) {
            clock.set(t);
            waiting.tick(t);
        }
        EXPECT_EQ(connected, 0) << "still waited for across 10:01";
        if (holder) holder.reset();
        if (gate) {
            gate.reset();
            const QDeadlineTimer deadline(std::chrono::minutes(2));
            while (storage::backgroundUpgrade().runsFor(file.path()) && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            QCoreApplication::processEvents();
        }
        clock.set(at(10, 1, 46));
        waiting.tick(at(10, 1, 46));
        EXPECT_EQ(connected, 1) << "connected once the file can be read";
        for (const VbDate t : {at(10, 1, 50), at(10, 2, 3)}) {
            clock.set(t);
            waiting.tick(t);
        }
        const QStringList history = rowsOf(file.path(), "TasksLog").filter(QStringLiteral("ten past"));
        EXPECT_EQ(history, (QStringList{"ten past one@10:01 10:01:00", "ten past two@10:02 10:02:00"}));
        EXPECT_TRUE(reports->reports.isEmpty()) << reports->reports.join(QLatin1Char('\n')).toStdString();
        storage::closeConnection();
    }
}

// Many owed facts are recorded a slice at a time, each slice a transaction of its own: the
// history grows by at most a slice per turn, the lists are built again once, after the last, and
// a program that ends between slices leaves nothing recorded twice and nothing lost.
TEST_F(DatabaseSessionTest, ManyOwedFactsAreRecordedASliceAtATimeOnceEach) {
    // Made days before its oldest fact: a fact from before its task existed is no fact of it.
    const qint32 task = addTask(TaskRow::hourly(QStringLiteral("0"), at(0, 0))
                                    .set(QStringLiteral("Created"), vb::DateAdd(vb::Interval::Day, -5, at(0, 0))),
                                QStringLiteral("owed"));
    constexpr int kFacts = 2 * int(scheduler::kOwedFactsPerSlice) + 500;
    const QString key = storage::ConnectedOwedFactsKey();
    for (int i = 0; i < kFacts; ++i) {
        storage::OwedFact fact;
        fact.identity = key;
        fact.taskId = task;
        fact.eventTime = vb::DateAdd(vb::Interval::Minute, -i, at(9, 59));
        fact.executedTime = fact.eventTime;
        fact.path = db.path();
        facts->add(fact);
    }
    const auto history = [&] { return db.count(QStringLiteral("TasksLog")); };
    session.beginFill();
    const qsizetype first = history();
    EXPECT_GT(first, 0) << "the fill records the first slice";
    EXPECT_LE(first, scheduler::kOwedFactsPerSlice);
    EXPECT_TRUE(rebuilds.isEmpty());
    {
        // The program ends after the next slice; the next run records the rest.
        session::DatabaseSession before;
        gCheckTime = at(10, 0);
        gStartupCheckPending = false;
        clock.set(at(10, 0, 25));
        before.tick(at(10, 0, 25));
        EXPECT_GT(history(), first);
        EXPECT_LE(history(), first + scheduler::kOwedFactsPerSlice);
    }
    // A slice at each tick, however few facts a loaded machine's slice takes.
    for (int turn = 0; turn < kFacts && !facts->isEmpty(); ++turn) tickAt(at(10, 0, 26));
    EXPECT_EQ(history(), kFacts);
    EXPECT_TRUE(facts->isEmpty());
    EXPECT_EQ(rebuilds, QList<bool>{true}) << "the lists built again once, after the last slice";
    OtherConnection file(db.path());
    EXPECT_EQ(file.texts("SELECT count(*) FROM (SELECT EventTime FROM TasksLog GROUP BY EventTime HAVING count(*) > 1)"),
              QStringList{"0"})
        << "nothing recorded twice";
    EXPECT_TRUE(reports->reports.isEmpty()) << reports->reports.join(QLatin1Char('\n')).toStdString();
}

// An hour in which the file cannot be written: a task that runs a program every minute runs
// nothing meanwhile (its action waits for a row it can claim), and once the file can be written
// its newest occurrence runs once, late, and the others are missed: the history says so, with the
// time they were found. A message shown at its minute is recorded at that minute.
// The check after the editor saved a task meets a file another program took meanwhile: a wait
// the ticks end, no program error.
TEST_F(DatabaseSessionTest, TheCheckAfterASaveWaitsForAFileAnotherProgramHolds) {
    addTask(TaskRow::once(at(10, 0)), QStringLiteral("due now"));
    gCheckTime = at(10, 0);
    OtherConnection holder(db.path());
    ASSERT_TRUE(holder.run("BEGIN EXCLUSIVE"));
    EXPECT_NO_THROW(session.checkAfterSave());
    EXPECT_EQ(storage::availability().state(), storage::Availability::Busy);
    EXPECT_TRUE(holder.run("ROLLBACK"));
}

TEST_F(DatabaseSessionTest, AnHourThatCouldNotBeWrittenRunsAMinutelyProgramOnceAndRecordsTheRestAsMissed) {
    const QStringList everyMinute = [] {
        QStringList minutes;
        for (int m = 0; m < 60; ++m) minutes << QString::number(m);
        return minutes;
    }();
    addTask(TaskRow::hourly(everyMinute.join(QLatin1Char('|')), at(9, 5))
                .set(QStringLiteral("TaskActionIsRun"), true)
                .set(QStringLiteral("TaskObjectPath"), QStringLiteral("/usr/bin/true")),
            QStringLiteral("run"), 2);
    addTask(TaskRow::once(at(9, 30)), QStringLiteral("message"));
    gStartupTime = at(9, 4);
    clock.set(at(9, 4, 10));
    session.beginFill();
    tickAt(at(9, 4, 20));
    testsupport::ReadOnlyFolder readOnly(QFileInfo(db.path()).absolutePath());
    if (!readOnly.active()) GTEST_SKIP() << readOnly.why().toStdString();
    for (int minute = 5; minute <= 65; ++minute) tickAt(vb::DateAdd(vb::Interval::Minute, minute, at(9, 0, 2)));
    EXPECT_EQ(db.count(QStringLiteral("TasksLog")), 0) << "nothing reaches the file meanwhile";
    readOnly.release();
    // The way back goes a slice at a time: as many ticks of that minute as a loaded machine's
    // slices need, until a tick records nothing more.
    const auto recorded = [&] { return db.count(QStringLiteral("TasksLog")); };
    qint32 before = -1;
    for (int turn = 0; turn < 100 && (before != recorded() || !facts->isEmpty()); ++turn) {
        before = recorded();
        tickAt(at(10, 5, 30));
    }

    const QStringList due = rowsOf(db.path(), "TasksShow");
    EXPECT_EQ(due.filter(QStringLiteral("run@")), QStringList{"run@10:05 10:05:30 missed"})
        << "one late run: the newest, executed when it runs";
    const QStringList history = rowsOf(db.path(), "TasksLog");
    const QStringList runs = history.filter(QStringLiteral("run@"));
    EXPECT_EQ(runs.size(), 61);
    for (const QString& row : runs) EXPECT_TRUE(row.endsWith(QStringLiteral(" 10:05:30 missed"))) << qPrintable(row);
    EXPECT_EQ(history.filter(QStringLiteral("message@")), QStringList{"message@09:30 09:30:00"})
        << "what the user saw at its minute is recorded at that minute";
    EXPECT_TRUE(reports->reports.isEmpty()) << reports->reports.join(QLatin1Char('\n')).toStdString();
}

// The user lets go of the reminders owed to a database that never comes back: they go from the
// store for good, also those another copy kept there, and their notice is taken back; what is
// owed to any other database stays.
TEST_F(DatabaseSessionTest, LettingGoOfADatabasesOwedRemindersEmptiesTheStoreOfThemAndTakesBackTheirNotice) {
    testsupport::TempDir dir;
    const QString folder = dir.file(QStringLiteral("state"));
    registry::Scoped<storage::OwedFacts> storeInstalled{std::make_shared<storage::OwedFacts>(folder)};
    storage::OwedFacts otherCopy(folder);
    const auto owedTo = [](const char* key, qint32 taskId) {
        storage::OwedFact fact;
        fact.identity = QString::fromLatin1(key);
        fact.taskId = taskId;
        fact.eventTime = fact.executedTime = at(9, 0);
        fact.path = QStringLiteral("/media/stick/%1.qlby").arg(fact.identity);
        return fact;
    };
    storage::owedFacts().add(owedTo("gone", 1));
    storage::owedFacts().add(owedTo("kept", 1));
    otherCopy.add(owedTo("gone", 2));
    QList<session::Notice> notices;
    QObject::connect(&session, &session::DatabaseSession::noticeChanged, &session,
                     [&](const session::Notice& notice) { notices << notice; });

    session.letGoOwedFacts(QStringLiteral("gone"));

    const storage::OwedFacts reread(folder);
    EXPECT_EQ(reread.countOf(QStringLiteral("gone")), 0);
    EXPECT_EQ(reread.countOf(QStringLiteral("kept")), 1);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].key, storage::NoticeKey::owedFacts(QStringLiteral("gone")));
    EXPECT_TRUE(notices[0].status.isEmpty()) << "an empty status takes the notice back";
    EXPECT_TRUE(reports->reports.isEmpty()) << reports->reports.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
