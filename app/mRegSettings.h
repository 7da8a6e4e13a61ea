#pragma once
// The user's preferences and the windows' placements in the per-user settings store.
//
// Every key of section Preferences (except Language and the list layouts) is held in a
// program-wide variable named after it with a leading "g" (core/PreferenceState.h), filled
// once at start-up by IniPreferences and read directly by the rest of the program. Windows restore their
// placement in their load handler (GetWindowConfig) and save it in their unload handler
// (SaveWindowConfig), in twips, in a section chosen by the window's design name.

#include "core/PreferenceState.h"
#include "runtime/vb/AppFacts.h"

#include <QString>
#include <functional>

class QObject;
class QWidget;
namespace os {
class WindowFrame;
}

namespace mRegSettings {

/// The application name of the program's settings (the program's title).
inline const QString& kProgramTitle = vb::kProgramTitle;
inline const QString kPreferencesSection = QStringLiteral("Preferences");
/// The default remind-later menu: command IDs in menu order, 0 for a separator.
inline const QString kDefaultLaterMenuItems = QStringLiteral(
    "10001|10022|10002|10003|10030|10004|0|10005|10006|10007|10008|10009|10038|0|10013|10014|0|"
    "10015|10056|0|10016|0|10069|0|10017|10021|0|10071");
/// What the key EmailPassword holds when a password is kept in the secret store.
inline const QString kEmailPasswordReference = QStringLiteral("secret-store:Preferences/EmailPassword");
/// The password's key in the secret store.
inline const QString kEmailPasswordSecretKey = QStringLiteral("Preferences/EmailPassword");

/// What ApplyPreferences changes on the main window; the main window installs itself in the
/// registry (a registry::Scoped<PreferencesView> member built once its toolbar and status bar
/// exist).
class PreferencesView {
public:
    virtual ~PreferencesView() = default;
    virtual void setCommandBarToolTipsShown(bool shown) = 0;
    virtual void setToolbarCaptionsShown(bool shown) = 0;
    virtual void setStatusBarShown(bool shown) = 0;
    /// Lays the window out again after the toolbar or status bar changed.
    virtual void recalcLayout() = 0;
};

/// Opens the options window; the user interface installs it in the registry.
class OptionsWindowHost {
public:
    virtual ~OptionsWindowHost() = default;
    virtual bool isOptionsWindowLoaded() const = 0;
    /// Creates and shows the options window modeless, owned by the main window.
    virtual void openOptionsWindow(bool laterMenuCall) = 0;
};

/// Reads every preference variable, and gStartUp, once at start-up. A stored value that does
/// not convert to its key's type gives that key's default; the keys concerned are reported
/// once, after all were read.
void IniPreferences();
/// Applies gShowToolTip, gShowToolText and gShowStatusbar to the main window. The arguments
/// only appear in an error's report. Raises error 91 when no main window is registered.
void ApplyPreferences(bool pFromStart, qint16 oldToolbarTheme, qint16 oldAppTheme);
/// Opens the options window (on its remind-later page when pLaterMenuCall), unless it is open.
void Preferences(bool pLaterMenuCall);

/// Takes the key EmailPassword's text as the start reads it. The secret it names is asked for as
/// deferred secret-store work (storage/DeferredSecretWork.h), or by the first EmailPassword()
/// before that; until the secret store answers, gEmailPassword is empty.
void TakeStoredEmailPassword(const QString& stored);
/// The preferences' password (gEmailPassword) as far as it is known now; never waits. When the
/// secret it names has not been read yet, the secret store is asked (once at a time).
const QString& EmailPassword();
/// True while the password the key names has not been read (its read is under way, or the
/// secret store could not give it last time).
bool EmailPasswordUnknown();
/// Calls `known` from the event loop once the read of the password is over (in the next turn
/// when nothing is to be read), unless `context` has gone by then. A read the secret store could
/// not answer is over too: the password stays unknown and is asked for again later.
void WhenEmailPasswordRead(const QObject* context, std::function<void()> known);
/// Keeps `password` in the secret store and a reference to it in the key EmailPassword (an
/// empty password clears both) and sets gEmailPassword at once. The password stored already is
/// not written again. `done` (when given) learns later, from the event loop, whether it was
/// kept: false when the secret store refused it, in which case the key and the secret keep the
/// password stored before and the new one serves for this run only, never written in clear.
void SaveEmailPassword(const QString& password, std::function<void(bool kept)> done = {});

/// The stored form of a preference value.
inline QString storedBoolean(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

/// Writes the version record (section Version) and the program folder (Path/AppPath).
void SaveVersion();

// --- Window placement -----------------------------------------------------------------------
/// Places a window from its stored placement (or centres it); called from its load handler.
void GetWindowConfig(QWidget* frm);
void GetWindowConfig(os::WindowFrame& frm);
/// Saves a window's placement; called from its unload handler.
void SaveWindowConfig(QWidget* frm);
void SaveWindowConfig(os::WindowFrame& frm);
/// Centres a window on the shown window that owns it, else on the primary screen.
void CenterOwner(os::WindowFrame& frm);
/// Widens a window in its normal state to what its contents ask for now (the main window's
/// lists after a change of language), as far as its screen's work area allows; never narrows it.
void WidenToContents(os::WindowFrame& frm);
/// The settings section of a window's placement; empty for a window without one.
QString placementSection(const QString& windowName);

}  // namespace mRegSettings
