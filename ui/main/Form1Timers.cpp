// The main window's four timers: the status clock, the backup and trim minutes, the tray
// watchdog and the scheduler tick. Their decisions live in mCommon::ClockText, MinuteCounters.h
// and the database session (app/DatabaseSession.h); the handlers carry them out.

#include "ui/main/Form1.h"

#include "ui/main/IdleMemory.h"
#include "ui/main/MinuteCounters.h"
#include "ui/main/WindowOpeners.h"
#include "ui/main/mMainWindow.h"

#include "app/DatabaseSession.h"
#include "core/ErrTrap.h"
#include "core/mCommonValues.h"
#include "core/PreferenceState.h"
#include "core/ProgramState.h"
#include "runtime/controls/ReportList.h"
#include "runtime/controls/StatusBar.h"
#include "runtime/os/Services.h"
#include "runtime/vb/Clock.h"
#include "storage/DatabaseAvailability.h"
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
        if (minute.backup) backupOwed_ = true;
        // A backup is made once the file takes the work again: not while another program holds
        // it, nor while it or its folder cannot be written.
        bool made = false;
        if (backupOwed_ && storage::availability().isAvailable() && session_.takesWork() &&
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
        const session::DatabaseSession::Tick tick = session_.tick(vb::Now());
        if (!tick.pass) return;
        // What another program's hold kept from the lists is read once the file is free.
        readWhatWaited();
        mainwindow::reminderHandling().UpdatePopups();
        // The check reads every active task: what it used goes back to the system until the
        // next minute, so that the program stays small while it waits.
        if (tick.checked) mainwindow::ReleaseIdleMemory();
    });
}
