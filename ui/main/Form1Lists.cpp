// The four lists of the main window: their icons, columns and tabs, the tab switch, and the
// Active toggle of the task lists' menus.

#include "ui/main/Form1.h"

#include "ui/main/CommandTable.h"
#include "ui/main/MainWindowCaptions.h"
#include "ui/main/TabCommands.h"
#include "ui/main/TaskEntries.h"
#include "ui/main/TaskRows.h"

#include "core/ErrTrap.h"
#include "runtime/controls/ReportColumn.h"
#include "runtime/controls/ReportList.h"
#include "runtime/os/MessageBoxes.h"
#include "storage/StorageState.h"
#include "texts/InterfaceTexts.h"

#include <QStackedWidget>
#include <QTabBar>

namespace {

/// Row icons by position: Sound, Note, Run, Explorer, Mail; the header icon of column 0.
const char* const kRowIcons[] = {"Sound", "Note", "Run", "Explorer", "Mail", "Column"};
constexpr int kHeaderIcon = 5;

/// The hidden data columns of the due list, items 5 to 27, captioned with their field names.
const char* const kHiddenColumns[] = {
    "AcionType",        "TaskObjectIsFile", "TaskActionIsRun",  "TaskAskBeforeAction", "TaskObjectPath",
    "EmailAskBeforeAction", "EmailDefaultSettings", "EmailSMTPServer", "EmailPort", "EmailSender",
    "EmailRecipient",   "EmailSubject",     "EmailMessage",     "EmailPriority",       "EmailFormat",
    "EmailAuthentication", "EmailUserName", "EmailPassword",    "SoundType",           "SoundPath",
    "iReminderType",    "BasedID",          "ErrorMessage",
};
constexpr int kFirstHiddenItem = 5;

void addIcons(controls::ReportList& list, const controls::ImageList& images) {
    for (const char* key : kRowIcons) list.addIcon(images.icon(QString::fromLatin1(key)));
}

/// The task lists' schedule and reminder texts can be long: in a narrow list they end in "..."
/// rather than pushing the dates out of view.
void shortenTexts(controls::ReportList& list, std::initializer_list<int> items) {
    for (int position = 0; position < list.columnCount(); ++position)
        if (std::find(items.begin(), items.end(), list.column(position).itemIndex()) != items.end())
            list.column(position).setShortensValues(true);
}

void addColumns(controls::ReportList& list, const QList<mainwindow::ColumnSpec>& columns) {
    for (const mainwindow::ColumnSpec& c : columns) {
        const bool iconColumn = c.item == 0;
        list.addColumn(c.item, c.caption ? *c.caption : QString(), c.width, !iconColumn);
    }
    list.column(0).setHeaderIcon(kHeaderIcon);
}

}  // namespace

void Form1::buildTabs() {
    const QSignalBlocker quiet(TabControl1);
    for (const QString* caption : mainwindow::TabCaptions()) TabControl1->addTab(*caption);
}

void Form1::setUpLists() {
    for (controls::ReportList* l : {repTasksOnce, repTasksRegular, repTasksShow, repTasksLog}) addIcons(*l, ImageSysSmall);
    addColumns(*repTasksOnce, mainwindow::OnceColumns());
    addColumns(*repTasksRegular, mainwindow::RegularColumns());
    shortenTexts(*repTasksOnce, {mainwindow::taskitem::kReminder});
    shortenTexts(*repTasksRegular, {mainwindow::taskitem::kEvent, mainwindow::taskitem::kReminder});
    addColumns(*repTasksShow, mainwindow::OccurrenceColumns());
    int item = kFirstHiddenItem;
    for (const char* name : kHiddenColumns) {
        controls::ReportColumn& column = repTasksShow->addColumn(item++, QString::fromLatin1(name), 0, false);
        column.setVisible(false);
    }
    addColumns(*repTasksLog, mainwindow::OccurrenceColumns());
}

void Form1::UpdateTabs(qint32 pIndex) {
    ErrTrap::passOn("Form1.UpdateTabs(pIndex)", ErrTrap::args(pIndex), [&] {
        // The tab always shows its list; only the commands wait for a writable database. An
        // index that names no tab changes nothing.
        controls::ReportList* shown = listOfTab(pIndex);
        if (shown == nullptr) return;
        Picture1->setCurrentWidget(shown);
        updateRowCommands();
    });
}

void Form1::updateRowCommands() {
    if (gNotConnected || gReadOnly) return;
    const int tab = TabControl1->currentIndex();
    const controls::ReportList* shown = listOfTab(tab);
    if (shown == nullptr) return;
    namespace cmd = mainwindow::cmd;
    const mainwindow::TabCommands commands = mainwindow::TabCommandsFor(tab, shown->hasSelection());
    CommandBars1->setEnabled(cmd::kEdit, commands.edit);
    CommandBars1->setEnabled(cmd::kDelete, commands.remove);
    CommandBars1->setEnabled(cmd::kOK, commands.ok);
    CommandBars1->setEnabled(cmd::kRemindLater, commands.remindLater);
}

void Form1::TabControl1_SelectedChanged(int index) {
    ErrTrap::topLevel("Form1.TabControl1_SelectedChanged(Item)", ErrTrap::args(index), [&] { UpdateTabs(index); });
}

void Form1::ToggleActive(bool isOnce) {
    ErrTrap::passOn("Form1.ToggleActive(IsOnce)", ErrTrap::args(isOnce), [&] {
        const scheduler::TaskList which = isOnce ? scheduler::TaskList::Once : scheduler::TaskList::Regular;
        controls::ReportList& list = *this->list(which);
        const QList<int> selected = list.selectedRows();
        if (selected.isEmpty()) return;  // no selected row: nothing to toggle
        const int entry = list.rowEntry(selected.first());
        if (!setTaskActive(which, entry, !taskEntries(which).isActive(entry))) {
            os::MsgBox(lggCannotFindRecord, os::msgbox::vbExclamation);
            return;
        }
        list.populate();
    });
}
