// The tray icon: adding and changing it, its clicks, and the toggles of its menu.

#include "ui/main/Form1.h"

#include "ui/main/MainWindowState.h"
#include "ui/main/ThemeIcons.h"
#include "ui/main/mMainWindow.h"

#include "app/mRegSettings.h"
#include "core/ErrTrap.h"
#include "core/PreferenceState.h"
#include "runtime/controls/DesktopPopups.h"
#include "runtime/os/Services.h"
#include "runtime/vb/Settings.h"
#include "texts/InterfaceTexts.h"

namespace {

/// Click actions (IconClickAction) and click kinds (IconActionType) of the preferences.
constexpr qint16 kShowOrHide = 0;
constexpr qint16 kNewTask = 1;
constexpr qint16 kPrivateProtection = 2;
constexpr qint16 kSingleClick = 0;
constexpr qint16 kDoubleClick = 1;

/// Item positions of a reminder's desktop popup: the message shown, the hidden copy of the
/// real message, and the lock button.
constexpr int kShownMessage = 1;
constexpr int kRealMessage = 2;
constexpr int kLockButton = 5;
constexpr int kLockedId = 9;
constexpr int kUnlockedId = 10;

void savePreference(const QString& key, bool value) {
    vb::SaveSetting(mRegSettings::kProgramTitle, mRegSettings::kPreferencesSection, key,
                    mRegSettings::storedBoolean(value));
}

/// Runs a step of the tray icon's handling; the desktop calls it directly, so no error may
/// leave it: a failing step is passed over.
template <class F>
void ignoringErrors(F&& body) {
    try {
        body();
    } catch (...) {
    }
}

}  // namespace

QString Form1::trayImageKey() const {
    return gEnablePrivateProtection ? QStringLiteral("Privacy") : QStringLiteral("OK");
}

void Form1::AddIcon() {
    ErrTrap::passOn("Form1.AddIcon", {}, [&] {
        os::TrayIcon& tray = os::services().trayIcon();
        tray.setClickHandler([this](os::TrayClick click) { trayIcon_Click(click); });
        tray.setMenuBuilder([this](QMenu& menu) { fillTrayMenu(menu); });
        const QString key = trayImageKey();
        trayWasAvailable_ = tray.add(key, ImageSysSmall.icon(key), lggTrayToolTip);
        showTrayCommandsWhereNoTray();
    });
}

void Form1::fillTrayMenu(QMenu& menu) {
    ignoringErrors([&] { PopupMenuTray(menu); });
}

void Form1::ModifyIcon() {
    ErrTrap::passOn("Form1.ModifyIcon", {}, [&] {
        const QString key = trayImageKey();
        os::services().trayIcon().modify(key, ImageSysSmall.icon(key), lggTrayToolTip);
    });
}

void Form1::RestoreHide() {
    ErrTrap::passOn("Form1.RestoreHide", {}, [] {
        if (gMainFormVisible) mMain::MainFormHide();
        else mMain::MainFormShow();
    });
}

void Form1::EnableSound() {
    ErrTrap::passOn("Form1.EnableSound", {}, [] {
        gEnableSound = !gEnableSound;
        savePreference(QStringLiteral("EnableSound"), gEnableSound);
    });
    emit traySwitchesChanged();
}

void Form1::EnablePrivateProtection() {
    ErrTrap::passOn("Form1.EnablePrivateProtection", {}, [&] {
        gEnablePrivateProtection = !gEnablePrivateProtection;
        savePreference(QStringLiteral("EnablePrivateProtection"), gEnablePrivateProtection);
        for (int place = 0; place < PopupControl1.count(); ++place) {
            controls::DesktopPopup& popup = PopupControl1.place(place);
            if (popup.state() == controls::PopupState::Closed || popup.itemCount() <= kLockButton) continue;
            controls::PopupItem& lock = popup.item(kLockButton);
            controls::PopupItem& shown = popup.item(kShownMessage);
            if (gEnablePrivateProtection) {
                lock.setId(kLockedId);
                mainwindow::SetImageButton(lock, QStringLiteral("Lock"));
                shown.setCaption(QStringLiteral("***"));
            } else {
                lock.setId(kUnlockedId);
                mainwindow::SetImageButton(lock, QStringLiteral("Unlock"));
                shown.setCaption(popup.item(kRealMessage).caption());
            }
        }
        ModifyIcon();
    });
    emit traySwitchesChanged();
}

void Form1::trayIcon_Click(os::TrayClick click) {
    const qint16 wanted = click == os::TrayClick::Single ? kSingleClick : kDoubleClick;
    if (gIconActionType != wanted) return;
    if (gIconClickAction == kShowOrHide && !mMain::isLoad(QStringLiteral("Form10"))) ignoringErrors([&] { RestoreHide(); });
    // A login that waited for the user comes with the window the user asked for.
    if (isVisible()) takeWaitingLogin();
    if (gIconClickAction == kNewTask) ignoringErrors([&] { AddNew(); });
    if (gIconClickAction == kPrivateProtection) ignoringErrors([&] { EnablePrivateProtection(); });
}
