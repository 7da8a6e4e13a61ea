#pragma once
// The user's preferences as program-wide variables: every key of the settings section
// Preferences (except Language and the list layouts) under its name with a leading "g".
// mRegSettings::IniPreferences fills them once at start-up and the options window writes them;
// every layer reads them directly.

#include <QString>

// --- Preference variables (section Preferences) ---------------------------------------------
extern bool gDeleteReminderWarning;
extern bool gSaveWindowLocation;
extern bool gSaveWindowSize;
extern qint16 gToolbarTheme;
extern qint16 gAppTheme;
extern bool gShowToolTip;
extern bool gShowToolText;
extern bool gShowStatusbar;
extern bool gWindowAnimation1;
extern qint16 gAnimationSpeed;
extern QString gBackupFolder;
extern qint16 gBackupPeriodValue;
extern qint16 gBackupPeriodType;
extern qint16 gBackupCopyNumber;
extern bool gEnableSound;
extern QString gDefaultSound;
extern bool gEnablePrivateProtection;
extern QString gEmailSMTPServer;
extern QString gEmailSenderEmail;
extern QString gEmailRecipientEmail;
extern qint32 gEmailPort;
extern qint16 gEmailPriority;
extern bool gEmailSMTPAuthentication;
extern QString gEmailUsername;
/// The SMTP password of the mail defaults. It lives in the secret store; the settings key
/// EmailPassword holds only a reference to it (see SaveEmailPassword).
extern QString gEmailPassword;
extern qint16 gEmailFormat;
extern qint16 gIconClickAction;
extern qint16 gIconActionType;
extern bool gCheckSingleReminders;
extern bool gCheckPeriodicReminders;
extern qint16 gPopupPosition;
extern qint16 gPopupAnimation;
extern qint16 gHistoryShowMode;
extern QString gLaterMenuItems;
/// The program starts at log-in; stored as the autostart entry (mStartUp), not as a key.
extern bool gStartUp;

// --- Reminder-window cascade (twips; top 0 = the next reminder window starts a new cascade) --
extern qint32 gReminderWindowTop;
extern qint32 gReminderWindowLeft;
