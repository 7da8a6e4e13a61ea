#pragma once
// The connected task database's life, below the windows, in one object. It owns:
//   - connecting and waiting: a file that another program holds (or that is being brought up
//     to date) is connected by the ticks once it is free, and the look each minute at the file
//     at the database's path, which lets go of a file that left it and takes up the task
//     database renamed there (SessionConnection.cpp);
//   - the availability and what the user is told of it (storage/DatabaseAvailability.h), and
//     the upgrade of a large file on a thread of its own (storage/BackgroundUpgrade.h), passed on
//     as signals;
//   - the minute's work: the fill's catch-up, the checks the ticks plan (SchedulerTick.h) and
//     what stays owed while the database cannot take them (OwedMinuteWork.h), the pass over all
//     tasks whose list changes go to the window after its commit (SessionMinutes.cpp);
//   - the owed facts: what was carried out while the file could not be written, recorded into
//     it and what the user did with those reminders applied once it can be (OwedFactsWork.h,
//     SessionOwedFacts.cpp);
//   - the claims on the due rows: which copy of the program carries out an action, and their
//     upkeep each minute (SessionClaims.cpp); the pass over the due reminders, which shows them,
//     is the window's.
//
// The rules it keeps: an unavailable database is a wait, never a program error, and the wait
// ends in recording what came due meanwhile; the check of a minute that had to wait is that
// minute's check; no work runs inside an open transaction; nothing waits in an event loop of its
// own, and no thread is joined here that may still run. It knows no widget: the main window
// calls it from its scheduler tick and listens to its signals (what changes in the lists, the
// notices, the upgrade's progress, a login that needs its window, a database let go or asked
// for). The program's names and state (gDatabase, gWorkspace, gCheckTime ...) keep their places
// in core/ and storage/.

#include "app/OwedFactsWork.h"
#include "app/OwedMinuteWork.h"
#include "app/SchedulerTick.h"

#include "runtime/vb/VbDate.h"
#include "scheduler/DueReminderEnd.h"
#include "scheduler/ListChanges.h"
#include "scheduler/TaskLists.h"
#include "scheduler/mCheckTasksMissed.h"
#include "storage/DatabaseAvailability.h"
#include "storage/DueClaims.h"
#include "storage/NoticeKey.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

namespace session {

/// A notice for the user: a few words for the status bar and the whole text (its tooltip and,
/// once, a desktop message titled `title`). An empty status takes the notice back.
struct Notice {
    /// What it tells of: a later notice of the same key takes its place, and an empty status
    /// takes it back (storage/NoticeKey.h).
    storage::NoticeKey key;
    QString status;
    QString text;
    QString title;
    /// False when the refusal of a user's command has said it already: the status bar alone.
    bool desktopMessage = true;
};

class DatabaseSession final : public QObject, private OwedFactsHost {
    Q_OBJECT

public:
    DatabaseSession();
    ~DatabaseSession() override;
    DatabaseSession(const DatabaseSession&) = delete;
    DatabaseSession& operator=(const DatabaseSession&) = delete;

    // --- The minute's work (SessionMinutes.cpp) -------------------------------------------
    /// A fill of the lists begins (the start, another database, full access gained): what the
    /// file is owed is recorded first where it can be written, then the catch-up runs up to the
    /// fill's minute (owed to a later tick while the database cannot take it), and the first
    /// tick checks that minute. The start's fill reaches the start-up minute; a later one the
    /// present minute.
    void beginFill();
    /// What one scheduler tick leaves to the window.
    struct Tick {
        bool pass = false;     ///< the pass over the due reminders runs
        bool checked = false;  ///< a minute was checked: what the check used may be let go
    };
    /// One tick of the scheduler timer at `now`: the connection waited for, the minute planned
    /// and its work done while the database takes it (owed otherwise), the owed facts looked
    /// after. The work's own faults are reported step by step; any other error goes to the
    /// caller (the window's tick reports it).
    Tick tick(vb::VbDate now);
    /// True while the connection can take the minute's work: writable, or a file that opened
    /// only read-only (its occurrences are then owed).
    bool takesWork() const;
    /// The check of the last minute again, after the task editor stored a task: what it records
    /// goes to the lists as the tick's does. A file another program holds by then is a wait (the
    /// ticks look again); other errors go to the caller.
    void checkAfterSave();

    // --- Connecting and waiting (SessionConnection.cpp) -----------------------------------
    /// The database could not be connected because another program holds it (or it is being
    /// brought up to date): the ticks connect it once it is free; the user is told at once.
    void waitForDatabase();
    /// The same without telling the user again (who was told when the wait began).
    void keepWaitingForDatabase();
    /// True while the ticks try to connect the database.
    bool waitsForConnection() const { return connectionWaits_; }
    /// The minute's look at the database's path: a file renamed over the one in use is taken
    /// into use when it is a task database; a path that holds no task database is said once
    /// and looked at again each minute. Reports its own errors. True when the connection was
    /// let go or changed.
    bool watchDatabaseFile();
    /// Another database is taken into use: nothing of the file before stays (its loss, a wait
    /// for it).
    void forgetDatabaseBefore();

    // --- The claims on the due rows (SessionClaims.cpp) ----------------------------------
    /// The minute's upkeep of the claims (storage::DueClaimKeeper::keepUp) for the due rows the
    /// due list shows, and between two upkeeps the look every few seconds for listed rows that
    /// are no longer open (ClaimsKept::closed alone): what came of it, or nothing when neither
    /// was due, or the file cannot be written or was unavailable (a later pass looks again).
    std::optional<storage::ClaimsKept> keepClaims(const QList<qint32>& listed);
    /// Claims due row `dueRow` for this copy before its action; nothing while the database is
    /// unavailable (a later pass claims it).
    std::optional<storage::Claim> claim(qint32 dueRow);
    /// Claims the due rows `dueRows` for the actions about to run and marks them carried out, in
    /// one transaction committed before any of them runs (storage::DueClaimKeeper::startRuns);
    /// nothing while the database is unavailable (a later pass runs them).
    std::optional<QHash<qint32, storage::Claim>> startRuns(const QList<qint32>& dueRows);
    /// The run of `dueRow` failed: this copy holds it again, in the caller's transaction.
    void runFailed(qint32 dueRow);
    /// Another file is taken into use: the claims watched concern the one before.
    void forgetClaims();

    // --- The owed facts (SessionOwedFacts.cpp) -------------------------------------------
    /// The user lets go of what is owed to the database of `key` (one that never comes back):
    /// its facts, another copy's among them, go from the store and are never recorded, and
    /// their notice is taken back. The facts of every other database stay.
    void letGoOwedFacts(const QString& key);

signals:
    /// What a pass recorded, for the lists, once its transaction has been committed.
    void listsChanged(const scheduler::ListChanges& changes);
    /// Due reminders to show again in the due list (owed reminders put off to a time that came).
    void rowsToShow(const QList<scheduler::OccurrenceRow>& rows);
    /// The lists are to be built again from the database: after a catch-up of the ticks
    /// (`remindersAnew` false), or after owed facts were recorded (true: the reminders' popups
    /// and windows close and the pass shows them anew).
    void listsToRebuild(bool remindersAnew);
    /// A notice shown, or taken back (an empty status).
    void noticeChanged(const session::Notice& notice);
    /// A user's command met the unavailable database: `text` says so and what to do, at once.
    void commandRefused(const QString& text);
    /// Whether the database can be written changed (the commands that write follow it).
    void writableChanged();
    /// The upgrade of the file at `path` has done `done` of `steps` steps; it ended.
    void upgradeProgressed(const QString& path, int done, int steps);
    void upgradeEnded();
    /// A database the ticks connected waits for its login; the window gives it (at once, or at
    /// the user's next look at the window when the login asks for a password).
    void loginWanted();
    /// The database is no longer connected: the commands that need one go off; with `letGo`
    /// the file left the database's path, and what showed it goes too (the lists, the reminders,
    /// the editors without unsaved edits), nothing asked.
    void connectionLost(bool letGo);
    /// The wait for the database ended without one: the user is asked to choose (the options'
    /// database page) for a damaged (`damaged`) or a missing database.
    void databaseWanted(bool damaged);

private:
    // SessionMinutes.cpp
    /// The minutes begin for the database in use: its catch-up up to the fill's minute owed,
    /// that minute's check pending.
    void beginMinutes();
    TickPlan planTick(vb::VbDate now) const;
    /// The plan's checks owed and the last checked minute moved on.
    void owe(const TickPlan& plan);
    mCheckTasks::CatchUpSettings catchUpSettings() const;
    void runOwedWork(vb::VbDate now);
    bool runMinuteStep(const MinuteStep& step);
    void catchUp(const mCheckTasks::CatchUpSettings& settings);
    void checkMinute(vb::VbDate minute);
    void keepDatabaseWorking(vb::VbDate now, bool newMinute);
    void tellListChanges(const scheduler::ListChanges& changes);
    /// The next slice of many owed facts at the next turn of the event loop.
    void continueRecordingSoon();

    // SessionConnection.cpp
    void connectWaitingDatabase(vb::VbDate now);
    bool connectFromTick();
    void letGoOfDatabaseFile();
    void takeReplacedFileIntoUse();
    /// Tells what the database taken into use at the path is, where the one `before` it was another.
    void tellOfDatabaseAtPath(const QString& before);
    void tellAvailability(const storage::AvailabilityNotice& notice);

    // OwedFactsHost (SessionOwedFacts.cpp)
    bool takesWrites(vb::VbDate now) override;
    bool connectWritable() override;
    scheduler::OwedFactsOwner connectedOwner() override;
    Run run(const std::function<void()>& work) override;
    scheduler::OwedRecording record(const scheduler::OwedFactsOwner& owner,
                                    const scheduler::OwedAnswerApplier& applyAnswer) override;
    void acknowledge(qint32 dueRow) override;
    void remindLater(qint32 dueRow, vb::VbDate to, bool eachStartup) override;
    qint32 remindLaterCameBack(qint32 dueRow, vb::VbDate to) override;
    void noteAvailable() override;
    void listDue(const QList<storage::OwedFact>& facts) override;
    void refillLists() override;
    void tell(const QString& status, const QString& text) override;
    /// A notice of the state `key` (none: news of its moment).
    void tellOf(const storage::NoticeKey& key, const QString& status, const QString& text) override;

    /// The next pending check is the start-up minute's (skipped when the previous start fell
    /// in the same minute); a fill later in the run checks its own minute.
    bool startupCheckMaySkip_ = true;
    bool firstFillDone_ = false;
    /// The minutes began while the connection was waited for: the fill that follows the
    /// connection does what they owe.
    bool minutesOfWait_ = false;
    /// A fill runs: it reads the lists after the work, which tells them nothing meanwhile.
    bool filling_ = false;
    /// The minute's work the ticks owe (the database was unavailable when it was due).
    OwedMinuteWork owed_;
    /// What was carried out while the file could not be written, and is owed to it.
    OwedFactsWork owedFacts_{static_cast<OwedFactsHost&>(*this)};
    bool recordingTurnQueued_ = false;
    /// The database waits to be connected (another program held it).
    bool connectionWaits_ = false;
    /// The upgrade the connection waited for has ended: the next tick tries at once.
    bool retryConnectionNow_ = false;
    /// The connection was let go because its file left the path; the path is looked at again.
    bool databaseFileLost_ = false;
    /// The identity of the database whose file was let go: the file that comes back at the path
    /// is that database again, or another one (told as replaced).
    QString lostDatabaseIdentity_;
    /// The identity of the database in use before the first file was renamed over it: the user's
    /// own, whose return ends what was said of the others; empty while none was.
    QString ownDatabaseIdentity_;
    bool watchingDatabaseFile_ = false;
    /// The due rows acknowledged by the owed facts' run that is under way (nullptr outside one):
    /// their secrets go once it has committed.
    scheduler::Acknowledgements* acknowledged_ = nullptr;
    /// This copy's claims on the due rows and what it watched of the others'.
    storage::DueClaimKeeper claims_;
};

/// The program's database session; a test installs its own (registry::Scoped).
DatabaseSession& databaseSession();

}  // namespace session
