#include "ui/reminders/MailTracker.h"

namespace reminders {

MailTracker::Result MailTracker::follow(const mail::ReminderKey& key) {
    mail::MailHandOver* service = mail::handOver();
    if (service == nullptr || inFlight_ != key) return {};
    if (std::optional<mail::SendOutcome> outcome = service->collectReminder(key)) {
        inFlight_.reset();
        return {Progress::Ended, *outcome};
    }
    if (!service->isBusy()) {
        inFlight_.reset();
        return {};
    }
    return {Progress::Running, {}};
}

mail::MailHandOver::Acceptance MailTracker::handOver(const mail::ReminderKey& key, const mail::MailRequest& request) {
    mail::MailHandOver* service = mail::handOver();
    if (service == nullptr) return mail::MailHandOver::Acceptance::Busy;
    const mail::MailHandOver::Acceptance answer = service->handOverReminder(key, request);
    if (answer == mail::MailHandOver::Acceptance::Accepted) inFlight_ = key;
    return answer;
}

void MailTracker::drop() {
    mail::MailHandOver* service = mail::handOver();
    if (service == nullptr) {
        inFlight_.reset();
        return;
    }
    if (service->collectReminder(*inFlight_) || !service->isBusy()) inFlight_.reset();
}

}  // namespace reminders
