/*
 * Turns a due reminder's fields and state into values the pass can act on, without changing the
 * entry. PlanPassStep() picks the step, and the other functions supply what a step needs: popup
 * text, sound, mail request or the error text to store. A non-empty lastError steers both the step
 * and the popup text.
 */
#include "ui/reminders/PassPlan.h"

#include "core/PreferenceState.h"
#include "core/mCommonPaths.h"

namespace reminders {

namespace {

constexpr int kErrorMessageSize = 255;
constexpr qint32 kDefaultSmtpPort = 25;
const QString kLineBreak = QStringLiteral("\r\n");

/// The object a popup names: the file or program, or for a folder shown in the file manager
/// the folder (its path up to the last separator).
QString objectText(const DueReminder& r) {
    if (r.actionIsRun || r.objectIsFile) return r.objectPath;
    return mCommon::SplitingParentFolder(r.objectPath);
}

// Subject "A" and message "B" give "A", a line break, "B"; without a subject there is no leading
// blank line.
QString mailText(const DueReminder& r) {
    return r.subject.isEmpty() ? r.message : r.subject + kLineBreak + r.message;
}

}  // namespace

PassStep PlanPassStep(const DueEntry& entry) {
    const DueReminder& r = entry.reminder;
    if (entry.state == ReminderState::Handled) return PassStep::Skip;
    // A failed action goes to a popup even if it was set to run unasked; otherwise each pass would
    // try it again.
    const bool failed = !entry.lastError.isEmpty();
    switch (r.action) {
    case SoundOnly: return PassStep::PlaySoundAndRemove;
    case Message: return PassStep::ShowPopup;
    case OpenOrRun: return r.askBeforeAction || failed ? PassStep::ShowPopup : PassStep::RunAction;
    case Email:
        // Tested before the failure and ask-first checks, so that a send already with the service
        // is collected, not asked about or handed over again.
        if (entry.state == ReminderState::EmailHandedOver) return PassStep::CollectMail;
        return r.emailAskBeforeAction || failed ? PassStep::ShowPopup : PassStep::HandOverMail;
    default: return PassStep::Skip;
    }
}

PopupText PassPopupText(const DueEntry& entry) {
    const DueReminder& r = entry.reminder;
    PopupText popup;
    // A plain message returns early: it keeps the default note icon, gets no action links and
    // shows no error.
    if (r.action == Message) {
        popup.message = r.note;
        return popup;
    }
    popup.isTask = true;
    popup.error = !entry.lastError.isEmpty();
    if (popup.error) popup.message = entry.lastError + kLineBreak;
    if (r.action == Email) {
        popup.message += mailText(r);
        popup.icon = IconMail;
    } else {
        popup.message += objectText(r);
        popup.icon = r.actionIsRun ? IconRun : IconExplorer;
    }
    return popup;
}

std::optional<QString> ReminderSound(const DueReminder& reminder) {
    if (reminder.soundType == 1) return gDefaultSound;
    if (reminder.soundType == 2) return reminder.soundPath;
    return std::nullopt;
}

mail::MailRequest MailRequestOf(const DueReminder& r, const vb::Variant& storedPassword) {
    mail::MailRequest request;
    request.server = r.smtpServer;
    request.from = r.sender;
    request.to = r.recipient;
    request.port = r.port != 0 ? r.port : kDefaultSmtpPort;
    request.priority = r.priority;
    request.authentication = r.authentication;
    request.userName = r.userName;
    const QString* stored = storedPassword.stringIf();
    // Without a stored string the request keeps its default password source.
    if (stored != nullptr) request.password = mail::PasswordSource::fromStoredValue(*stored);
    request.mailFormat = r.format;
    request.subject = r.subject;
    request.message = r.message;
    return request;
}

// A text of 300 characters keeps its first 255; a shorter one is unchanged.
QString StoredErrorText(const QString& errorText) { return errorText.left(kErrorMessageSize); }

}  // namespace reminders
