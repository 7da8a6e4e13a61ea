#pragma once
// A recording fake of the mail hand-over (mail/MailHandOver.h) for the tests of the windows
// that send mail: it keeps the contract's states and records every request, and the test ends
// each send with the outcome it chooses.
//
//   testsupport::FakeMailHandOver mail;             // installed as mail::handOver() while alive
//   ... the window hands a reminder over ...
//   ASSERT_EQ(mail.reminderRequests.size(), 1);
//   mail.start();                                   // Requested -> Sending (the timer's tick)
//   mail.finish(false, "timed out");                // Sending -> Ended, reminderSendEnded emitted

#include "mail/MailHandOver.h"

#include <QList>

namespace testsupport {

class FakeMailHandOver : public mail::MailHandOver {
    Q_OBJECT
public:
    FakeMailHandOver();
    ~FakeMailHandOver() override;

    struct ReminderRequest {
        mail::ReminderKey key;
        mail::MailRequest request;
    };
    QList<ReminderRequest> reminderRequests;  // every accepted reminder hand-over
    QList<mail::MailRequest> testRequests;    // every accepted test hand-over
    int refused = 0;                          // hand-overs answered Busy
    int testsClosed = 0;
    QStringList discardedDatabases;

    State state() const override { return state_; }
    Acceptance handOverReminder(const mail::ReminderKey& key, const mail::MailRequest& request) override;
    Acceptance handOverTest(const mail::MailRequest& request) override;
    std::optional<mail::SendOutcome> collectReminder(const mail::ReminderKey& key) override;
    void discardReminders(const QString& database) override;
    void closeTest() override;
    QString statusLog() const override { return log_; }

    /// The timer's tick: a requested send starts (a test send shows the window).
    void start();
    /// Ends the send under way with one outcome: sent, or failed with `cause` (the text is made
    /// as the service makes it).
    void finish(bool sent, const QString& cause = {});
    /// Adds a status line to the log.
    void addLogLine(const QString& line);

private:
    void setState(State state);
    State state_ = State::Idle;
    bool currentIsTest_ = false;
    mail::ReminderKey currentKey_;
    mail::SendOutcome outcome_;
    QString log_;
    mail::MailHandOver* previous_ = nullptr;
};

}  // namespace testsupport
