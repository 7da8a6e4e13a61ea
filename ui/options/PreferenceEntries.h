#pragma once
// The preferences as the options window's controls hold them, and the three steps between
// them and the preference variables: showing the variables (every stored code made one the
// controls can show), checking the entries, and storing them. Nothing here needs a widget.

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

namespace options {

/// Every preference of the options window's pages, in the controls' terms.
struct PreferenceEntries {
    bool deleteReminderWarning = false;
    bool saveWindowLocation = false;
    bool saveWindowSize = false;
    /// The two theme values have no control: the window writes back what it read.
    qint16 toolbarTheme = 0;
    qint16 appTheme = 0;
    bool showToolTip = false;
    bool showToolText = false;
    bool showStatusbar = false;
    bool windowAnimation1 = false;
    int animationPosition = 0;  ///< the slider, 0 slow .. 10 fast
    bool startUp = false;
    QString backupFolder;
    QString backupPeriodText;   ///< the field as typed
    int backupPeriodUnit = 0;   ///< list index: 0 minutes, 1 hours (-1 none)
    QString copyNumberText;
    bool enableSound = false;
    QString defaultSound;
    bool enablePrivateProtection = false;
    QString server;
    QString sender;
    QString recipient;
    QString portText;
    int priority = 0;           ///< list index: 0 normal, 1 high, 2 low
    bool authentication = false;
    QString userName;
    QString password;
    int mailFormat = 0;         ///< list index: 0 plain text, 1 HTML
    int iconClickAction = 0;    ///< list index: 0 show or hide, 1 new task, 2 private protection
    int iconActionType = 0;     ///< option: 0 single click, 1 double click
    bool checkSingleReminders = false;
    bool checkPeriodicReminders = false;
    int popupPosition = 1;      ///< option 1..4
    int popupAnimation = 0;     ///< option 0..3
};

/// The preference variables as entries. A stored code that no control can show is brought
/// into its control's range (themes 0-1 and 0-7, click kind 0-1, popup corner 1-4, popup
/// animation 0-3, list codes -1 to the list's last item, the fade time onto the slider), so
/// every control loads and the next save writes a value the program understands.
PreferenceEntries EntriesFromPreferences();

/// The number fields of the options window.
enum class NumberField { BackupPeriod, CopyNumber, Port };

struct NumberProblem {
    NumberField field;
    qint32 lowest;
    qint32 highest;
};

/// The first number field (in page order) whose value, normalised as on leaving the field,
/// lies outside its range: the backup period and the number of copies 0-32767, the port
/// 1-65535. Nothing when every field can be stored.
std::optional<NumberProblem> FirstNumberProblem(const PreferenceEntries& entries);

/// Copies the entries into the preference variables and writes every key of section
/// Preferences in its order, with the autostart entry set or removed after AnimationSpeed.
/// The backup minute count starts again when the backup period or its unit changed. The
/// password goes to the secret store (the key keeps only a reference), which answers later:
/// `passwordDone` (when given) learns from the event loop whether it was kept, false when the
/// secret store refused it (it is then kept for this run only, never written in clear). Requires
/// FirstNumberProblem to have found nothing.
void StorePreferences(const PreferenceEntries& entries, std::function<void(bool passwordKept)> passwordDone = {});

}  // namespace options
