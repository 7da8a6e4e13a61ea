// The main window's four timers: the status clock, the backup and trim minutes, the tray
// watchdog and the scheduler tick. Their decisions live in mCommon::ClockText, MinuteCounters.h
// and SchedulerTick.h; the handlers carry them out.

#include "ui/main/Form1.h"

#include "ui/main/MinuteCounters.h"
#include "ui/main/SchedulerTick.h"
#include "ui/main/WindowOpeners.h"
#include "ui/main/mMainWindow.h"

#include "core/ErrTrap.h"
#include "core/mCommonValues.h"
#include "core/PreferenceState.h"
#include "core/ProgramState.h"
#include "runtime/controls/ReportList.h"
#include "runtime/controls/StatusBar.h"
#include "runtime/os/Services.h"
#include "runtime/vb/Clock.h"
#include "scheduler/mCheckTasksFire.h"
#include "scheduler/mCheckTasksMissed.h"
#include "storage/DatabaseAvailability.h"
#include "storage/DatabaseFileWatch.h"
#include "storage/StorageState.h"
#include "storage/mBackup.h"
#include "storage/mMainPreferencesReminder.h"
#include "texts/InterfaceTexts.h"

#include <QPixmapCache>
#include <QScopeGuard>
#include <malloc.h>

void Form1::Timer1_Timer() {
    ErrTrap::topLevel("Form1.Timer1_Timer", {}, [&] {
        if (controls::StatusBarPane* label = StatusBar->findPane(1)) label->setText(lggToday + QLatin1Char(' '));
        if (controls::StatusBarPane* clock = StatusBar->findPane(2))
            clock->setText(mCommon::ClockText(vb::Now()));
    });
}

void Form1::Timer2_Timer() {
    ErrTrap::topLevel("Form1.Timer2_Timer", {}, [&] {
        const mainwindow::MinuteResult minute = mainwindow::CountMinute(
            gBackupMinuteCount, mTrimMinuteCount, gBackupPeriodValue, gBackupPeriodType, gNotConnected);
        if (minute.backup) backupOwed_ = true;
        // A backup is made once the file takes the work again: not while another program holds
        // it, nor while it or its folder cannot be written.
        bool made = false;
        if (backupOwed_ && storage::availability().isAvailable() && databaseTakesWork() &&
            storage::availability().attempt([&made] { made = mBackup::MakeBackup(); }) && made)
            backupOwed_ = false;
        if (minute.trim) malloc_trim(0);
    });
    watchDatabaseFile();
}

void Form1::Timer22_Timer() {
    ErrTrap::topLevel("Form1.Timer22_Timer", {}, [&] {
        // The icon comes back once when a notification area appears again (or for the first
        // time); a desktop without one leaves the window minimized instead of hidden.
        const bool available = os::services().trayIcon().isAvailable();
        if (!available) {
            trayWasAvailable_ = false;
            showTrayCommandsWhereNoTray();
            return;
        }
        if (trayWasAvailable_) return;
        os::services().trayIcon().remove();
        AddIcon();
    });
}

void Form1::tmrCheck_Timer() {
    ErrTrap::topLevel("Form1.tmrCheck_Timer", {}, [&] {
        const vb::VbDate now = vb::Now();
        if (connectionWaits_) {
            connectWaitingDatabase(now);
            return;
        }
        mainwindow::TickInputs in;
        in.now = now;
        in.checkTime = gCheckTime;
        in.startupCheckPending = gStartupCheckPending;
        in.startupCheckMaySkip = startupCheckMaySkip_;
        in.previousRunTime = gPreviousRunTime;
        in.startupTime = gStartupTime;
        in.previousRunOwedCheck = !gOwedCheckSince.isZero();
        in.blocked = fillBlocked();
        in.waiting = gWorkspaceOpen && gWorkspace.TransactionDepth() > 0;
        const mainwindow::TickPlan plan = mainwindow::PlanTick(in);
        if (plan.idle) return;
        // A new minute's work goes to the file at the database's path: when that is another
        // file now, the work waits for the next tick, on the file taken into use.
        if (plan.advance && watchDatabaseFile()) return;
        // What the plan asks for is owed until it is done: the state moves on at once, so a
        // tick nested in this one (a modal window shown by the work) never plans it again.
        if (plan.clearStartupCheck) gStartupCheckPending = false;
        if (plan.check) owed_.addMinute(plan.checkMinute, plan.catchUp, gCheckTime, catchUpSettings());
        if (plan.advance) gCheckTime = plan.checkMinute;
        keepDatabaseWorking(now, plan.advance);
        owedFacts_.atTick(now);
        if (databaseTakesWork()) runOwedWork(now);
        // What stays owed is kept for the next start, should the program end first.
        mMain::KeepOwedCheck(owed_.firstOwedMinute());
        mainwindow::reminderHandling().UpdatePopups();
        if (plan.check || plan.clearStartupCheck) releaseIdleMemory();
    });
}

mCheckTasks::CatchUpSettings Form1::catchUpSettings() const {
    mCheckTasks::CatchUpSettings settings;
    settings.checkPeriodicReminders = gCheckPeriodicReminders;
    settings.checkSingleReminders = gCheckSingleReminders;
    settings.readOnly = gReadOnly;
    return settings;
}

bool Form1::databaseTakesWork() const {
    const storage::Availability state = storage::availability().state();
    if (state == storage::Availability::Damaged || state == storage::Availability::Missing) return false;
    if (!gDatabaseOpen || gDatabase.isNothing() || !gDatabase.isOpen()) return false;
    // A file that opened only read-only is read for what comes due; what is carried out is owed.
    return gDatabase.Updatable() || (gDatabaseReadOnly && state == storage::Availability::NotWritable);
}

void Form1::runOwedWork(vb::VbDate now) {
    storage::DatabaseAvailability& availability = storage::availability();
    if (owed_.empty()) return;
    // A database found busy moments ago is left alone a little longer.
    if (!availability.mayTryAt(now)) {
        availability.workWaitsAt(now);
        return;
    }
    while (const mainwindow::MinuteStep* step = owed_.next()) {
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

bool Form1::runMinuteStep(const mainwindow::MinuteStep& step) {
    // A fault in one step is reported on its own and the step is done with: only an
    // unavailable database keeps it owed.
    bool ran = true;
    ErrTrap::topLevel("Form1.tmrCheck_Timer", {}, [&] {
        ran = storage::availability().attempt([&] {
            if (step.kind == mainwindow::MinuteStep::Kind::CatchUp) catchUpAndRefill(step.catchUp);
            else checkMinute(step.minute);
        });
    });
    return ran;
}

void Form1::checkMinute(vb::VbDate minute) {
    // The check records at the minute it checks: an owed minute at its own time.
    const vb::VbDate planned = gCheckTime;
    gCheckTime = minute;
    const auto restore = qScopeGuard([planned] { gCheckTime = planned; });
    mCheckTasks::CheckAllTasks(false);
}

void Form1::catchUpAndRefill(const mCheckTasks::CatchUpSettings& settings) {
    mCheckTasks::CheckMissedTasks(gWorkspace, gDatabase, settings);
    // The catch-up records into the database only: the lists are built again from it. A file
    // that another program takes meanwhile makes the whole step wait (the catch-up records
    // nothing twice when it runs again).
    for (controls::ReportList* l : {repTasksShow, repTasksOnce, repTasksRegular, repTasksLog}) l->removeAll();
    UpdateTasksShowAndLogList(false);
    FillTasks();
    UpdateTasksShowAndLogList(true);
}

void Form1::keepDatabaseWorking(vb::VbDate now, bool newMinute) {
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
            ErrTrap::topLevel("Form1.tmrCheck_Timer", {}, [&] {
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

void Form1::releaseIdleMemory() {
    // The check reads every active task: what it used goes back to the system until the next
    // minute, so that the program stays small while it waits (the database's page cache, the
    // drawings the style and the icons keep for reuse, which the next paint makes again, and the
    // allocator's free pages).
    if (gDatabaseOpen && !gDatabase.isNothing() && gDatabase.isOpen()) gDatabase.ReleaseMemory();
    QPixmapCache::clear();
    malloc_trim(0);
}
