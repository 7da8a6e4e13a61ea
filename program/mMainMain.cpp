#include "program/mMainMain.h"

#include "ui/main/Form1.h"
#include "ui/main/LaterStart.h"
#include "ui/main/WindowOpeners.h"
#include "ui/main/mCommonWindows.h"
#include "ui/main/mMainWindow.h"

#include "app/KnownDatabase.h"
#include "app/mMainStart.h"
#include "app/mRegSettings.h"
#include "core/ErrTrap.h"
#include "platform/mOSVersion.h"
#include "runtime/os/MessageBoxes.h"
#include "runtime/os/SingleInstance.h"
#include "runtime/registry/Registry.h"
#include "runtime/vb/Clock.h"
#include "storage/DatabaseAvailability.h"
#include "storage/DeferredSecretWork.h"
#include "storage/OwedFacts.h"
#include "storage/StorageState.h"
#include "storage/mMainPreferencesReminder.h"
#include "texts/InterfaceTexts.h"
#include "texts/mLanguageEng.h"

#include <QTabBar>
#include <optional>
#include <malloc.h>

namespace mMain {

namespace {

/// Steps 1 to 13: everything before the main window. False when the start ends here.
bool startBeforeWindows(const QStringList& arguments, os::SingleInstance& instance, bool& usable) {
    mLanguageEng::lngEng();
    // These messages come before the translation: they are always in English.
    if (!mOSVersion::IsWinXP() && !mOSVersion::IsWin2000()) {
        os::MsgBox(lggOSNotSupported, os::msgbox::vbExclamation);
        return false;
    }
    if (!instance.claim()) {
        if (!instance.hasPrivateFolder()) {
            os::MsgBox(lggNoPrivateFolder.arg(instance.folder()), os::msgbox::vbCritical);
            return false;
        }
        // The running copy shows its main window and offers the database this start names
        // (made whole here: the running copy has another working folder); only when it cannot
        // be reached is the user told in words.
        const QString path = WholeCommandLineDatabasePath(arguments);
        if (!instance.askRunningCopyToShow(path.isEmpty() ? QStringList() : QStringList{path}))
            os::MsgBox(lggAlreadyLaunched, os::msgbox::vbInformation);
        return false;
    }
    // What an earlier run carried out while the database could not be written, opened by the
    // copy that stays only; what became of its store (set aside, not usable) the main window
    // tells once it runs.
    registry::install<storage::OwedFacts>(storage::ProgramOwedFacts());
    mLanguageEng::LoadLanguage();
    mRegSettings::IniPreferences();
    PrepareDataFolder();
    const bool namedByCommandLine = ChooseDatabasePath(arguments);
    usable = ConnectDatabase();
    bool loggedIn = true;
    if (usable && storage::takenSinceOpened([&] { loggedIn = mainwindow::accessWindows().login(); })) usable = false;
    if (usable && !loggedIn) {
        SetLoginRefused(true);
        Closing();
        return false;
    }
    if (usable && namedByCommandLine) KeepDatabasePath();
    ReadLocaleValues();
    // The start's own writes (the weekday lists follow the locale's first day) wait as well.
    if (usable && storage::takenSinceOpened([] { IniPreferencesReminder(); })) usable = false;
    if (!usable) gNotConnected = true;
    return true;
}

/// Steps 14 to 21: the main window and what follows it.
void startWindows(mainwindow::LaterStarts& laterStarts, bool usable) {
    gForm1 = new Form1;
    MainFormAtStart(IsFirstRun());
    gForm1->ROSwitch();
    const std::optional<storage::Availability> knownWait = usable ? std::nullopt : KnownDatabaseWait();
    if (!usable && storage::availability().state() == storage::Availability::Busy) {
        // Held by another program (a backup or sync tool at log-in): the window shows, says so,
        // and the tick connects the file once it is free.
        gForm1->waitForDatabase();
    } else if (knownWait) {
        // The database of the last run, not there or not readable yet (a home share mounted
        // late): waited for in the same way; the options still offer another one.
        storage::availability().note(*knownWait, vb::Now());
        gForm1->waitForDatabase();
    } else if (!usable) {
        mCommon::NotConnected(true);
        mainwindow::databaseChoice().askForDatabase(gDatabaseDamaged);
    } else {
        mCommon::NotConnected(false);
        mCommon::RORestrictions(gForm1);
    }
    gForm1->UpdateTabs(gForm1->TabControl1->currentIndex());
    malloc_trim(0);
    mRegSettings::SaveVersion();
    laterStarts.windowReady();
}

}  // namespace

StartOutcome Main(const QStringList& arguments, os::SingleInstance& instance) {
    bool ended = false;
    // A keyring may keep a request waiting for the user: nothing asks it before the start has
    // caught up and shown its first reminders.
    storage::HoldSecretWork();
    ErrTrap::topLevel("mMain.Main", {}, [&] {
        // From here on a later start's request is kept until the main window can take it.
        auto* laterStarts = new mainwindow::LaterStarts(instance);
        bool usable = false;
        if (!startBeforeWindows(arguments, instance, usable)) {
            ended = true;
            return;
        }
        startWindows(*laterStarts, usable);
    });
    storage::ReleaseSecretWork();
    if (ended || ClosingDone()) return StartOutcome::Ended;
    return gForm1 != nullptr ? StartOutcome::Running : StartOutcome::Failed;
}

}  // namespace mMain
