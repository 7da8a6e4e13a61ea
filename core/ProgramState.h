#pragma once
// Program-wide time and locale state, set by the start procedure and the main window's tick,
// read by the scheduler, the lists and the task editor.

#include "runtime/vb/VbDate.h"

#include <QString>

/// This start, to the minute.
extern vb::VbDate gStartupTime;
/// The previous start's minute (settings section WorkTime); the zero date when unknown.
extern vb::VbDate gPreviousRunTime;
/// The first minute whose check the previous run still owed when it ended (settings section
/// WorkTime); the zero date when it owed none.
extern vb::VbDate gOwedCheckSince;
/// The minute of the current scheduler check.
extern vb::VbDate gCheckTime;
/// The first check after start-up is still to run.
extern bool gStartupCheckPending;
/// The system's first day of the week: 1 Sunday .. 7 Saturday.
extern int gFirstDayOfWeek;
/// The system's clock uses 24 hours; its AM and PM texts.
extern bool gIs24Hour;
extern QString gAMText;
extern QString gPMText;
/// The date display style; always 2.
extern int gDateFormatStyle;
/// Connected minutes counted toward the next automatic backup (the options window sets it
/// back to 0 when the backup period changes).
extern double gBackupMinuteCount;
