#pragma once
// Program-wide state of the main window that the reminder handling and the other windows read.

#include "scheduler/TaskLists.h"

#include <QString>
#include <QtGlobal>
#include <optional>

/// The main window is shown; written only by mMain::MainFormShow and mMain::MainFormHide.
extern bool gMainFormVisible;
/// The main window's last state other than minimized: 0 normal, 2 maximized.
extern qint16 gMainWindowState;
/// The reminder that the remind-later menu's commands act on, set by the menu while its chosen
/// command runs; nothing otherwise.
extern std::optional<scheduler::OccurrenceKey> gCurrentReminderID;

/// The search bar's filter of each list: the flag is set while a filter is applied, the text
/// is the one it was applied with. Rows added to a filtered list are hidden when they do not
/// match. All clear at start-up.
extern bool gShowFiltered;      ///< due reminders
extern bool gOnceFiltered;      ///< one-time tasks
extern bool gRegularFiltered;   ///< repeating tasks
extern bool gLogFiltered;       ///< history
extern QString gShowFilterText;
extern QString gOnceFilterText;
extern QString gRegularFilterText;
extern QString gLogFilterText;
