#include "ui/main/MainWindowKeys.h"

#include "ui/main/CommandTable.h"

namespace mainwindow {

QList<KeyBinding> MainWindowKeys() {
    // The keys themselves, not the platform's standard keys: those follow the desktop's key
    // scheme, and some schemes have no key to quit.
    return {
        {QKeySequence(Qt::CTRL | Qt::Key_N), KeyAction::Command, cmd::kAddNew},
        {QKeySequence(Qt::Key_Return), KeyAction::RowCommand, 0, true, true},
        {QKeySequence(Qt::Key_Enter), KeyAction::RowCommand, 0, true, true},
        {QKeySequence(Qt::Key_Delete), KeyAction::Command, cmd::kDelete, true},
        {QKeySequence(Qt::CTRL | Qt::Key_F), KeyAction::Find},
        {QKeySequence(Qt::Key_Escape), KeyAction::CloseSearch},
        {QKeySequence(Qt::Key_F1), KeyAction::Command, cmd::kHelp},
        {QKeySequence(Qt::Key_F10), KeyAction::Toolbar},
        {QKeySequence(Qt::CTRL | Qt::Key_Q), KeyAction::Command, cmd::kExit},
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), KeyAction::NextTab},
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), KeyAction::NextTab},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), KeyAction::PreviousTab},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), KeyAction::PreviousTab},
    };
}

}  // namespace mainwindow
