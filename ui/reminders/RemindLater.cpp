// The remind-later menu and postponing a reminder.

#include "ui/reminders/ReminderHandler.h"

#include "ui/reminders/LaterMenu.h"
#include "ui/reminders/ListRows.h"
#include "ui/reminders/Postponement.h"

#include "ui/editor/EditorHost.h"
#include "ui/main/CommandTable.h"
#include "ui/main/Form1.h"
#include "ui/main/MainWindowState.h"
#include "ui/main/OccurrenceEntries.h"

#include "core/ErrTrap.h"
#include "core/PreferenceState.h"
#include "core/ProgramState.h"
#include "runtime/controls/CommandBar.h"
#include "runtime/controls/CommandBars.h"
#include "runtime/controls/ReportList.h"
#include "runtime/vb/Clock.h"
#include "scheduler/OwedRecording.h"
#include "storage/OwedFacts.h"
#include "storage/StorageState.h"
#include "texts/InterfaceTexts.h"

namespace reminders {

using controls::ControlType;
namespace cmd = mainwindow::cmd;

void ReminderHandler::PopupMenuLater(bool okIsPresent, const QWidget* opener) {
    ErrTrap::passOn("Form1.PopupMenuLater(OKIsPresent)", ErrTrap::args(okIsPresent), [&] {
        if (gForm1 == nullptr) return;
        Form1& window = *gForm1;
        const std::unique_ptr<controls::CommandBar> bar = window.CommandBars1->addPopupBar(QStringLiteral("Popup"));
        controls::CommandBarControls* choices = &bar->controls();
        if (okIsPresent) {
            window.AddButton(*choices, ControlType::Button, cmd::kLaterOK, lggLaterOk, false, 0);
            if (gReadOnly) window.CommandBars1->setEnabled(cmd::kLaterOK, false);
            controls::CommandBarControl& later =
                window.AddButton(*choices, ControlType::Popup, cmd::kLaterSubMenu, lggRemindLater, true, 0);
            choices = &later.subBar()->controls();
        }
        for (const LaterMenuItem& item : ParseLaterMenuItems(gLaterMenuItems))
            window.AddButton(*choices, ControlType::Button, item.id, *LaterCaption(item.id), item.beginGroup,
                             LaterIconId(item.id));
        // Modal: a chosen command has been carried out when this returns.
        bar->showPopup(0, opener);
    });
}

void ReminderHandler::PopupMenuLater0(bool okIsPresent, const QWidget* opener) {
    ErrTrap::passOn("Form1.PopupMenuLater0(OKIsPresent)", ErrTrap::args(okIsPresent), [&] {
        if (gForm1 == nullptr) return;
        const std::optional<scheduler::OccurrenceKey> reminder = selectedDueReminder();
        if (!reminder) return;
        gCurrentReminderID = *reminder;
        PopupMenuLater(okIsPresent, opener);
        // None left: a command of the menu was carried out (the dispatcher's sign).
        if (!gCurrentReminderID) CloseRemindersOf(*reminder);
    });
}

void ReminderHandler::RemindLaterAt(const scheduler::OccurrenceKey& reminder, vb::VbDate newTime, bool eachStartup) {
    ErrTrap::passOn("Form1.RemindLaterAt(pIDTask,pNewTime,pNextStartup)",
                    ErrTrap::args(reminder.id, newTime, eachStartup), [&] {
        const qint64 listKey = mainwindow::OccurrenceEntries::listKey(reminder);
        // An owed reminder is postponed once it is recorded (storage/OwedFacts.h).
        if (reminder.isOwed()) {
            const storage::OwedFact* owed = scheduler::OwedFactById(storage::owedFacts(), reminder.id);
            if (owed == nullptr) return;
            storage::owedFacts().setAction(owed->identity, owed->taskId, owed->eventTime, storage::OwedAction::Later,
                                           newTime, eachStartup);
            model_.remove(reminder);
            if (gForm1 != nullptr) removeEntries(*gForm1->repTasksShow, listKey);
            return;
        }
        const std::optional<scheduler::TaskRecord> task =
            PostponeReminder(gWorkspace, gDatabase, *reminder.rowId(), newTime, eachStartup, vb::Now());
        // Gone already (acknowledged or postponed elsewhere): there is nothing left to do.
        if (!task) return;
        model_.remove(reminder);
        if (gForm1 == nullptr) return;
        editor::editorHost().AddRecord(PostponedListEntry(*task));
        gForm1->Populate(scheduler::TaskList::Once);
        removeEntries(*gForm1->repTasksShow, listKey);
    });
}

}  // namespace reminders
