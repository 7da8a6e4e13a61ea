#pragma once
// The context menus of the task lists and of the history: their items in order. The main
// window builds a menu from them at every right click; the dispatcher carries out the chosen
// command.

#include "runtime/controls/CommandBarControl.h"

#include <QList>
#include <QString>

namespace mainwindow {

struct MenuEntry {
    int id;
    controls::ControlType kind;
    const QString* caption;  ///< an interface text, read when the menu is built
    bool beginGroup;
};

/// The menu of a row of the one-time (`once`) or the repeating list: Add New, Edit, Delete,
/// Create Copy, and the check item Active.
QList<MenuEntry> TaskMenuEntries(bool once);
/// The commands of a task menu that read-only access disables, in the order they are disabled.
QList<int> TaskMenuReadOnlyIds(bool once);
/// The Active item of a task menu (10204 or 10304).
int TaskMenuActiveId(bool once);

/// The history menu: on a row Reactivate, Delete and Delete All, then always the seven time
/// filters as radio items.
QList<MenuEntry> HistoryMenuEntries(bool onRow);
/// The history menu's row commands, which read-only access disables.
QList<int> HistoryRowCommandIds();

}  // namespace mainwindow
