#pragma once
// The decisions of the pass over the due reminders, without widgets: what the pass does next
// with one reminder, the text and icon of the popup that asks first or reports a failure, the
// sound to play, and the mail request of an e-mail reminder.

#include "ui/reminders/DueReminder.h"

#include "mail/MailRequest.h"
#include "runtime/vb/Variant.h"

#include <QString>
#include <optional>

namespace reminders {

enum class PassStep {
    Skip,               ///< nothing to do now (handled, waiting for the user, or no known kind)
    PlaySoundAndRemove, ///< a reminder that only plays a sound: play it, then it is done
    ShowPopup,          ///< a message, or an action that asks first or failed before
    RunAction,          ///< open, run or show the object now
    HandOverMail,       ///< hand the e-mail to the mail service
    CollectMail,        ///< the mail service has the e-mail: collect the result
};

/// What the pass does with a reminder in its present state.
PassStep PlanPassStep(const DueEntry& entry);

/// PopupIcon: the kind icon of a popup and of the reminder window.
enum PopupIcon : qint16 { IconKey = 0, IconNote = 1, IconRun = 2, IconExplorer = 3, IconMail = 4 };

/// What the reminder's popup shows besides its title.
struct PopupText {
    QString message;
    qint16 icon = IconNote;
    bool isTask = false;  ///< carries an action: gets the Cancel and Run/Open/Send links
    bool error = false;   ///< the last action failed: the text starts with its failure
};
PopupText PassPopupText(const DueEntry& entry);

/// The sound file of a reminder: the default sound (SoundType 1) or its own (2); nothing for
/// a reminder without a sound.
std::optional<QString> ReminderSound(const DueReminder& reminder);

/// The e-mail of a reminder as the mail service takes it; `storedPassword` is the row's
/// EmailPassword, read by the reminder's ID at the moment of the hand-over.
mail::MailRequest MailRequestOf(const DueReminder& reminder, const vb::Variant& storedPassword);

/// The failure text as the row's ErrorMessage (a Text field of 255 characters) keeps it.
QString StoredErrorText(const QString& errorText);

}  // namespace reminders
