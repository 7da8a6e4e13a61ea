// The database session's minute's work: the fill's catch-up, the ticks' plan (SchedulerTick.h),
// the checks and catch-ups owed while the database cannot take them (OwedMinuteWork.h), and
// the state of a database that cannot take the work now.

#include "app/DatabaseSession.h"

#include "app/SchedulerTick.h"

#include "core/ErrTrap.h"
#include "core/PreferenceState.h"
#include "core/ProgramState.h"
#include "runtime/vb/Clock.h"
#include "scheduler/mCheckTasksFire.h"
#include "storage/DatabaseFileWatch.h"
#include "storage/StorageState.h"
#include "storage/mMainPreferencesReminder.h"

#include <QScopeGuard>
#include <QTimer>

namespace session {

namespace {

constexpr const char* kTickProcedure = "Form1.tmrCheck_Timer";

}  // namespace

void DatabaseSession::beginMinutes() {
    // The start-up fill reaches the start-up minute; a fill later in the run (another
    // database) reaches the present minute, which its first tick then checks.
    const bool startup = !firstFillDone_;
    firstFillDone_ = true;
    const vb::VbDate fillMinute = startup ? gStartupTime : vb::Now().toMinute();
    owed_.clear();
    mCheckTasks::CatchUpSettings settings = catchUpSettings();
    settings.catchUpTime = fillMinute;
    // The start's catch-up also searches the minutes whose check the previous run owed.
    if (startup) settings.owedSince = gOwedCheckSince;
    owed_.addCatchUp(settings);
    gCheckTime = fillMinute;
    gStartupCheckPending = true;
    startupCheckMaySkip_ = startup;
}

void DatabaseSession::beginFill() {
    // The minutes that came due while the connection was waited for are this database's: they
    // are done now, before the lists are read. Otherwise the minutes begin with this fill.
    if (!minutesOfWait_) beginMinutes();
    minutesOfWait_ = false;
    // A file that cannot be written: reminders come all the same, and what is carried out is
    // owed to it (storage/OwedFacts.h). One that can be written first takes what an earlier
    // run owes it, so that the catch-up finds it recorded.
    if (gDatabaseReadOnly && !gAccessReadOnly)
        storage::availability().note(storage::Availability::NotWritable, vb::Now());
    else
        owedFacts_.atFill(vb::Now());
    continueRecordingSoon();
    // The fill reads the lists after this: what the work records needs no signal of its own.
    filling_ = true;
    const auto filled = qScopeGuard([this] { filling_ = false; });
    // An unavailable database: the ticks catch up once it takes the work.
    if (takesWork()) runOwedWork(vb::Now());
}

DatabaseSession::Tick DatabaseSession::tick(vb::VbDate now) {
    Tick done;
    if (connectionWaits_) {
        connectWaitingDatabase(now);
        // Still waited for: its minutes come due all the same, owed to it until it is connected.
        if (const TickPlan plan = planTick(now); connectionWaits_ && !plan.idle) owe(plan);
        return done;
    }
    const TickPlan plan = planTick(now);
    if (plan.idle) return done;
    // A new minute's work goes to the file at the database's path: when that is another file
    // now, the work waits for the next tick, on the file taken into use.
    if (plan.advance && watchDatabaseFile()) return done;
    owe(plan);
    keepDatabaseWorking(now, plan.advance);
    owedFacts_.atTick(now);
    continueRecordingSoon();
    if (takesWork()) runOwedWork(now);
    done.pass = true;
    done.checked = plan.check || plan.clearStartupCheck;
    return done;
}

TickPlan DatabaseSession::planTick(vb::VbDate now) const {
    TickInputs in;
    in.now = now;
    in.checkTime = gCheckTime;
    in.startupCheckPending = gStartupCheckPending;
    in.startupCheckMaySkip = startupCheckMaySkip_;
    in.previousRunTime = gPreviousRunTime;
    in.startupTime = gStartupTime;
    in.previousRunOwedCheck = !gOwedCheckSince.isZero();
    // A database waited for is not connected, and its minutes are owed to it all the same.
    in.blocked = gAccessReadOnly || (gNotConnected && !connectionWaits_);
    in.waiting = gWorkspaceOpen && gWorkspace.TransactionDepth() > 0;
    return PlanTick(in);
}

void DatabaseSession::owe(const TickPlan& plan) {
    // What the plan asks for is owed until it is done: the state moves on at once, so a tick
    // nested in this one (a modal window shown by the work) never plans it again.
    if (plan.clearStartupCheck) gStartupCheckPending = false;
    if (plan.check) owed_.addMinute(plan.checkMinute, plan.catchUp, gCheckTime, catchUpSettings());
    if (plan.advance) gCheckTime = plan.checkMinute;
    // What stays owed is kept for the next start, should the program end first.
    mMain::KeepOwedCheck(owed_.firstOwedMinute());
}

mCheckTasks::CatchUpSettings DatabaseSession::catchUpSettings() const {
    mCheckTasks::CatchUpSettings settings;
    settings.checkPeriodicReminders = gCheckPeriodicReminders;
    settings.checkSingleReminders = gCheckSingleReminders;
    settings.readOnly = gReadOnly;
    return settings;
}

bool DatabaseSession::takesWork() const {
    const storage::Availability state = storage::availability().state();
    if (state == storage::Availability::Damaged || state == storage::Availability::Missing) return false;
    if (!gDatabaseOpen || gDatabase.isNothing() || !gDatabase.isOpen()) return false;
    // A file that opened only read-only is read for what comes due; what is carried out is owed.
    return gDatabase.Updatable() || (gDatabaseReadOnly && state == storage::Availability::NotWritable);
}

void DatabaseSession::checkAfterSave() {
    // Another program may have taken the file since the save: the minute's check looks then.
    scheduler::ListChanges changes;
    if (storage::availability().attempt([&] { mCheckTasks::CheckAllTasks(gWorkspace, gDatabase, &changes, true); }))
        tellListChanges(changes);
}

void DatabaseSession::runOwedWork(vb::VbDate now) {
    storage::DatabaseAvailability& availability = storage::availability();
    if (owed_.empty()) return;
    // A database found busy moments ago is left alone a little longer.
    if (!availability.mayTryAt(now)) {
        availability.workWaitsAt(now);
        return;
    }
    while (const MinuteStep* step = owed_.next()) {
        const bool wasNotWritable = availability.state() == storage::Availability::NotWritable;
        if (runMinuteStep(*step)) {
            owed_.done();
            continue;
        }
        // A file that turned out not to be writable: the same step at once, its occurrences
        // kept as owed facts.
        if (!wasNotWritable && availability.state() == storage::Availability::NotWritable) continue;
        availability.workWaitsAt(now);
        return;
    }
    if (availability.state() != storage::Availability::NotWritable) availability.noteAvailable();
}

bool DatabaseSession::runMinuteStep(const MinuteStep& step) {
    // A fault in one step is reported on its own and the step is done with: only an
    // unavailable database keeps it owed.
    bool ran = true;
    bool caughtUp = false;
    ErrTrap::topLevel(filling_ ? "Form1.FillAll" : kTickProcedure, {}, [&] {
        ran = storage::availability().attempt([&] {
            if (step.kind == MinuteStep::Kind::CatchUp) {
                catchUp(step.catchUp);
                caughtUp = true;
            } else {
                checkMinute(step.minute);
            }
        });
    });
    // The catch-up records into the database only: the lists are built again from it (a fill
    // reads them after its work anyway).
    if (caughtUp && !filling_) emit listsToRebuild(false);
    return ran;
}

void DatabaseSession::catchUp(const mCheckTasks::CatchUpSettings& settings) {
    mCheckTasks::CheckMissedTasks(gWorkspace, gDatabase, settings);
}

void DatabaseSession::checkMinute(vb::VbDate minute) {
    // The check records at the minute it checks: an owed minute at its own time.
    const vb::VbDate planned = gCheckTime;
    gCheckTime = minute;
    const auto restore = qScopeGuard([planned] { gCheckTime = planned; });
    scheduler::ListChanges changes;
    mCheckTasks::CheckAllTasks(gWorkspace, gDatabase, &changes, false);
    tellListChanges(changes);
}

void DatabaseSession::continueRecordingSoon() {
    // Many owed facts are recorded a slice at a time: the next slice at the next turn of the
    // event loop, the window answering in between.
    if (!owedFacts_.recordsMore() || recordingTurnQueued_) return;
    recordingTurnQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        recordingTurnQueued_ = false;
        // Never inside a transaction that a modal wait keeps open: the next tick goes on then.
        if (gWorkspaceOpen && gWorkspace.TransactionDepth() > 0) return;
        owedFacts_.atTick(vb::Now());
        continueRecordingSoon();
    });
}

void DatabaseSession::tellListChanges(const scheduler::ListChanges& changes) {
    if (!changes.isEmpty() && !filling_) emit listsChanged(changes);
}

void DatabaseSession::keepDatabaseWorking(vb::VbDate now, bool newMinute) {
    storage::DatabaseAvailability& availability = storage::availability();
    switch (availability.state()) {
    case storage::Availability::NotWritable: owedFacts_.whileNotWritable(now); return;
    case storage::Availability::Damaged:
        // Read again each minute: a file put right in place is taken into use anew.
        if (newMinute && storage::KindOfFile(gDatabasePath) == storage::FileKind::TaskDatabase) takeReplacedFileIntoUse();
        return;
    case storage::Availability::Busy:
        // Nothing waits that would find out: a short look tells whether the file is free.
        if (owed_.empty() && !owedFacts_.waitsForDatabase() && availability.mayTryAt(now) && gDatabaseOpen)
            ErrTrap::topLevel(kTickProcedure, {}, [&] {
                if (availability.attempt([] { storage::LookAtDatabase(); })) availability.noteAvailable();
            });
        return;
    case storage::Availability::Available:
        // A file taken into use that opened only read-only (another file at the path, a
        // connection made by the tick): its minutes' work is owed from now on.
        if (gDatabaseOpen && gDatabaseReadOnly && !gAccessReadOnly)
            availability.note(storage::Availability::NotWritable, now);
        return;
    case storage::Availability::Missing:
        return;
    }
}

}  // namespace session
