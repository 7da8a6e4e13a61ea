#pragma once
// Follows the one reminder e-mail that the reminder handling has handed to the mail service.
// The service keeps the send under its key (database, reminder ID) until the result is
// collected; this tracker remembers that key apart from the due reminders' states, so that a
// refill of the lists (which makes every reminder pending again) neither hands the same
// e-mail over twice nor leaves its result uncollected, and a result is only ever taken by the
// reminder of the same database and ID.

#include "mail/MailHandOver.h"

#include <optional>

namespace reminders {

class MailTracker {
public:
    enum class Progress {
        NotHandedOver,  ///< this reminder's e-mail is not with the service (any more)
        Running,        ///< handed over, the send has not ended
        Ended,          ///< the send ended; `outcome` holds how, and the service is free again
    };
    struct Result {
        Progress progress = Progress::NotHandedOver;
        mail::SendOutcome outcome;
    };

    /// Where the reminder's e-mail stands; collects the outcome once the send has ended. A send
    /// the service dropped (the database was closed meanwhile) counts as not handed over.
    Result follow(const mail::ReminderKey& key);
    /// Hands the e-mail over; Busy when the service is sending something else (or when there
    /// is no mail service).
    mail::MailHandOver::Acceptance handOver(const mail::ReminderKey& key, const mail::MailRequest& request);
    /// A send whose reminder is no longer due (acknowledged, postponed or deleted while it ran,
    /// or of another database) is collected and its result dropped, so the service is free
    /// for the next e-mail. `stillDue(key)` says whether the reminder is still due.
    template <class StillDue>
    void releaseOrphan(StillDue stillDue) {
        if (inFlight_ && !stillDue(*inFlight_)) drop();
    }
    const std::optional<mail::ReminderKey>& inFlight() const { return inFlight_; }

private:
    void drop();
    std::optional<mail::ReminderKey> inFlight_;
};

}  // namespace reminders
