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

// Meant to run once per window: a second run would add a second shortcut for each key, and Qt does
// not emit activated for keys that match two enabled shortcuts.
void Form1::installKeys() {
    const auto install = [this](const mainwindow::KeyBinding& binding, QWidget* where, Qt::ShortcutContext context) {
        auto* shortcut = new QShortcut(binding.keys, where);
        shortcut->setContext(context);
        // The binding is captured by value, since the lambda outlives the loop's reference.
        connect(shortcut, &QShortcut::activated, this, [this, binding] { key_Press(binding); });
    };
    for (const mainwindow::KeyBinding& binding : mainwindow::MainWindowKeys()) {
        // A list key works only while the focus is in Picture1 or a child of it; the others work
        // anywhere in the window.
        if (binding.inLists) install(binding, Picture1, Qt::WidgetWithChildrenShortcut);
        else install(binding, this, Qt::WindowShortcut);
        if (binding.onTabs) install(binding, TabControl1, Qt::WidgetShortcut);
    }
}

void Form1::key_Press(const mainwindow::KeyBinding& binding) {
    ErrTrap::topLevel("Form1.key_Press", ErrTrap::args(binding.keys.toString()), [&] {
        const int tabs = TabControl1->count();
        switch (binding.action) {
        case mainwindow::KeyAction::Command: pressCommandKey(binding.command); break;
        case mainwindow::KeyAction::RowCommand: {
            // 0 means that the tab has no row command, and the key then does nothing.
            const int command = mainwindow::RowCommandFor(TabControl1->currentIndex());
            if (command != 0) pressCommandKey(command);
            break;
        }
        case mainwindow::KeyAction::NextTab: TabControl1->setCurrentIndex((TabControl1->currentIndex() + 1) % tabs); break;
        case mainwindow::KeyAction::PreviousTab:
            // Adding the count first keeps the left side from going negative: with four tabs,
            // index 0 gives (0 + 4 - 1) % 4 = 3, the last tab.
            TabControl1->setCurrentIndex((TabControl1->currentIndex() + tabs - 1) % tabs);
            break;
        case mainwindow::KeyAction::Find:
            // ChangeSearch toggles the bar, so it is called only while the bar is hidden. The
            // second test looks again: the field gets the focus if the bar was already open or has
            // just opened.
            if (SearchBar->isHidden() && CommandBars1->isEnabled(mainwindow::cmd::kSearch)) ChangeSearch();
            if (!SearchBar->isHidden()) focusSearchField();
            break;
        case mainwindow::KeyAction::CloseSearch:
            // Without this check the toggle would open a closed bar.
            if (SearchBar->isHidden()) break;
            ChangeSearch();
            listOfTab(TabControl1->currentIndex())->setFocus();
            break;
        case mainwindow::KeyAction::Toolbar: Toolbar->focusFirstButton(); break;
        }
    });
}

void Form1::pressCommandKey(int command) {
    // executeCommand does not look at the enabled state itself, so a key press has to be held back
    // here.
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
