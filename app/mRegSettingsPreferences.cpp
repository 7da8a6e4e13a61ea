/*
 * Loads the preferences from the settings store into global variables and passes display choices
 * and the options window request on to registered hosts. Two tables pair each key with a variable
 * and a default, and a single PreferenceReader walks both, collecting the values it could not use.
 * IniPreferences settles the autostart state between the two tables and reports bad values last,
 * so one bad entry does not stop the others from loading. ApplyPreferences works from the globals,
 * so they must be loaded before it runs.
 */
#include "app/mRegSettings.h"

#include "app/mStartUp.h"
#include "core/DataFolder.h"
#include "core/ErrTrap.h"
#include "runtime/os/ProgramFolder.h"
#include "runtime/registry/Registry.h"
#include "runtime/vb/Settings.h"
#include "runtime/vb/Variant.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <variant>

namespace mRegSettings {
namespace {

using Variable = std::variant<bool*, qint16*, qint32*, QString*>;

// One row of a table. `variable` points at a global that the row does not own, and its pointer
// type picks the conversion in assign.
struct Preference {
    const char* key;
    Variable variable;
    // A function rather than a text, so folder-based defaults are worked out at each read and not
    // when the static table is built.
    std::function<QString()> defaultText;
    bool holdsSecretReference = false;  // the key names a secret kept in the secret store
    /// The values a number may take; another value counts as unreadable (the default holds).
    std::optional<std::pair<qint32, qint32>> range = std::nullopt;
};

// The lambda keeps only the pointer, so `text` must outlive the table, as the string literals
// passed here do.
std::function<QString()> fixed(const char* text) {
    return [text] { return QString::fromLatin1(text); };
}

QString defaultBackupFolder() { return core::dataFolder() + QStringLiteral("/Backup"); }

QString defaultSound() { return os::programFolder() + QStringLiteral("/Sounds/sound_01.mp3"); }

// The keys read before the first-run test, in their order.
const std::vector<Preference>& displayPreferences() {
    static const std::vector<Preference> keys = {
        {"DeleteReminderWarning", &gDeleteReminderWarning, fixed("1")},
        {"SaveWindowLocation", &gSaveWindowLocation, fixed("1")},
        {"SaveWindowSize", &gSaveWindowSize, fixed("1")},
        {"ToolbarTheme", &gToolbarTheme, fixed("1")},
        {"AppTheme", &gAppTheme, fixed("0")},
        {"ShowToolTip", &gShowToolTip, fixed("1")},
        {"ShowToolText", &gShowToolText, fixed("1")},
        {"ShowStatusbar", &gShowStatusbar, fixed("1")},
        {"WindowAnimation1", &gWindowAnimation1, fixed("1")},
        {"AnimationSpeed", &gAnimationSpeed, fixed("300")},
    };
    return keys;
}

// The keys read after the first-run test, in their order.
const std::vector<Preference>& otherPreferences() {
    static const std::vector<Preference> keys = {
        {"BackupFolder", &gBackupFolder, defaultBackupFolder},
        {"BackupPeriodValue", &gBackupPeriodValue, fixed("1")},
        {"BackupPeriodType", &gBackupPeriodType, fixed("1")},
        {"BackupCopyNumber", &gBackupCopyNumber, fixed("24")},
        {"EnableSound", &gEnableSound, fixed("1")},
        {"DefaultSound", &gDefaultSound, defaultSound},
        {"EnablePrivateProtection", &gEnablePrivateProtection, fixed("0")},
        {"EmailSMTPServer", &gEmailSMTPServer, fixed("")},
        {"EmailSenderEmail", &gEmailSenderEmail, fixed("")},
        {"EmailRecipientEmail", &gEmailRecipientEmail, fixed("")},
        {"EmailPort", &gEmailPort, fixed("25")},
        {"EmailPriority", &gEmailPriority, fixed("0")},
        {"EmailSMTPAuthentication", &gEmailSMTPAuthentication, fixed("0")},
        {"EmailUsername", &gEmailUsername, fixed("")},
        {"EmailPassword", &gEmailPassword, fixed(""), true},
        {"EmailFormat", &gEmailFormat, fixed("0")},
        {"IconClickAction", &gIconClickAction, fixed("0")},
        {"IconActionType", &gIconActionType, fixed("0")},
        {"CheckSingleReminders", &gCheckSingleReminders, fixed("1")},
        {"CheckPeriodicReminders", &gCheckPeriodicReminders, fixed("1")},
        {"PopupPosition", &gPopupPosition, fixed("1")},
        {"PopupAnimation", &gPopupAnimation, fixed("2")},
        {"HistoryShowMode", &gHistoryShowMode, fixed("1"), false, std::pair{0, 6}},
        {"LaterMenuItems", &gLaterMenuItems, [] { return kDefaultLaterMenuItems; }},
    };
    return keys;
}

/// Converts `text` into the variable's type and stores it; raises 13 or 6 as the language's assignment does.
void assign(const Variable& variable, const QString& text) {
    const vb::Variant value(text);
    std::visit(
        [&](auto* target) {
            using T = std::remove_pointer_t<decltype(target)>;
            // Conversion comes before the store, so a text that raises leaves the target as it
            // was: "40000" overflows a qint16, and the old value stays until readOne assigns the
            // default.
            if constexpr (std::is_same_v<T, bool>) *target = value.toBool();
            else if constexpr (std::is_same_v<T, qint16>) *target = value.toInteger();
            else if constexpr (std::is_same_v<T, qint32>) *target = value.toLong();
            else *target = text;
        },
        variable);
}

// Judges the value already stored in the variable, both bounds included. A bool counts as 0 or 1,
// and a QString passes whatever it holds.
bool inRange(const Variable& variable, std::pair<qint32, qint32> range) {
    return std::visit(
        [&](auto* value) {
            if constexpr (std::is_same_v<std::remove_pointer_t<decltype(value)>, QString>) return true;
            else return qint32(*value) >= range.first && qint32(*value) <= range.second;
        },
        variable);
}

// Keeps its list of unreadable values across calls of read, so both tables end up in one report.
class PreferenceReader {
public:
    void read(const std::vector<Preference>& keys) {
        for (const Preference& preference : keys) readOne(preference);
    }

    /// Reports the unreadable keys once, through the error framework, and carries on.
    void reportUnreadable() const {
        if (unreadable_.isEmpty()) return;
        const QString description =
            QStringLiteral("Settings that could not be read were replaced by their defaults: ") +
            unreadable_.join(QStringLiteral("; "));
        // The lambda only raises, which hands the description to the trap as an error; by then the
        // defaults are already in place.
        ErrTrap::topLevel("mRegSettings.IniPreferences", {},
                          [&]() -> bool { vb::Raise(vb::err::kTypeMismatch, description); });
    }

private:
    void readOne(const Preference& preference) {
        const QString key = QString::fromLatin1(preference.key);
        const QString fallback = preference.defaultText();
        const QString text = vb::GetSetting(kProgramTitle, kPreferencesSection, key, fallback);
        // Returns before assign and the handler below, so the text of such a key goes only to
        // TakeStoredEmailPassword and never into the reported list.
        if (preference.holdsSecretReference) {
            TakeStoredEmailPassword(text);
            return;
        }
        try {
            // The range is checked after the store: for HistoryShowMode (0 to 6) a stored "9" is
            // assigned, fails inRange, raises, and is overwritten by the default "1" in the
            // handler.
            assign(preference.variable, text);
            if (preference.range && !inRange(preference.variable, *preference.range))
                vb::Raise(vb::err::kInvalidProcedureCall);
        } catch (const vb::VbError& error) {
            // The three texts go in with one arg call, so a "%1" inside the stored text is not
            // taken for a place marker.
            unreadable_.append(QStringLiteral("%1 \"%2\" (%3)").arg(key, text, error.description()));
            // This runs outside the try, so a default must itself convert to the variable's type;
            // otherwise the error leaves readOne and ends the whole load.
            assign(preference.variable, fallback);
        }
    }

    QStringList unreadable_;
};

/// The window a host belongs to is not loaded: the language's "object not set" error.
template <class Host>
Host& loadedHost() {
    // Raising here lets callers use the reference without a null test of their own.
    Host* host = registry::find<Host>();
    if (host == nullptr) vb::Raise(91, QStringLiteral("Object variable or With block variable not set"));
    return *host;
}

}  // namespace

void IniPreferences() {
    ErrTrap::passOn("mRegSettings.IniPreferences", {}, [&] {
        PreferenceReader reader;
        reader.read(displayPreferences());
        // An empty Major counts as the first run. SaveVersion writes this key, so once it has run,
        // later starts take the other branch and read the autostart state instead of setting it.
        const QString major = vb::GetSetting(kProgramTitle, QStringLiteral("Version"), QStringLiteral("Major"));
        if (major.isEmpty()) {
            // Must come before the call, because SetStartUp reads gStartUp to choose between
            // writing and removing the entry.
            gStartUp = true;
            mStartUp::SetStartUp();
        } else {
            mStartUp::GetStartUpRegValue();
        }
        reader.read(otherPreferences());
        reader.reportUnreadable();
    });
}

void ApplyPreferences(bool pFromStart, qint16 oldToolbarTheme, qint16 oldAppTheme) {
    ErrTrap::passOn("mRegSettings.ApplyPreferences(pFromStart,oldToolbarTheme,oldAppTheme)",
                    ErrTrap::args(pFromStart, oldToolbarTheme, oldAppTheme), [&] {
        PreferencesView& view = loadedHost<PreferencesView>();
        view.setCommandBarToolTipsShown(gShowToolTip);
        view.setToolbarCaptionsShown(gShowToolText);
        view.setStatusBarShown(gShowStatusbar);
        // Comes last, so the layout is worked out with all three settings applied.
        view.recalcLayout();
    });
}

void Preferences(bool pLaterMenuCall) {
    ErrTrap::passOn("mRegSettings.Preferences(pLaterMenuCall)", ErrTrap::args(pLaterMenuCall), [&] {
        OptionsWindowHost& host = loadedHost<OptionsWindowHost>();
        // With the window already loaded the request ends here, and pLaterMenuCall has no effect.
        if (host.isOptionsWindowLoaded()) return;
        host.openOptionsWindow(pLaterMenuCall);
    });
}

}  // namespace mRegSettings
