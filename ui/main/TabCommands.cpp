/*
 * Decides from the tab number and the selection which row commands apply; CommandActsOnTab only
 * picks its answer out of what TabCommandsFor returns.
 */
#include "ui/main/TabCommands.h"

#include "ui/main/CommandTable.h"

namespace mainwindow {

TabCommands TabCommandsFor(int tab, bool rowSelected) {
    const bool dueTab = tab == 0;
    const bool taskTab = tab == 1 || tab == 2;
    // The values follow the declared order of TabCommands: edit, remove, ok, remindLater. Tab 3
    // with a selected row gives remove alone.
    const bool logTab = tab == 3;
    return {taskTab && rowSelected, (taskTab || logTab) && rowSelected, dueTab && rowSelected,
            dueTab && rowSelected};
}

bool CommandActsOnTab(int command, int tab, bool rowSelected) {
    const TabCommands applies = TabCommandsFor(tab, rowSelected);
    switch (command) {
    case cmd::kEdit: return applies.edit;
    case cmd::kDelete: return applies.remove;
    case cmd::kOK: return applies.ok;
    case cmd::kRemindLater: return applies.remindLater;
    default: return true;
    }
}

int RowCommandFor(int tab) {
    if (tab == 0) return cmd::kOK;
    if (tab == 1 || tab == 2) return cmd::kEdit;
    return 0;
}

}  // namespace mainwindow
