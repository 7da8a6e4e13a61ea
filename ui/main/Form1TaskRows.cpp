// The one-time and the repeating list: the fill, the rows the task editor adds and rewrites,
// and the rest of what the editor asks of the main window (editor::EditorHost).

#include "ui/main/Form1.h"

#include "ui/main/MainWindowState.h"
#include "ui/main/TaskEntries.h"
#include "ui/main/TaskRows.h"

#include "core/ErrTrap.h"
#include "runtime/controls/ReportList.h"
#include "runtime/dao/Recordset.h"
#include "scheduler/TaskRecordReader.h"
#include "storage/DatabaseAvailability.h"
#include "storage/StorageState.h"

#include <QTabBar>

using mainwindow::ListFilter;

namespace {

constexpr int kOnceTab = 1;
constexpr int kRegularTab = 2;

ListFilter taskFilter(scheduler::TaskList list) {
    return list == scheduler::TaskList::Once ? ListFilter{gOnceFiltered, gOnceFilterText}
                                             : ListFilter{gRegularFiltered, gRegularFilterText};
}

scheduler::TaskList otherTaskList(scheduler::TaskList list) {
    return list == scheduler::TaskList::Once ? scheduler::TaskList::Regular : scheduler::TaskList::Once;
}

const QString kTasks = QStringLiteral("Tasks");

}  // namespace

void Form1::FillTasks() {
    ErrTrap::passOn("Form1.FillTasks", {}, [&] {
        mainwindow::OddRows odd;
        // A file that another program holds refuses the read before the lists let go of a row:
        // they show what they showed until the file is free.
        readsWaiting_.taskLists = false;
        const bool read = storage::readUnlessHeld([&] {
            repTasksOnce->removeAll();
            repTasksRegular->removeAll();
            // One-time tasks by their event, repeating ones by their creation, in one sequence.
            // The rows are read once, as the loop reaches them; nothing writes the database
            // meanwhile.
            dao::Recordset rows = gDatabase.OpenRecordset(
                QStringLiteral("SELECT ") + mainwindow::kTaskRowColumns +
                    QStringLiteral(" FROM Tasks ORDER BY CASE WHEN Type IN (5, 6) THEN Time ELSE Created END, ID"),
                dao::dbOpenForwardOnly);
            if (rows.Eof()) return;
            const scheduler::TaskRecordReader reader(rows);
            scheduler::TaskRecord task;
            mainwindow::ListDateTexts dates;
            for (; !rows.Eof(); rows.MoveNext()) {
                reader.readInto(task);
                addTaskRow(mainwindow::TaskListEntryOf(task, dates, odd), dates, odd);
            }
            rows.Close();
        });
        if (!read) {
            readsWaiting_.taskLists = true;
            return;
        }
        repTasksOnce->populate();
        repTasksRegular->populate();
        odd.reportOnce("Form1.FillTasks(Table,FirstOddRowID,OddRows)", kTasks);
    });
}

void Form1::addTaskRow(const editor::TaskListEntry& entry, mainwindow::ListDateTexts& dates,
                       mainwindow::OddRows& odd) {
    const scheduler::TaskList which = editor::ListOfType(entry.type);
    taskEntries(which).add(mainwindow::TaskListRow(entry, taskFilter(which), dates, odd), dates);
}

void Form1::AddRecord(const editor::TaskListEntry& entry) {
    ErrTrap::passOn("Form1.AddRecord(ID,pType)", ErrTrap::args(entry.taskId, entry.type), [&] {
        mainwindow::ListDateTexts dates;
        mainwindow::OddRows odd;
        // Another editor of the same task may have put its row there already.
        const scheduler::TaskList which = editor::ListOfType(entry.type);
        writeTaskRow(which, mainwindow::TaskListRow(entry, taskFilter(which), dates, odd), dates);
        odd.reportOnce("Form1.AddRecord(Table,FirstOddRowID,OddRows)", kTasks);
    });
}

void Form1::EditRecord(const editor::TaskListEntry& entry) {
    ErrTrap::passOn("Form1.EditRecord(ID,pType)", ErrTrap::args(entry.taskId, entry.type), [&] {
        // Found among all records, hidden ones too; a task whose kind moved it to the other
        // list leaves that one.
        const scheduler::TaskList which = editor::ListOfType(entry.type);
        mainwindow::ListDateTexts dates;
        mainwindow::OddRows odd;
        const mainwindow::ListRow row = mainwindow::TaskListRow(entry, taskFilter(which), dates, odd);
        removeTaskRows(otherTaskList(which), entry.taskId);
        writeTaskRow(which, row, dates);
        odd.reportOnce("Form1.EditRecord(Table,FirstOddRowID,OddRows)", kTasks);
    });
}

void Form1::writeTaskRow(scheduler::TaskList which, const mainwindow::ListRow& row, mainwindow::ListDateTexts& dates) {
    // A task has one row in its list: its entry is rewritten where it has one.
    list(which)->entryChanged(taskEntries(which).write(row, dates));
}

void Form1::showTaskList(scheduler::TaskList which) {
    TabControl1->setCurrentIndex(which == scheduler::TaskList::Once ? kOnceTab : kRegularTab);
}

void Form1::selectTask(scheduler::TaskList which, qint32 taskId) {
    controls::ReportList& shown = *list(which);
    const std::optional<int> entry = taskEntries(which).findTask(taskId);
    const int row = entry ? shown.entryRow(*entry) : -1;
    if (row < 0) return;  // hidden by the search filter
    shown.ensureVisible(row);
    shown.selectRow(row);
    shown.setFocusedRow(row);
}
