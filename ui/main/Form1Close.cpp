// Closing and hiding the main window: the close box hides it (with the close notice), every
// other close unloads it, which ends the program.

#include "ui/main/Form1.h"

#include "ui/main/Form5.h"
#include "ui/main/MainWindowState.h"
#include "ui/main/mMainWindow.h"

#include "core/ErrTrap.h"
#include "platform/mSound.h"
#include "runtime/controls/ReportList.h"
#include "runtime/os/Services.h"
#include "runtime/vb/Settings.h"

#include <QCloseEvent>

namespace {

/// The saved column layout of each list, in section Preferences.
struct LayoutKey {
    controls::ReportList* Form1::*list;
    const char* key;
};
constexpr LayoutKey kLayoutKeys[] = {
    {&Form1::repTasksShow, "TasksShow"},
    {&Form1::repTasksOnce, "TasksOnce"},
    {&Form1::repTasksRegular, "TasksRegular"},
    {&Form1::repTasksLog, "TasksLog"},
};

/// One step of the unload, trapped on its own: the shutdown always finishes.
template <class F>
void unloadStep(F&& body) {
    ErrTrap::topLevel("Form1.Form_Unload(Cancel)", {}, std::forward<F>(body));
}

}  // namespace

void Form1::closeEvent(QCloseEvent* event) {
    // The window itself never goes: the close box hides it, the unload ends the program.
    event->ignore();
    if (!unloading_) Unload(UnloadMode::CloseBox);
}

void Form1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) Form_Resize();
}

void Form1::Form_Resize() {
    if (windowState() & Qt::WindowMinimized) return;
    gMainWindowState = (windowState() & Qt::WindowMaximized) ? 2 : 0;
}

void Form1::Unload(UnloadMode mode) {
    if (unloading_) return;
    if (Form_QueryUnload(mode)) return;
    unloading_ = true;
    Form_Unload();
}

bool Form1::Form_QueryUnload(UnloadMode mode) {
    if (mode != UnloadMode::CloseBox) return false;
    ErrTrap::topLevel("Form1.Form_QueryUnload(Cancel,UnloadMode)", ErrTrap::args(int(mode)), [&] {
        mMain::MainFormHide();
        if (mainwindow::CloseNoticeWanted()) showCloseNotice();
    });
    return true;
}

void Form1::showCloseNotice() {
    auto* notice = new Form5(this, !mMain::NotificationAreaAvailable());
    gForm5 = notice;
    notice->show();
}

void Form1::Form_Unload() {
    unloadStep([] { mSound::StopSoundFile(QStringLiteral("tune")); });
    unloadStep([&] { mRegSettings::SaveWindowConfig(this); });
    unloadStep([&] { saveLayouts(); });
    unloadStep([] { os::services().trayIcon().remove(); });
    mMain::Closing();
}

void Form1::applyLayouts() {
    for (const LayoutKey& layout : kLayoutKeys) {
        const QString text = vb::GetSetting(mRegSettings::kProgramTitle, mRegSettings::kPreferencesSection,
                                            QString::fromLatin1(layout.key), QString());
        (this->*layout.list)->loadLayout(text);
    }
}

void Form1::saveLayouts() {
    for (const LayoutKey& layout : kLayoutKeys) {
        vb::SaveSetting(mRegSettings::kProgramTitle, mRegSettings::kPreferencesSection,
                        QString::fromLatin1(layout.key), (this->*layout.list)->saveLayout());
    }
}
