// The main window's four timers: the status clock, the backup and trim minutes, the tray
// watchdog and the scheduler tick. Their decisions live in mCommon::ClockText, MinuteCounters.h
// and SchedulerTick.h; the handlers carry them out.

#include "ui/main/Form1.h"

#include "ui/main/DatabaseWait.h"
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
#include "storage/StorageState.h"
#include "storage/mBackup.h"
#include "texts/InterfaceTexts.h"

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
        if (minute.backup) mBackup::MakeBackup();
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
            showExitWhereNoTray();
            return;
        }
        if (trayWasAvailable_) return;
        os::services().trayIcon().remove();
        AddIcon();
    });
}

void Form1::tmrCheck_Timer() {
    ErrTrap::topLevel("Form1.tmrCheck_Timer", {}, [&] {
        mainwindow::TickInputs in;
        in.now = vb::Now();
        in.checkTime = gCheckTime;
        in.startupCheckPending = gStartupCheckPending;
        in.startupCheckMaySkip = startupCheckMaySkip_;
        in.previousRunTime = gPreviousRunTime;
        in.startupTime = gStartupTime;
        in.blocked = fillBlocked();
        in.waiting = gWorkspaceOpen && gWorkspace.TransactionDepth() > 0;
        const mainwindow::TickPlan plan = mainwindow::PlanTick(in);
        if (plan.idle) return;
        // A new minute's work goes to the file at the database's path: when that is another
        // file now, the work waits for the next tick, on the file taken into use.
        if (plan.advance && watchDatabaseFile()) return;
        // A database that cannot be written records nothing, and one found busy moments ago
        // is left alone a little longer: the due reminders are shown all the same.
        if (gDatabaseReadOnly || !databaseWait_.mayTryAt(in.now)) {
            mainwindow::reminderHandling().UpdatePopups();
            return;
        }
        if (runMinuteWork(plan)) noteDatabaseFree();
        else noteDatabaseBusy();
        mainwindow::reminderHandling().UpdatePopups();
        if (plan.check || plan.clearStartupCheck) releaseIdleMemory();
    });
}

bool Form1::runMinuteWork(const mainwindow::TickPlan& plan) {
    // The start-up catch-up that found the database busy comes first: the minutes after it
    // rest on what it records.
    if (pendingCatchUp_) {
        if (!catchUp(*pendingCatchUp_)) return false;
        pendingCatchUp_.reset();
    }
    // The state moves on before the work: a tick nested in this one (a modal window
    // shown by the work) never starts the same check again.
    if (plan.clearStartupCheck) gStartupCheckPending = false;
    const vb::VbDate lastChecked = gCheckTime;
    if (plan.advance) gCheckTime = plan.checkMinute;
    const bool caughtUp = !plan.catchUp || catchUpSkippedMinutes(lastChecked, plan.checkMinute);
    if (caughtUp && (!plan.check || mainwindow::ranUnlessBusy([] { mCheckTasks::CheckAllTasks(false); }))) return true;
    // A busy database: the state goes back, so the next tick does the same work, and once
    // a minute has passed meanwhile, its catch-up records that minute as missed.
    if (gCheckTime == plan.checkMinute) {
        gCheckTime = caughtUp && plan.catchUp ? vb::VbDate::fromSerialSeconds(plan.checkMinute.serialSeconds() - 60)
                                              : lastChecked;
    }
    if (plan.clearStartupCheck) gStartupCheckPending = true;
    return false;
}

void Form1::noteDatabaseBusy() {
    if (!databaseWait_.busyAt(vb::Now())) return;
    tellDatabaseTrouble(lggDatabaseBusy.arg(gDatabasePath));
}

void Form1::noteDatabaseFree() {
    if (databaseWait_.freed()) showStatusNotice({});
}

void Form1::releaseIdleMemory() {
    // The check reads every active task: what it used goes back to the system until the next
    // minute, so that the program stays small while it waits (the database's page cache and the
    // allocator's free pages).
    if (gDatabaseOpen) gDatabase.Execute(QStringLiteral("PRAGMA shrink_memory"));
    malloc_trim(0);
}

bool Form1::catchUpSkippedMinutes(vb::VbDate lastChecked, vb::VbDate present) {
    mCheckTasks::CatchUpSettings settings;
    settings.checkPeriodicReminders = gCheckPeriodicReminders;
    settings.checkSingleReminders = gCheckSingleReminders;
    settings.catchUpTime = present;
    settings.checkedUpTo = lastChecked;
    settings.startupReminders = false;
    return catchUp(settings);
}

bool Form1::catchUp(const mCheckTasks::CatchUpSettings& settings) {
    // A failing catch-up is reported on its own; the present minute is checked all the same.
    // Only a busy database holds the check back (false), until the catch-up went through.
    bool busy = false;
    ErrTrap::topLevel("Form1.tmrCheck_Timer", {}, [&] {
        busy = !mainwindow::ranUnlessBusy([&] { mCheckTasks::CheckMissedTasks(gWorkspace, gDatabase, settings); });
        if (busy) return;
        // The catch-up records into the database only: the lists are built again from it.
        for (controls::ReportList* l : {repTasksShow, repTasksOnce, repTasksRegular, repTasksLog}) l->records().removeAll();
        runListFills();
    });
    return !busy;
}
