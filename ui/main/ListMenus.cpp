/*
 * Describes the context menus as data: each entry joins a command id, a control kind and the
 * address of its caption, and separate id lists name the commands that read-only access disables.
 * Both task lists share one table, because their ids differ only in the base to which an offset is
 * added.
 */
#include "ui/main/ListMenus.h"

#include "ui/main/CommandTable.h"

#include "texts/InterfaceTexts.h"

namespace mainwindow {

namespace {

using controls::ControlType;

/// The one-time list's commands are 10201 to 10205, the repeating list's 10301 to 10305, in
/// the same order: Add New, Edit, Delete, Active, Create Copy.
int taskCommand(bool once, int offset) { return (once ? cmd::kOnceAddNew : cmd::kRegularAddNew) + offset; }
// The offsets follow the command numbers, not the order on screen: Active is 3 and Copy 4, though
// the menu shows Copy first. From the base 10301, Edit becomes 10302.
constexpr int kAddNew = 0, kEdit = 1, kDelete = 2, kActive = 3, kCopy = 4;

}  // namespace

QList<MenuEntry> TaskMenuEntries(bool once) {
    return {{taskCommand(once, kAddNew), ControlType::Button, &lggAddNew, false},
            {taskCommand(once, kEdit), ControlType::Button, &lggEdit, false},
            {taskCommand(once, kDelete), ControlType::Button, &lggDelete, false},
            {taskCommand(once, kCopy), ControlType::Button, &lggCopy, false},
            {taskCommand(once, kActive), ControlType::CheckBox, &lggActive, true}};
}

QList<int> TaskMenuReadOnlyIds(bool once) {
    return {taskCommand(once, kAddNew), taskCommand(once, kEdit), taskCommand(once, kDelete), taskCommand(once, kCopy),
            taskCommand(once, kActive)};
}

int TaskMenuActiveId(bool once) { return taskCommand(once, kActive); }

QList<MenuEntry> HistoryMenuEntries(bool onRow) {
    QList<MenuEntry> entries;
    if (onRow)
        entries = {{cmd::kLogReactivate, ControlType::Button, &lggReactivate, false},
                   {cmd::kLogDelete, ControlType::Button, &lggDelete, true},
                   {cmd::kLogClear, ControlType::Button, &lggClearHistory, false}};
    // The ids rise in the order of the HistoryFilter values from today on, so each item has the id
    // that HistoryFilterCommand gives for its filter. A change to one order has to be made in the
    // other too.
    entries += QList<MenuEntry>{{cmd::kLogFilterFirst, ControlType::RadioButton, &lggShowCurrentDay, true},
                                {cmd::kLogFilterFirst + 1, ControlType::RadioButton, &lggShowCurrentWeek, false},
                                {cmd::kLogFilterFirst + 2, ControlType::RadioButton, &lggShowCurrentMonth, false},
                                {cmd::kLogFilterFirst + 3, ControlType::RadioButton, &lggShowLast24hours, false},
                                {cmd::kLogFilterFirst + 4, ControlType::RadioButton, &lggShowLast7Days, false},
                                {cmd::kLogFilterFirst + 5, ControlType::RadioButton, &lggShowLast30Days, false},
                                {cmd::kLogFilterLast, ControlType::RadioButton, &lggShowAll, false}};
    return entries;
}

// Has to name the same ids as the row part of HistoryMenuEntries; a row command added only there
// would be missing from those to disable.
QList<int> HistoryRowCommandIds() { return {cmd::kLogDelete, cmd::kLogClear, cmd::kLogReactivate}; }

}  // namespace mainwindow
