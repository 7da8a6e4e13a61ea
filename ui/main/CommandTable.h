#pragma once
// The main window's command vocabulary: what each command ID of the toolbar, the tray menu,
// the list menus and the remind-later menu stands for. The dispatcher (Form1Commands.cpp)
// carries out what this table says; it tests neither the read-only nor the not-connected
// state, which the commands' shared enabled states decide.

#include "runtime/vb/VbDate.h"

#include <QList>
#include <optional>

namespace mainwindow {

/// Command IDs (MenuCommandID) with a name in the code.
namespace cmd {
inline constexpr int kAddNew = 1002, kEdit = 1003, kDelete = 1004, kOK = 1005, kRemindLater = 1006,
                     kOptions = 1007, kHelp = 1008, kFeedback = 1009, kSearch = 1010;
inline constexpr int kLaterOK = 10000, kLaterFirst = 10001, kLaterSubMenu = 10018,
                     kLaterNextStart = 10017, kLaterEachStart = 10021, kLaterCustomize = 10071;
/// The window's menu of the tray menu's commands, shown where the desktop has no notification area.
inline constexpr int kProgramMenu = 10100;
inline constexpr int kHideRestore = 10101, kTrayOptions = 10102, kHelpContents = 10103, kWeb = 10105,
                     kSupport = 10106, kTrayFeedback = 10107, kAbout = 10108, kExit = 10109,
                     kAddNewReminder = 10110, kEnableSound = 10111, kPrivateProtection = 10112;
inline constexpr int kOnceAddNew = 10201, kOnceEdit = 10202, kOnceDelete = 10203, kOnceActive = 10204,
                     kOnceCopy = 10205;
inline constexpr int kRegularAddNew = 10301, kRegularEdit = 10302, kRegularDelete = 10303,
                     kRegularActive = 10304, kRegularCopy = 10305;
inline constexpr int kLogDelete = 10401, kLogClear = 10402, kLogReactivate = 10403, kLogFilterFirst = 10404,
                     kLogFilterLast = 10410;
}  // namespace cmd

enum class CommandKind {
    None,             ///< no entry (sub-menus, unknown IDs): nothing happens
    AddNew,           ///< a new task in the editor
    EditByTab,        ///< edit the selected task of the tab's list (one-time or repeating tab)
    DeleteByTab,      ///< delete the selected row of the tab's list (task or history tab)
    OkFromTab,        ///< acknowledge the selected due reminder
    RemindLaterMenu,  ///< the remind-later menu for the selected due reminder
    Options,          ///< the options window (argument 1: on its remind-later page)
    Help,
    Feedback,
    Web,
    Support,
    About,
    Search,           ///< show or hide the search bar
    LaterOK,          ///< acknowledge the reminder of the remind-later menu
    LaterDelay,       ///< postpone it by the delay of the ID
    LaterNextStart,   ///< postpone it to the next start
    LaterEachStart,   ///< postpone it to every start
    HideRestore,
    Exit,
    EnableSound,
    PrivateProtection,
    EditTask,         ///< argument 1: the one-time list, 0: the repeating list
    DeleteTask,       ///< argument 1: the one-time list, 0: the repeating list
    ToggleActive,     ///< argument 1: the one-time list, 0: the repeating list
    CopyTask,         ///< argument 1: the one-time list, 0: the repeating list
    LogDelete,
    LogDeleteAll,
    LogReactivate,
    HistoryFilter,    ///< argument: the HistoryFilter code
};

struct Command {
    CommandKind kind = CommandKind::None;
    int argument = 0;
    bool operator==(const Command&) const = default;
};

/// The table's entry for a command ID.
Command CommandFor(int id);

/// Whether the command takes rows out of the list shown (deletes, acknowledges or postpones
/// them, or offers the menu that does): the user goes on with the next row of that list.
bool TakesRowsOutOfTheShownList(CommandKind kind);

/// Whether the command acts on the selected row of a list (a task or a history entry).
bool ActsOnTheSelectedRow(CommandKind kind);

/// Every ID that the table carries out, in ascending order.
QList<int> CommandIds();

/// The commands that need no task database: the not-connected state leaves them alone.
bool NeedsNoDatabase(int id);

/// A fixed delay of the remind-later menu.
struct LaterDelay {
    vb::Interval unit;
    int amount;
};
/// The delay of a remind-later ID; nothing for the IDs that are no delay.
std::optional<LaterDelay> RemindLaterDelay(int id);
/// `now` plus the delay of a remind-later delay ID (months and years clamp to the month's end).
vb::VbDate RemindLaterTime(int id, vb::VbDate now);

}  // namespace mainwindow
