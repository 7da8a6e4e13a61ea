// The command dispatcher: every toolbar button and menu item of the main window ends here
// with its command ID; ui/main/CommandTable.h says what each ID stands for.

#include "ui/main/Form1.h"

#include "ui/main/CommandTable.h"
#include "ui/main/MainWindowState.h"
#include "ui/main/WindowOpeners.h"

#include "core/ErrTrap.h"
#include "runtime/controls/ReportList.h"
#include "runtime/vb/Clock.h"

#include <QTabBar>

using mainwindow::CommandKind;

namespace {

/// The tab index of the one-time list (1) and the repeating list (2).
constexpr int kOnceTab = 1;
constexpr int kRegularTab = 2;
constexpr int kLogTab = 3;

}  // namespace

void Form1::CommandBars1_Execute(controls::CommandBarControl* Control) {
    executeCommand(Control != nullptr ? Control->id() : 0);
}

void Form1::executeCommand(int id) {
    ErrTrap::topLevel("Form1.CommandBars1_Execute(Control)", ErrTrap::args(id), [&] {
        const mainwindow::Command command = mainwindow::CommandFor(id);
        mainwindow::ReminderHandling& reminders = mainwindow::reminderHandling();
        const int tab = TabControl1->currentIndex();
        switch (command.kind) {
        case CommandKind::None: break;
        case CommandKind::AddNew: AddNew(); break;
        case CommandKind::EditByTab:
            if (tab == kOnceTab || tab == kRegularTab) reminders.EditTask(tab == kOnceTab);
            break;
        case CommandKind::DeleteByTab:
            if (tab == kOnceTab || tab == kRegularTab) reminders.DeleteTask(tab == kOnceTab);
            else if (tab == kLogTab) reminders.TasksLogDelete();
            break;
        case CommandKind::OkFromTab: reminders.TasksShowOKFromTab(); break;
        case CommandKind::RemindLaterMenu:
            reminders.PopupMenuLater0(false, Toolbar->shownButton(mainwindow::cmd::kRemindLater));
            break;
        case CommandKind::Options: OpenOptions(command.argument == 1); break;
        case CommandKind::Help: OpenHelp(); break;
        case CommandKind::Feedback: OpenFeedback(); break;
        case CommandKind::Web: OpenWeb(); break;
        case CommandKind::Support: OpenMail(); break;
        case CommandKind::About: OpenAbout(); break;
        case CommandKind::Search: ChangeSearch(); break;
        case CommandKind::LaterOK:
            if (gCurrentReminderID) reminders.TaskShowOK(*gCurrentReminderID);
            break;
        case CommandKind::LaterDelay:
            if (gCurrentReminderID)
                reminders.RemindLaterAt(*gCurrentReminderID, mainwindow::RemindLaterTime(id, vb::Now()), false);
            break;
        case CommandKind::LaterNextStart:
            if (gCurrentReminderID) reminders.RemindLaterAt(*gCurrentReminderID, vb::VbDate(), false);
            break;
        case CommandKind::LaterEachStart:
            if (gCurrentReminderID) reminders.RemindLaterAt(*gCurrentReminderID, vb::VbDate(), true);
            break;
        case CommandKind::HideRestore: RestoreHide(); break;
        case CommandKind::Exit: Unload(UnloadMode::FromCode); break;
        case CommandKind::EnableSound: EnableSound(); break;
        case CommandKind::PrivateProtection: EnablePrivateProtection(); break;
        case CommandKind::EditTask: reminders.EditTask(command.argument == 1); break;
        case CommandKind::DeleteTask: reminders.DeleteTask(command.argument == 1); break;
        case CommandKind::ToggleActive: ToggleActive(command.argument == 1); break;
        case CommandKind::CopyTask: reminders.MakeCopy(command.argument == 1); break;
        case CommandKind::LogDelete: reminders.TasksLogDelete(); break;
        case CommandKind::LogDeleteAll: reminders.TasksLogDeleteAll(); break;
        case CommandKind::LogReactivate: reminders.TasksLogReactivate(); break;
        case CommandKind::HistoryFilter: TasksShowLog(qint16(command.argument)); break;
        }
        if (mainwindow::TakesRowsOutOfTheShownList(command.kind)) focusShownList();
    });
}

void Form1::focusShownList() {
    // A toolbar button that a command disabled on its way (while its row went) has handed the
    // focus on to the next button or field, and a window raised by a later start gives it to
    // its row of tabs: where the next Enter would do something else. The user goes on with the
    // rows of the list. In a window that is not active this only says where the focus goes
    // once it is.
    controls::ReportList* shown = listOfTab(TabControl1->currentIndex());
    if (shown == nullptr) return;
    shown->setFocus(Qt::OtherFocusReason);
    shown->takeCurrentRow();
}
