// The lists' events: the Active check box of the task lists, double clicks, and the context
// menus (task commands, the remind-later menu of a due reminder, the history's commands and time
// filters).

#include "ui/main/Form1.h"

#include "ui/main/CommandTable.h"
#include "ui/main/HistoryFilter.h"
#include "ui/main/ListMenus.h"
#include "ui/main/TaskEntries.h"
#include "ui/main/TaskRows.h"
#include "ui/main/WindowOpeners.h"

#include "core/ErrTrap.h"
#include "core/PreferenceState.h"
#include "core/ProgramState.h"
#include "runtime/controls/CommandBars.h"
#include "runtime/controls/ReportList.h"
#include "runtime/dao/Recordset.h"
#include "runtime/os/MessageBoxes.h"
#include "scheduler/TaskRecordReader.h"
#include "storage/StorageState.h"
#include "texts/InterfaceTexts.h"

#include <QScopeGuard>

namespace {

namespace taskitem = mainwindow::taskitem;

/// Builds a popup menu from `entries` and returns it for its states to be set.
std::unique_ptr<controls::CommandBar> popupMenu(Form1& window, const QList<mainwindow::MenuEntry>& entries) {
    std::unique_ptr<controls::CommandBar> bar = window.CommandBars1->addPopupBar(QStringLiteral("Popup"));
    for (const mainwindow::MenuEntry& entry : entries)
        window.AddButton(bar->controls(), entry.kind, entry.id, *entry.caption, entry.beginGroup, 0);
    return bar;
}

/// Whether the row the entry keyed `key` stands for is still in the list to act on: selected
/// again where a refill while its menu was open lost the selection; false where it has gone
/// (hidden or removed).
bool selectAgain(controls::ReportList& list, qint64 key) {
    const QList<int> selected = list.selectedRows();
    if (!selected.isEmpty() && list.entries().keyOf(list.rowEntry(selected.first())) == key) return true;
    const std::optional<int> entry = list.entries().find(key);
    const int row = entry ? list.entryRow(*entry) : -1;
    if (row < 0) return false;
    list.selectRow(row);
    list.setFocusedRow(row);
    return true;
}

/// Shows a list's menu about the row its commands act on (the first selected one). The timers
/// go on while it is open: a command chosen for the row runs on that row, and not at all where
/// the row has gone meanwhile.
void showRowMenu(controls::CommandBars& bars, std::unique_ptr<controls::CommandBar> menu, controls::ReportList& list) {
    controls::PopupRequest request;
    if (const QList<int> selected = list.selectedRows(); !selected.isEmpty()) {
        const qint64 key = list.entries().keyOf(list.rowEntry(selected.first()));
        request.stillMeant = [&list, key](const controls::CommandBarControl& chosen) {
            return !mainwindow::ActsOnTheSelectedRow(mainwindow::CommandFor(chosen.id()).kind) || selectAgain(list, key);
        };
    }
    bars.showPopup(std::move(menu), std::move(request));
}

}  // namespace

void Form1::connectListEvents() {
    using controls::ReportList;
    connect(repTasksOnce, &ReportList::itemCheck, this, &Form1::repTasksOnce_ItemCheck);
    connect(repTasksRegular, &ReportList::itemCheck, this, &Form1::repTasksRegular_ItemCheck);
    connect(repTasksOnce, &ReportList::rowDoubleClick, this, &Form1::repTasksOnce_RowDblClick);
    connect(repTasksRegular, &ReportList::rowDoubleClick, this, &Form1::repTasksRegular_RowDblClick);
    // A list's menu opens where the list asked for it: at the pointer for a click, at the row
    // for a key.
    const auto atPlace = [this](void (Form1::*handler)(int, int)) {
        return [this, handler](int row, int item, QPoint place) {
            const controls::CommandBars::PopupPlace at(*CommandBars1, place);
            (this->*handler)(row, item);
        };
    };
    connect(repTasksOnce, &ReportList::contextMenu, this, atPlace(&Form1::repTasksOnce_RowRClick));
    connect(repTasksRegular, &ReportList::contextMenu, this, atPlace(&Form1::repTasksRegular_RowRClick));
    connect(repTasksShow, &ReportList::contextMenu, this, atPlace(&Form1::repTasksShow_RowRClick));
    connect(repTasksLog, &ReportList::contextMenu, this, atPlace(&Form1::repTasksLog_RowRClick));
    // The row commands follow what is selected in the list shown.
    for (ReportList* list : {repTasksShow, repTasksOnce, repTasksRegular, repTasksLog}) {
        connect(list, &ReportList::selectionChanged, this, &Form1::rowSelection_Changed);
        connect(list, &ReportList::populated, this, &Form1::rowSelection_Changed);
    }
}

void Form1::rowSelection_Changed() {
    ErrTrap::topLevel("Form1.rowSelection_Changed", {}, [&] { updateRowCommands(); });
}

void Form1::repTasksOnce_ItemCheck(int Row, int Item) {
    ErrTrap::topLevel("Form1.repTasksOnce_ItemCheck(Row,Item)", ErrTrap::args(Row, Item), [&] {
        if (Item == taskitem::kActive) taskItemCheck(true, Row);
    });
}

void Form1::repTasksRegular_ItemCheck(int Row, int Item) {
    ErrTrap::topLevel("Form1.repTasksRegular_ItemCheck(Row,Item)", ErrTrap::args(Row, Item), [&] {
        if (Item == taskitem::kActive) taskItemCheck(false, Row);
    });
}

void Form1::taskItemCheck(bool isOnce, int row) {
    const scheduler::TaskList which = isOnce ? scheduler::TaskList::Once : scheduler::TaskList::Regular;
    mainwindow::TaskEntries& entries = taskEntries(which);
    const int entry = list(which)->rowEntry(row);
    const bool active = entries.isActive(entry);
    bool stored = false;
    {
        // The box goes back to what it showed unless the write is stored: the task was deleted
        // meanwhile, or the file could not take the write (the user is told why on the way out).
        const auto putBack = qScopeGuard([&] {
            if (stored) return;
            entries.setActive(entry, !active);
            list(which)->entryChanged(entry);
        });
        stored = setTaskActive(which, entry, active);
    }
    if (!stored) os::MsgBox(lggCannotFindRecord, os::msgbox::vbExclamation);
}

bool Form1::setTaskActive(scheduler::TaskList which, int entry, bool active) {
    mainwindow::TaskEntries& entries = taskEntries(which);
    scheduler::TaskRecord task;
    {
        dao::Recordset rows = gDatabase.OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID = ?"),
                                                      dao::dbOpenDynaset, {entries.taskIdAt(entry)});
        if (rows.Eof()) return false;
        rows.Edit();
        rows.Fields(u"Active").setValue(active);
        rows.Update();
        task = scheduler::TaskRecordReader(rows).read();
        rows.Close();
    }
    entries.setActive(entry, active);
    mainwindow::OddRows odd;
    const mainwindow::ListCell next = mainwindow::NextOccurrenceCell(task, active, odd);
    entries.setNextOccurrence(entry, next.caption, next.value.toDate());
    list(which)->entryChanged(entry);
    odd.reportOnce("Form1.NextOccurrence(Table,FirstOddRowID,OddRows)", QStringLiteral("Tasks"));
    return true;
}

void Form1::repTasksOnce_RowDblClick(int Row, int Item) {
    ErrTrap::topLevel("Form1.repTasksOnce_RowDblClick(Row,Item)", ErrTrap::args(Row, Item),
                      [&] { mainwindow::reminderHandling().EditTask(true); });
}

void Form1::repTasksRegular_RowDblClick(int Row, int Item) {
    ErrTrap::topLevel("Form1.repTasksRegular_RowDblClick(Row,Item)", ErrTrap::args(Row, Item),
                      [&] { mainwindow::reminderHandling().EditTask(false); });
}

void Form1::repTasksOnce_RowRClick(int Row, int Item) {
    ErrTrap::topLevel("Form1.repTasksOnce_RowRClick(Row,Item)", ErrTrap::args(Row, Item), [&] { taskRowMenu(true, Row); });
}

void Form1::repTasksRegular_RowRClick(int Row, int Item) {
    ErrTrap::topLevel("Form1.repTasksRegular_RowRClick(Row,Item)", ErrTrap::args(Row, Item),
                      [&] { taskRowMenu(false, Row); });
}

void Form1::taskRowMenu(bool isOnce, int row) {
    if (row < 0) return;  // the empty area has no menu
    controls::ReportList& list = isOnce ? *repTasksOnce : *repTasksRegular;
    const bool active = taskEntries(isOnce ? scheduler::TaskList::Once : scheduler::TaskList::Regular).isActive(list.rowEntry(row));
    std::unique_ptr<controls::CommandBar> menu = popupMenu(*this, mainwindow::TaskMenuEntries(isOnce));
    CommandBars1->setChecked(mainwindow::TaskMenuActiveId(isOnce), active);
    if (gReadOnly)
        for (const int id : mainwindow::TaskMenuReadOnlyIds(isOnce)) CommandBars1->setEnabled(id, false);
    showRowMenu(*CommandBars1, std::move(menu), list);
}

void Form1::repTasksShow_RowRClick(int Row, int Item) {
    ErrTrap::topLevel("Form1.repTasksShow_RowRClick(Row,Item)", ErrTrap::args(Row, Item), [&] {
        if (Row >= 0) mainwindow::reminderHandling().PopupMenuLater0(true);
    });
}

void Form1::repTasksLog_RowRClick(int Row, int Item) {
    ErrTrap::topLevel("Form1.repTasksLog_RowRClick(Row,Item)", ErrTrap::args(Row, Item), [&] { LogClicked(Row >= 0); });
}

void Form1::LogClicked(bool pOnRow) {
    ErrTrap::passOn("Form1.LogClicked(pOnRow)", ErrTrap::args(pOnRow), [&] {
        std::unique_ptr<controls::CommandBar> menu = popupMenu(*this, mainwindow::HistoryMenuEntries(pOnRow));
        for (int id = mainwindow::cmd::kLogFilterFirst; id <= mainwindow::cmd::kLogFilterLast; ++id)
            CommandBars1->setChecked(id, false);
        CommandBars1->setChecked(mainwindow::HistoryFilterCommand(gHistoryShowMode), true);
        if (pOnRow && gReadOnly)
            for (const int id : mainwindow::HistoryRowCommandIds()) CommandBars1->setEnabled(id, false);
        // The filters of the empty area's menu act on no row.
        if (pOnRow) showRowMenu(*CommandBars1, std::move(menu), *repTasksLog);
        else CommandBars1->showPopup(std::move(menu));
    });
}
