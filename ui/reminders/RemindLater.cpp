// The remind-later menu and postponing a reminder.

#include "ui/reminders/ReminderHandler.h"

#include "ui/reminders/LaterMenu.h"
#include "ui/reminders/ListRows.h"
#include "ui/reminders/Postponement.h"

#include "ui/editor/EditorHost.h"
#include "ui/main/CommandTable.h"
#include "ui/main/Form1.h"
#include "ui/main/MainWindowState.h"

#include "core/ErrTrap.h"
#include "core/PreferenceState.h"
#include "core/ProgramState.h"
#include "runtime/controls/CommandBar.h"
#include "runtime/controls/CommandBars.h"
#include "runtime/controls/ReportList.h"
#include "runtime/vb/Clock.h"
#include "storage/OwedFacts.h"
#include "storage/StorageState.h"
#include "texts/InterfaceTexts.h"

#include <QPointer>
#include <memory>

namespace reminders {

using controls::ControlType;
namespace cmd = mainwindow::cmd;

void ReminderHandler::PopupMenuLater(qint32 reminderId, bool okIsPresent, const QWidget* opener,
                                     std::function<void(LaterMenuOutcome)> then) {
    ErrTrap::passOn("Form1.PopupMenuLater(OKIsPresent)", ErrTrap::args(okIsPresent), [&] {
        if (gForm1 == nullptr) return;
        Form1& window = *gForm1;
        std::unique_ptr<controls::CommandBar> bar = window.CommandBars1->addPopupBar(QStringLiteral("Popup"));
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
        controls::PopupRequest request;
        request.opener = opener;
        // The dispatcher's commands act on gCurrentReminderID: the reminder the menu is for,
        // while it is still due, and only while its command runs.
        const auto gone = std::make_shared<bool>(false);
        request.stillMeant = [reminderId, gone](const controls::CommandBarControl& chosen) {
            if (chosen.id() == cmd::kLaterCustomize) return true;
            *gone = gForm1 == nullptr || findRecord(*gForm1->repTasksShow, reminderId) == nullptr;
            if (!*gone) gCurrentReminderID = reminderId;
            return !*gone;
        };
        request.closed = [self = QPointer<ReminderHandler>(this), gone, then = std::move(then)](const controls::CommandBarControl* ran) {
            gCurrentReminderID = 0;
            const bool done = *gone || (ran != nullptr && ran->id() != cmd::kLaterCustomize);
            if (self == nullptr || !then) return;
            ErrTrap::topLevel("Form1.PopupMenuLater(OKIsPresent)", {}, [&] {
                then(done ? LaterMenuOutcome::Done : LaterMenuOutcome::Dismissed);
            });
        };
        laterMenu_ = window.CommandBars1->showPopup(std::move(bar), std::move(request));
    });
}

void ReminderHandler::PopupMenuLater0(bool okIsPresent, const QWidget* opener) {
    ErrTrap::passOn("Form1.PopupMenuLater0(OKIsPresent)", ErrTrap::args(okIsPresent), [&] {
        if (gForm1 == nullptr) return;
        const std::optional<qint32> id = selectedTag(*gForm1->repTasksShow);
        if (!id) return;
        PopupMenuLater(*id, okIsPresent, opener, [self = QPointer<ReminderHandler>(this), id = *id](LaterMenuOutcome outcome) {
            if (self != nullptr && outcome == LaterMenuOutcome::Done) self->CloseRemindersOf(id);
        });
    });
}

void ReminderHandler::RemindLaterAt(qint32 reminderId, vb::VbDate newTime, bool eachStartup) {
    ErrTrap::passOn("Form1.RemindLaterAt(pIDTask,pNewTime,pNextStartup)",
                    ErrTrap::args(reminderId, newTime, eachStartup), [&] {
        // An owed reminder is postponed once it is recorded (storage/OwedFacts.h).
        if (const storage::OwedFact* owed = reminderId < 0 ? storage::owedFacts().factOfRow(reminderId) : nullptr) {
            storage::owedFacts().setAction(owed->identity, owed->taskId, owed->eventTime, storage::OwedAction::Later,
                                           newTime, eachStartup);
            model_.remove(reminderId);
            if (gForm1 != nullptr) removeKeepingPlace(*gForm1->repTasksShow, reminderId, true);
            return;
        }
        const std::optional<scheduler::TaskRecord> task =
            PostponeReminder(gWorkspace, gDatabase, reminderId, newTime, eachStartup, vb::Now());
        // Gone already (acknowledged or postponed elsewhere): there is nothing left to do.
        if (!task) return;
        model_.remove(reminderId);
        if (gForm1 == nullptr) return;
        editor::editorHost().AddRecord(PostponedListEntry(*task));
        gForm1->Populate(scheduler::TaskList::Once);
        // The user goes on with the next reminder, as after OK.
        removeKeepingPlace(*gForm1->repTasksShow, reminderId, true);
    });
}

}  // namespace reminders
