/*
 * Moves the preferences between the global variables, the options window's entries and the stored
 * settings. EntriesFromPreferences fills the entries from the variables, clamping codes that no
 * control can show. On the way back, FirstNumberProblem has to pass before StorePreferences runs,
 * because numberOf and the narrowing casts do not report a bad number. StorePreferences first
 * copies the entries into the variables, then writes the settings from those variables.
 */
#include "ui/options/PreferenceEntries.h"

#include "ui/options/NumberFields.h"

#include "app/mRegSettings.h"
#include "app/mStartUp.h"
#include "core/PreferenceState.h"
#include "core/ProgramState.h"
#include "runtime/vb/Settings.h"

#include <algorithm>

namespace options {

namespace {

// The top of a qint16, the type that the backup period and copy number are cast to when stored.
constexpr qint32 kLargestInteger = 32767;
constexpr qint32 kHighestPort = 65535;

// The ranges of the stored codes: what the controls can show.
constexpr int kLastToolbarTheme = 1;
constexpr int kLastAppTheme = 7;
constexpr int kLastBackupUnit = 1;
constexpr int kLastPriority = 2;
constexpr int kLastMailFormat = 1;
constexpr int kLastClickAction = 2;
constexpr int kLastClickKind = 1;
constexpr int kFirstCorner = 1;
constexpr int kLastCorner = 4;
constexpr int kLastAnimation = 3;
// The index of a list with nothing selected. It is the lower bound for list codes, so a stored -1
// stays -1 and does not become the first item.
constexpr int kNoListItem = -1;

// The nearest bound replaces a code outside the range: 9 with bounds 0 and 7 gives 7, and -3 gives
// 0.
qint16 clamped(qint16 code, int lowest, int highest) {
    return static_cast<qint16>(std::clamp<int>(code, lowest, highest));
}

// FirstNumberProblem and numberOf both read a field through this, so the text that is checked is
// the text that is stored. The port has its own fallback text, the other fields share the zero
// text.
QString numberText(const QString& text, NumberField field) {
    return NormalisedNumberText(text, field == NumberField::Port ? kDefaultPortText : kZeroNumberText);
}

/// A number field's value, once FirstNumberProblem found nothing.
qint32 numberOf(const QString& text, NumberField field) {
    // The bound is the port's, the widest of the three fields, so 40000 passes here even for a
    // backup period, which must stay within 32767 to fit its variable. Text that yields no number
    // becomes 0 without notice.
    return NumberInRange(numberText(text, field), 0, kHighestPort).value_or(0);
}

void write(const char* key, const QString& value) {
    vb::SaveSetting(mRegSettings::kProgramTitle, mRegSettings::kPreferencesSection, QString::fromLatin1(key), value);
}
// A bare string literal passed as the value would land here, because C++ prefers pointer to bool
// over building a QString. Pass text as a QString.
void write(const char* key, bool value) { write(key, mRegSettings::storedBoolean(value)); }
void write(const char* key, qint32 value) { write(key, QString::number(value)); }

void copyIntoVariables(const PreferenceEntries& e) {
    gDeleteReminderWarning = e.deleteReminderWarning;
    gSaveWindowLocation = e.saveWindowLocation;
    gSaveWindowSize = e.saveWindowSize;
    gEnableSound = e.enableSound;
    gDefaultSound = e.defaultSound;
    gEnablePrivateProtection = e.enablePrivateProtection;
    gToolbarTheme = e.toolbarTheme;
    gAppTheme = e.appTheme;
    gShowToolTip = e.showToolTip;
    gShowToolText = e.showToolText;
    gShowStatusbar = e.showStatusbar;
    gWindowAnimation1 = e.windowAnimation1;
    // The variable holds a speed, not a slider position; EntriesFromPreferences converts the other
    // way.
    gAnimationSpeed = AnimationSpeedAt(e.animationPosition);
    gStartUp = e.startUp;
    // The next automatic backup comes one whole new period after a change of the period.
    const qint32 backupPeriod = numberOf(e.backupPeriodText, NumberField::BackupPeriod);
    // This must come before the two variables are assigned below, or the comparison would find no
    // change. Going from 5 minutes to 5 hours changes just the unit, 0 to 1, and still restarts
    // the count.
    if (backupPeriod != gBackupPeriodValue || e.backupPeriodUnit != gBackupPeriodType) gBackupMinuteCount = 0;
    gBackupFolder = e.backupFolder;
    gBackupPeriodValue = static_cast<qint16>(backupPeriod);
    gBackupPeriodType = static_cast<qint16>(e.backupPeriodUnit);
    gBackupCopyNumber = static_cast<qint16>(numberOf(e.copyNumberText, NumberField::CopyNumber));
    gEmailSMTPServer = e.server;
    gEmailSenderEmail = e.sender;
    gEmailRecipientEmail = e.recipient;
    // The port keeps its 32 bits: values up to 65535 would not fit the qint16 used for the
    // neighbouring codes.
    gEmailPort = numberOf(e.portText, NumberField::Port);
    gEmailPriority = static_cast<qint16>(e.priority);
    gEmailSMTPAuthentication = e.authentication;
    gEmailUsername = e.userName;
    gEmailFormat = static_cast<qint16>(e.mailFormat);
    gIconClickAction = static_cast<qint16>(e.iconClickAction);
    gIconActionType = static_cast<qint16>(e.iconActionType);
    gPopupPosition = static_cast<qint16>(e.popupPosition);
    gPopupAnimation = static_cast<qint16>(e.popupAnimation);
    gCheckSingleReminders = e.checkSingleReminders;
    gCheckPeriodicReminders = e.checkPeriodicReminders;
}

/// Every key, in the order of the options window's table; the password through the secret store.
void writeKeys(const PreferenceEntries& e, std::function<void(bool)> passwordDone) {
    // Values are taken from the variables, not from the entries, so the settings hold what the
    // program now uses, after the conversions in copyIntoVariables. The password is the exception
    // and comes from the entries.
    write("DeleteReminderWarning", gDeleteReminderWarning);
    write("SaveWindowLocation", gSaveWindowLocation);
    write("SaveWindowSize", gSaveWindowSize);
    write("ToolbarTheme", qint32(gToolbarTheme));
    write("AppTheme", qint32(gAppTheme));
    write("ShowToolTip", gShowToolTip);
    write("ShowToolText", gShowToolText);
    write("ShowStatusbar", gShowStatusbar);
    write("WindowAnimation1", gWindowAnimation1);
    write("AnimationSpeed", qint32(gAnimationSpeed));
    mStartUp::SetStartUp();
    write("BackupFolder", gBackupFolder);
    write("BackupPeriodValue", qint32(gBackupPeriodValue));
    write("BackupPeriodType", qint32(gBackupPeriodType));
    write("BackupCopyNumber", qint32(gBackupCopyNumber));
    write("EnableSound", gEnableSound);
    write("DefaultSound", gDefaultSound);
    write("EnablePrivateProtection", gEnablePrivateProtection);
    write("EmailSMTPServer", gEmailSMTPServer);
    write("EmailSenderEmail", gEmailSenderEmail);
    write("EmailRecipientEmail", gEmailRecipientEmail);
    write("EmailPort", gEmailPort);
    write("EmailPriority", qint32(gEmailPriority));
    write("EmailSMTPAuthentication", gEmailSMTPAuthentication);
    write("EmailUsername", gEmailUsername);
    // passwordDone is handed over here alone, so its answer concerns the password and says nothing
    // about the other keys.
    mRegSettings::SaveEmailPassword(e.password, std::move(passwordDone));
    write("EmailFormat", qint32(gEmailFormat));
    write("IconClickAction", qint32(gIconClickAction));
    write("IconActionType", qint32(gIconActionType));
    write("CheckSingleReminders", gCheckSingleReminders);
    write("CheckPeriodicReminders", gCheckPeriodicReminders);
    write("PopupPosition", qint32(gPopupPosition));
    write("PopupAnimation", qint32(gPopupAnimation));
}

}  // namespace

PreferenceEntries EntriesFromPreferences() {
    PreferenceEntries e;
    e.deleteReminderWarning = gDeleteReminderWarning;
    e.saveWindowLocation = gSaveWindowLocation;
    e.saveWindowSize = gSaveWindowSize;
    // Clamping changes the entry, not the variable. A stray gAppTheme of 12 is held as 7 here, and
    // the variable stays 12 until StorePreferences runs.
    e.toolbarTheme = clamped(gToolbarTheme, 0, kLastToolbarTheme);
    e.appTheme = clamped(gAppTheme, 0, kLastAppTheme);
    e.showToolTip = gShowToolTip;
    e.showToolText = gShowToolText;
    e.showStatusbar = gShowStatusbar;
    e.windowAnimation1 = gWindowAnimation1;
    e.animationPosition = AnimationSliderPosition(gAnimationSpeed);
    e.startUp = gStartUp;
    e.backupFolder = gBackupFolder;
    // Number fields are not clamped: they take the stored value as it is, and FirstNumberProblem
    // judges them before the next save.
    e.backupPeriodText = QString::number(gBackupPeriodValue);
    e.backupPeriodUnit = clamped(gBackupPeriodType, kNoListItem, kLastBackupUnit);
    e.copyNumberText = QString::number(gBackupCopyNumber);
    e.enableSound = gEnableSound;
    e.defaultSound = gDefaultSound;
    e.enablePrivateProtection = gEnablePrivateProtection;
    e.server = gEmailSMTPServer;
    e.sender = gEmailSenderEmail;
    e.recipient = gEmailRecipientEmail;
    e.portText = QString::number(gEmailPort);
    e.priority = clamped(gEmailPriority, kNoListItem, kLastPriority);
    e.authentication = gEmailSMTPAuthentication;
    e.userName = gEmailUsername;
    e.password = mRegSettings::EmailPassword();
    e.mailFormat = clamped(gEmailFormat, kNoListItem, kLastMailFormat);
    e.iconClickAction = clamped(gIconClickAction, kNoListItem, kLastClickAction);
    e.iconActionType = clamped(gIconActionType, 0, kLastClickKind);
    e.checkSingleReminders = gCheckSingleReminders;
    e.checkPeriodicReminders = gCheckPeriodicReminders;
    // Corners count from 1, so a stored 0 becomes corner 1.
    e.popupPosition = clamped(gPopupPosition, kFirstCorner, kLastCorner);
    e.popupAnimation = clamped(gPopupAnimation, 0, kLastAnimation);
    return e;
}

std::optional<NumberProblem> FirstNumberProblem(const PreferenceEntries& entries) {
    const struct {
        NumberField field;
        // A reference into the caller's entries, which outlive this table; no text is copied.
        const QString& text;
        qint32 lowest;
        qint32 highest;
    } fields[] = {
        {NumberField::BackupPeriod, entries.backupPeriodText, 0, kLargestInteger},
        {NumberField::CopyNumber, entries.copyNumberText, 0, kLargestInteger},
        {NumberField::Port, entries.portText, 1, kHighestPort},
    };
    // The table's order decides which problem is reported. With a backup period of 40000 and a bad
    // port, the result names BackupPeriod with 0 and 32767, and the port comes up once the period
    // is corrected.
    for (const auto& f : fields)
        if (!NumberInRange(numberText(f.text, f.field), f.lowest, f.highest))
            return NumberProblem{f.field, f.lowest, f.highest};
    return std::nullopt;
}

void StorePreferences(const PreferenceEntries& entries, std::function<void(bool)> passwordDone) {
    // The variables must be filled first, as writeKeys reads them.
    copyIntoVariables(entries);
    writeKeys(entries, std::move(passwordDone));
}

}  // namespace options
