#pragma once
// Which of the toolbar's row commands have something to act on: the list of the tab shown
// decides which commands apply, and a command needs a selected row to act on.

namespace mainwindow {

struct TabCommands {
    bool edit = false;
    bool remove = false;
    bool ok = false;
    bool remindLater = false;
    bool operator==(const TabCommands&) const = default;
};

/// The commands for tab `tab` (0 due reminders, 1 one-time, 2 repeating, 3 history).
TabCommands TabCommandsFor(int tab, bool rowSelected);

/// Whether `command` has something to act on while tab `tab` shows: a row command of the
/// toolbar (Edit, Delete, OK, Remind Later) as TabCommandsFor says, any other command always.
bool CommandActsOnTab(int command, int tab, bool rowSelected);

/// The command that Enter on the list of tab `tab` carries out for its selected row: OK on the
/// due reminders, Edit on the one-time and repeating tasks; 0 (none) on the history.
int RowCommandFor(int tab);

}  // namespace mainwindow
