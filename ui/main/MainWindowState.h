#pragma once
// Program-wide state of the main window that the reminder handling and the other windows read.

#include <QtGlobal>

/// The main window is shown; written only by mMain::MainFormShow and mMain::MainFormHide.
extern bool gMainFormVisible;
/// The main window's last state other than minimized: 0 normal, 2 maximized.
extern qint16 gMainWindowState;
/// The TasksShow ID that the remind-later menu's commands act on; the dispatcher sets it to -1
/// after every command except "Customize menu items...".
extern qint32 gCurrentReminderID;
