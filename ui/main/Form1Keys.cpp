// The main window's keys (their table: ui/main/MainWindowKeys.h).

#include "ui/main/Form1.h"

#include "ui/main/CommandTable.h"
#include "ui/main/MainWindowKeys.h"
#include "ui/main/TabCommands.h"

#include "core/ErrTrap.h"
#include "runtime/controls/CommandBar.h"
#include "runtime/controls/ReportList.h"
#include "storage/DatabaseAvailability.h"

#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>

void Form1::installKeys() {
    for (const mainwindow::KeyBinding& binding : mainwindow::MainWindowKeys()) {
        auto* shortcut = new QShortcut(binding.keys, binding.inLists ? static_cast<QWidget*>(Picture1) : this);
        shortcut->setContext(binding.inLists ? Qt::WidgetWithChildrenShortcut : Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, binding] { key_Press(binding); });
    }
}

void Form1::key_Press(const mainwindow::KeyBinding& binding) {
    ErrTrap::topLevel("Form1.key_Press", ErrTrap::args(binding.keys.toString()), [&] {
        const int tabs = TabControl1->count();
        switch (binding.action) {
        case mainwindow::KeyAction::Command: pressCommandKey(binding.command); break;
        case mainwindow::KeyAction::RowCommand: {
            const int command = mainwindow::RowCommandFor(TabControl1->currentIndex());
            if (command != 0) pressCommandKey(command);
            break;
        }
        case mainwindow::KeyAction::NextTab: TabControl1->setCurrentIndex((TabControl1->currentIndex() + 1) % tabs); break;
        case mainwindow::KeyAction::PreviousTab:
            TabControl1->setCurrentIndex((TabControl1->currentIndex() + tabs - 1) % tabs);
            break;
        case mainwindow::KeyAction::Find:
            if (SearchBar->isHidden() && CommandBars1->isEnabled(mainwindow::cmd::kSearch)) ChangeSearch();
            if (!SearchBar->isHidden()) focusSearchField();
            break;
        case mainwindow::KeyAction::CloseSearch:
            if (SearchBar->isHidden()) break;
            ChangeSearch();
            listOfTab(TabControl1->currentIndex())->setFocus();
            break;
        case mainwindow::KeyAction::Toolbar: Toolbar->focusFirstButton(); break;
        }
    });
}

void Form1::pressCommandKey(int command) {
    if (CommandBars1->isEnabled(command)) {
        executeCommand(command);
        return;
    }
    // A command that is grey only because the database cannot be used now says why, as the
    // command itself would; one with nothing to act on (no row chosen) stays silent.
    if (storage::availability().isAvailable()) return;
    const int tab = TabControl1->currentIndex();
    const controls::ReportList* shown = listOfTab(tab);
    if (mainwindow::CommandActsOnTab(command, tab, shown != nullptr && shown->hasSelection()))
        storage::availability().refuseCommand();
}
