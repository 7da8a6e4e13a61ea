// The remind-later menu and postponing a reminder.

#include "ui/reminders/ReminderHandler.h"

#include "ui/reminders/LaterMenu.h"
#include "ui/reminders/ListRows.h"
#include "ui/reminders/Postponement.h"

#include "scheduler/DueReminderEnd.h"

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

#include <QPointer>
#include <memory>

namespace reminders {

using controls::ControlType;
namespace cmd = mainwindow::cmd;

void ReminderHandler::PopupMenuLater(const scheduler::OccurrenceKey& reminder, bool okIsPresent,
                                     const QWidget* opener, std::function<void(LaterMenuOutcome)> then) {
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
        request.stillMeant = [reminder, gone](const controls::CommandBarControl& chosen) {
            if (chosen.id() == cmd::kLaterCustomize) return true;
            *gone = gForm1 == nullptr || !gForm1->dueEntries().find(reminder).has_value();
            if (!*gone) gCurrentReminderID = reminder;
            return !*gone;
        };
        request.closed = [self = QPointer<ReminderHandler>(this), reminder, gone, then = std::move(then)](const controls::CommandBarControl* ran) {
            gCurrentReminderID.reset();
            // Done only when the command took the reminder out of the due list: a command that
            // the database refused leaves it due, with its popup or window.
            const bool listed = gForm1 != nullptr && gForm1->dueEntries().find(reminder).has_value();
            const bool done = *gone || (ran != nullptr && ran->id() != cmd::kLaterCustomize && !listed);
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
        const std::optional<scheduler::OccurrenceKey> reminder = selectedDueReminder();
        if (!reminder) return;
        PopupMenuLater(*reminder, okIsPresent, opener,
                       [self = QPointer<ReminderHandler>(this), reminder = *reminder](LaterMenuOutcome outcome) {
                           if (self != nullptr && outcome == LaterMenuOutcome::Done) self->CloseRemindersOf(reminder);
                       });
    });
}

void ReminderHandler::RemindLaterAt(const scheduler::OccurrenceKey& reminder, vb::VbDate newTime, bool eachStartup) {
    ErrTrap::passOn("Form1.RemindLaterAt(pIDTask,pNewTime,pNextStartup)",
                    ErrTrap::args(reminder.id, newTime, eachStartup), [&] {
        const qint64 listKey = mainwindow::OccurrenceEntries::listKey(reminder);
        if (reminder.isOwed()) {
            // An owed reminder is postponed once it is recorded (storage/OwedFacts.h).
            if (const storage::OwedFact* owed = scheduler::OwedFactById(storage::owedFacts(), reminder.id))
                storage::owedFacts().setAction(owed->identity, owed->taskId, owed->eventTime,
                                               storage::OwedAction::Later, newTime, eachStartup);
        } else {
            answer(reminder, [&] {
                const std::optional<scheduler::TaskRecord> task = scheduler::PostponeReminder(
                    gWorkspace, gDatabase, *reminder.rowId(), newTime, eachStartup, vb::Now());
                if (!task || gForm1 == nullptr) return;
                editor::editorHost().AddRecord(PostponedListEntry(*task));
                gForm1->Populate(scheduler::TaskList::Once);
            }, storage::OwedAction::Later, newTime, eachStartup);
        }
        // Postponed (or kept to be postponed once the file can be written), or gone already
        // (acknowledged or postponed elsewhere): it leaves the due list, and the user goes on
        // with the next reminder, as after OK. A postponement the database refused raised its
        // error before: the reminder stays due.
        model_.remove(reminder);
        if (gForm1 != nullptr) removeKeepingPlace(*gForm1->repTasksShow, listKey, true);
    });
}

}  // namespace reminders
