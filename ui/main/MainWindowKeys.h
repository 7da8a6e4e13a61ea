#pragma once
// The main window's keys: the usual shortcuts of a desktop program, each to a command of the
// window's command table or to a move of its own (tabs, the search bar).

#include <QKeySequence>
#include <QList>

namespace mainwindow {

enum class KeyAction {
    Command,      ///< carries out `command`, while it is enabled
    RowCommand,   ///< carries out the shown list's command for its row (RowCommandFor), while enabled
    NextTab,
    PreviousTab,
    Find,         ///< shows the search bar and puts the cursor in its field
    CloseSearch,  ///< hides the search bar (nothing while it is hidden)
    Toolbar,      ///< puts the focus on the toolbar's first usable button
};

struct KeyBinding {
    QKeySequence keys;
    KeyAction action;
    int command = 0;
    /// Only while a list has the focus: in the search field Enter searches and Delete deletes text.
    bool inLists = false;
    /// Also while the row of tabs has the focus (where Ctrl+Tab may leave it): Enter acts on the
    /// shown list's current row there as in the list.
    bool onTabs = false;
};

QList<KeyBinding> MainWindowKeys();

}  // namespace mainwindow
