#pragma once
// What the clear command asks of the main window and the reminder windows. The main window
// installs its implementation in the registry (registry::Scoped<storage::ClearCommandHost>);
// without one only the not-connected state is kept.

namespace storage {

class ClearCommandHost {
public:
    virtual ~ClearCommandHost() = default;

    /// mCommon.NotConnected: sets gNotConnected and disables or enables the commands.
    virtual void NotConnected(bool mode) = 0;
    /// Removes every record of the four lists and redraws them empty.
    virtual void emptyLists() = 0;
    /// Closes every desktop popup that is showing.
    virtual void closePopups() = 0;
    /// Unloads every open reminder window.
    virtual void unloadReminderWindows() = 0;
    /// Closes every task editor, each asking first when it holds unsaved edits: the tasks it
    /// could save into are about to go.
    virtual void closeTaskEditors() = 0;
    /// Form1.UpdateTabs for the selected tab of the main window.
    virtual void updateSelectedTab() = 0;
    /// Unloads the main window, which ends the program through the shutdown procedure.
    virtual void unloadMainWindow() = 0;
};

/// The installed host, else one that keeps only the not-connected state.
ClearCommandHost& clearCommandHost();

}  // namespace storage
