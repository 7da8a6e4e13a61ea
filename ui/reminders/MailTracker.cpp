/*
 * Keeps a reminder's send in one of two places: inFlight_ while the service has it, then
 * unwritten_ once its outcome is collected. handOver() fills the first, follow() moves the key to
 * the second, and written() clears that one.
 */
#include "ui/reminders/MailTracker.h"

namespace reminders {

MailTracker::Result MailTracker::follow(const mail::ReminderKey& key) {
    // Looked up first because inFlight_ was reset when this outcome was collected: the checks
    // below would answer NotHandedOver and the e-mail could go out twice.
    if (const mail::SendOutcome* kept = unwrittenOutcome(key)) return {Progress::Ended, *kept};
    mail::MailHandOver* service = mail::handOver();
    if (service == nullptr || inFlight_ != key) return {};
    if (std::optional<mail::SendOutcome> outcome = service->collectReminder(key)) {
        inFlight_.reset();
        unwritten_.append({key, *outcome});
        return {Progress::Ended, *outcome};
    }
    // No outcome and no send running: the service no longer has this e-mail, so the key is
    // forgotten.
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

void MailTracker::written(const mail::ReminderKey& key) {
    unwritten_.removeIf([&key](const auto& kept) { return kept.first == key; });
}

bool MailTracker::holds(const mail::ReminderKey& key) const {
    return inFlight_ == key || unwrittenOutcome(key) != nullptr;
}

const mail::SendOutcome* MailTracker::unwrittenOutcome(const mail::ReminderKey& key) const {
    for (const auto& [keptKey, outcome] : unwritten_)
        if (keptKey == key) return &outcome;
    return nullptr;
}

// Needs inFlight_ set, as releaseOrphan() checks. While the send still runs the key stays, and a
// later releaseOrphan() tries again.
void MailTracker::drop() {
    mail::MailHandOver* service = mail::handOver();
    if (service == nullptr) {
        inFlight_.reset();
        return;
    }
    if (service->collectReminder(*inFlight_) || !service->isBusy()) inFlight_.reset();
}

}  // namespace reminders
