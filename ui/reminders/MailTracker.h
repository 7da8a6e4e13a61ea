#pragma once
// Follows the one reminder e-mail that the reminder handling has handed to the mail service.
// The service keeps the send under its key (database, reminder ID) until the result is
// collected; this tracker remembers that key apart from the due reminders' states, so that a
// refill of the lists (which makes every reminder pending again) neither hands the same
// e-mail over twice nor leaves its result uncollected, and a result is only ever taken by the
// reminder of the same database and ID.
//
// A collected outcome is kept until the reminder handling has written it (the reminder's row
// removed after a send, its failure stored after a failed one). When the database refuses that
// write (another program holds its lock), a later pass finds the outcome here and writes it
// again: an e-mail that was sent is never handed over a second time.

#include "mail/MailHandOver.h"

#include <QList>
#include <optional>
#include <utility>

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

    /// Where the reminder's e-mail stands; collects the outcome once the send has ended. An
    /// outcome not yet written is given again (Ended) until written() is called. A send the
    /// service dropped (the database was closed meanwhile) counts as not handed over.
    Result follow(const mail::ReminderKey& key);
    /// Hands the e-mail over; Busy when the service is sending something else (or when there
    /// is no mail service).
    mail::MailHandOver::Acceptance handOver(const mail::ReminderKey& key, const mail::MailRequest& request);
    /// The outcome of the reminder's send is in the database: it is forgotten.
    void written(const mail::ReminderKey& key);
    /// The service has the reminder's e-mail, or its outcome waits to be written.
    bool holds(const mail::ReminderKey& key) const;
    /// A send whose reminder is no longer due (acknowledged, postponed or deleted while it ran,
    /// or of another database) is collected and its result dropped, so the service is free
    /// for the next e-mail. An outcome waiting to be written is forgotten once `gone(key)` says
    /// its reminder has left its database's due list (another database's outcome waits for it).
    /// `stillDue(key)` says whether the reminder is due in the database in use.
    template <class StillDue, class Gone>
    void releaseOrphan(StillDue stillDue, Gone gone) {
        if (inFlight_ && !stillDue(*inFlight_)) drop();
        unwritten_.removeIf([&](const auto& kept) { return gone(kept.first); });
    }
    const std::optional<mail::ReminderKey>& inFlight() const { return inFlight_; }

private:
    void drop();
    const mail::SendOutcome* unwrittenOutcome(const mail::ReminderKey& key) const;
    std::optional<mail::ReminderKey> inFlight_;
    QList<std::pair<mail::ReminderKey, mail::SendOutcome>> unwritten_;
};

}  // namespace reminders
