// The main window's load and the fills of its lists.

#include "ui/main/Form1.h"

#include "ui/main/WindowOpeners.h"
#include "ui/main/mCommonWindows.h"
#include "ui/main/mMainWindow.h"

#include "app/DatabaseSession.h"
#include "core/ErrTrap.h"
#include "core/PreferenceState.h"
#include "core/ProgramState.h"
#include "platform/mNoWindowResize.h"
#include "runtime/controls/Mnemonics.h"
#include "runtime/controls/ReportList.h"
#include "storage/StorageState.h"
#include "texts/InterfaceTexts.h"

namespace {

/// One step of the load or of a fill, trapped on its own: a failure is reported and the
/// next step still runs, so that one failing step never leaves the program without its
/// scheduler tick.
template <class F>
void step(const char* name, F&& body) {
    ErrTrap::topLevel(name, {}, std::forward<F>(body));
}

}  // namespace

void Form1::Load() {
    if (loaded_) return;
    loaded_ = true;
    Form_Load();
}

void Form1::Form_Load() {
    constexpr const char* kName = "Form1.Form_Load";
    step(kName, [&] { LoadMenuToolbar(); });
    step(kName, [&] { installKeys(); });
    step(kName, [&] { startMailService(); });
    step(kName, [&] { AddIcon(); });
    step(kName, [&] { mNoWindowResize::Install(this); });
    step(kName, [&] { buildStatusBar(); });
    step(kName, [&] { buildTabs(); });
    step(kName, [&] { setUpLists(); });
    step(kName, [&] { mRegSettings::ApplyPreferences(true, -1, -1); });
    step(kName, [&] { applyLayouts(); });
    Timer1.start();
    Timer2.start();
    Timer22.start();
    step(kName, [&] { FillAll(); });
    step(kName, [&] { mRegSettings::GetWindowConfig(this); });
    step(kName, [&] { mCommon::SetFormFont(this); });
    step(kName, [&] { controls::assignMnemonics(*this); });
}

bool Form1::fillBlocked() const { return gNotConnected || gAccessReadOnly; }

void Form1::FillAll() {
    if (fillBlocked()) return;
    tmrCheck.stop();
    // The catch-up first (the session's), then the lists from what the database holds.
    session_.beginFill();
    runFillSteps();
    tmrCheck.start();  // its first tick checks and then lets go of what the fill used
}

void Form1::FillAll2() {
    if (fillBlocked()) return;
    emptyLists();
    step("Form1.FillAll2", [&] { mainwindow::reminderHandling().CloseAllReminders(); });
    runFillSteps();
}

void Form1::runFillSteps() {
    // The fills never let other events run: a tick in the middle would see half-filled lists.
    constexpr const char* kName = "Form1.FillAll";
    step(kName, [&] { UpdateTasksShowAndLogList(false); });
    step(kName, [&] { mainwindow::reminderHandling().UpdatePopups(); });
    step(kName, [&] { FillTasks(); });
    step(kName, [&] { UpdateTasksShowAndLogList(true); });
}

void Form1::emptyLists() {
    for (controls::ReportList* l : {repTasksShow, repTasksOnce, repTasksRegular, repTasksLog}) l->removeAll();
    for (controls::ReportList* l : {repTasksShow, repTasksOnce, repTasksRegular, repTasksLog}) l->populate();
    reportedOddDueRows_.clear();
    // Nothing read meanwhile goes into the lists emptied: a fill reads them whole.
    readsWaiting_ = {};
}

