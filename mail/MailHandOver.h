#pragma once
// The hand-over of e-mails to the mail service: the one way the rest of the program sends mail.
// E-mail reminders (reminder handling) and the test buttons of the task editor and of the
// options window hand a request over; the service sends one e-mail at a time and reports how it
// ended. The mail-sending window shows the service's status log.
//
// Contract (every implementation keeps it; tests use tests/support/mail/FakeMailHandOver.h):
//
// - States: Idle -> Requested (a request was accepted) -> Sending (within about a second) ->
//   Ended (the send's one outcome is known) -> Idle (released). Only Idle accepts a request;
//   in any other state handOverReminder() and handOverTest() answer Busy and change nothing.
//   A busy reminder stays pending and is handed over again on a later pass; a test caller shows
//   lggCannotSendMail.
// - Every send ends with exactly one outcome: `sent` only after the server accepted the
//   message; every other ending (a check before connecting, an unresolvable or refused server,
//   a closed connection, a login refused, a time-out, an unreadable password, an internal
//   error) is one failure whose text is lggMAttemptSendFailed, " ", CR LF, then the first
//   cause's text followed by CR LF. The service never stays in Requested or Sending.
// - A reminder's send is kept under its key (database path, TasksShow ID). When it ends, the
//   service emits reminderSendEnded(key, outcome) and stays Ended until collectReminder(key)
//   takes the outcome (the receiver of the signal calls it, at once or on its next pass).
//   collectReminder() with another key answers nothing and changes nothing.
//   discardReminders(database) drops a reminder send of that database (after the database was
//   closed or switched): a request not yet started is not sent, a send under way ends without a
//   reminderSendEnded, an uncollected outcome is forgotten; the service is then released.
// - A test send shows the mail-sending window (testSendStarting) and stays Ended, with the log
//   shown, until the window's Close calls closeTest().
// - The password is read from the secret store when the send starts (PasswordSource); it never
//   reaches a log, a status line, an error report or a window.
// - Signals are emitted on the user-interface thread. stateChanged() may come from inside the
//   calls above; every other signal comes from the event loop (the timer, the connection), never
//   from inside a call of this interface, so its receiver may call back into the service.

#include "mail/MailRequest.h"

#include <QObject>
#include <QString>
#include <optional>

namespace mail {

/// A reminder's send is known by the database it belongs to and its TasksShow ID.
struct ReminderKey {
    QString database;
    qint32 reminderId = 0;
    bool operator==(const ReminderKey&) const = default;
};

struct SendOutcome {
    bool sent = false;
    /// Empty when sent; else lggMAttemptSendFailed + " " + CR LF + the cause + CR LF.
    QString errorMessage;
};

class MailHandOver : public QObject {
    Q_OBJECT
public:
    enum class State { Idle, Requested, Sending, Ended };
    enum class Acceptance { Accepted, Busy };

    using QObject::QObject;
    ~MailHandOver() override = default;

    virtual State state() const = 0;
    bool isBusy() const { return state() != State::Idle; }

    /// Hands over a reminder's e-mail (Busy: nothing was taken; try again on a later pass).
    virtual Acceptance handOverReminder(const ReminderKey& key, const MailRequest& request) = 0;
    /// Hands over a test e-mail (Busy: the caller shows lggCannotSendMail).
    virtual Acceptance handOverTest(const MailRequest& request) = 0;
    /// The outcome of the reminder's send once it has ended, which releases the service;
    /// nothing while it runs or for another key.
    virtual std::optional<SendOutcome> collectReminder(const ReminderKey& key) = 0;
    /// Drops the reminder send of a database that was closed or switched (see above).
    virtual void discardReminders(const QString& database) = 0;
    /// The mail-sending window was closed after a test: releases the service.
    virtual void closeTest() = 0;
    /// The status log of the current (or last) send: its date-and-time line, one line per status
    /// text, then lggMSendSuccessful or the failure text; lines end with CR LF.
    virtual QString statusLog() const = 0;

signals:
    void stateChanged(mail::MailHandOver::State state);
    /// A test send starts: the mail-sending window shows itself with the log.
    void testSendStarting();
    /// The log was started anew (`text` is its first line, with CR LF).
    void logStarted(const QString& text);
    /// A line was added to the log (with CR LF).
    void logLine(const QString& text);
    void reminderSendEnded(const mail::ReminderKey& key, const mail::SendOutcome& outcome);
    void testSendEnded(const mail::SendOutcome& outcome);
};

/// The service the program hands mail to (installed at start-up, a fake in tests); null when
/// none is installed.
MailHandOver* handOver();
/// Installs a service and returns the previous one (nullptr uninstalls).
MailHandOver* setHandOver(MailHandOver* service);

}  // namespace mail
