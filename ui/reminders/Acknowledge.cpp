// Acknowledging a due reminder and finding the task behind one.

#include "ui/reminders/ReminderHandler.h"

#include "ui/reminders/ListRows.h"

#include "ui/main/Form1.h"
#include "ui/main/MainWindowState.h"
#include "ui/main/OccurrenceEntries.h"

#include "core/ErrTrap.h"
#include "runtime/controls/ReportList.h"
#include "runtime/os/MessageBoxes.h"
#include "texts/InterfaceTexts.h"

#include <QTabBar>

namespace reminders {

namespace {

constexpr int kOnceTab = 1;
constexpr int kRegularTab = 2;

/// The list's filter goes before the task is looked for: its rows all show again and its flag
/// and text are cleared, so that a task saved next is not hidden by a filter the user no longer
/// sees applied.
void removeFilterOf(int tab) {
    const bool filtered = tab == kOnceTab ? gOnceFiltered : gRegularFiltered;
    if (filtered) gForm1->RemoveFilter(tab);
}

}  // namespace

void ReminderHandler::TaskShowOK(const scheduler::OccurrenceKey& reminder) {
    ErrTrap::passOn("Form1.TaskShowOK(pTag)", ErrTrap::args(reminder.id), [&] {
        // The row goes before anything that may let a pass run, which then cannot show it again.
        answer(reminder, [&] { deleteDueRow(reminder); }, storage::OwedAction::Ok);
        model_.remove(reminder);
        if (gForm1 != nullptr)
            removeKeepingPlace(*gForm1->repTasksShow, mainwindow::OccurrenceEntries::listKey(reminder), true);
    });
}

void ReminderHandler::TasksShowOKFromTab() {
    ErrTrap::passOn("Form1.TasksShowOKFromTab", {}, [&] {
        if (gForm1 == nullptr) return;
        const std::optional<scheduler::OccurrenceKey> reminder = selectedDueReminder();
        if (!reminder) return;
        TaskShowOK(*reminder);
        CloseRemindersOf(*reminder);
    });
}

std::optional<scheduler::OccurrenceKey> ReminderHandler::selectedDueReminder() const {
    const std::optional<int> entry = selectedEntry(*gForm1->repTasksShow);
    if (!entry) return std::nullopt;
    return gForm1->dueEntries().keyAt(*entry);
}

bool ReminderHandler::TaskShowSearchAndSelect(qint16 mode, qint32 taskId) {
    return ErrTrap::passOn("Form1.TaskShowSearchAndSelect(pMode,pTag)", ErrTrap::args(mode, taskId), [&] {
        if (gForm1 == nullptr) return false;
        const bool once = mode == 5 || mode == 6;
        controls::ReportList& list = once ? *gForm1->repTasksOnce : *gForm1->repTasksRegular;
        gForm1->TabControl1->setCurrentIndex(once ? kOnceTab : kRegularTab);
        removeFilterOf(once ? kOnceTab : kRegularTab);
        if (const std::optional<int> entry = list.entries().find(taskId)) {
            if (list.entryRow(*entry) < 0) list.populate();
            if (selectEntry(list, *entry)) return true;
        }
        os::MsgBox(lggCannotFindRecord, os::msgbox::vbExclamation);
        return false;
    });
}

}  // namespace reminders
