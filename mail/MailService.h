#pragma once
// The mail service: the mail-sending window's hand-over and send logic without its widgets.
// It owns the one SMTP client, looks for a request once a second (Timer1), sets the client up
// from the request, starts the send and keeps its outcome for the caller (MailHandOver.h).

#include "mail/MailHandOver.h"
#include "mail/clsSendMail.h"

#include <QTimer>
#include <functional>
#include <optional>

namespace mail {

class MailService : public MailHandOver {
    Q_OBJECT
public:
    /// Fills the mail error texts and starts the one-second timer.
    explicit MailService(QObject* parent = nullptr);
    ~MailService() override;

    State state() const override { return state_; }
    Acceptance handOverReminder(const ReminderKey& key, const MailRequest& request) override;
    Acceptance handOverTest(const MailRequest& request) override;
    std::optional<SendOutcome> collectReminder(const ReminderKey& key) override;
    void discardReminders(const QString& database) override;
    void closeTest() override;
    QString statusLog() const override { return log_; }

    /// The timer's tick: starts a requested send (tests call it instead of waiting).
    void Timer1_Timer();
    /// The shutdown: ends a kept connection or a send under way; nothing is reported after it.
    void Disconnect();

private:
    struct Job {
        bool test = false;
        ReminderKey key;
        MailRequest request;
        bool dropped = false;
    };

    Acceptance accept(Job job);
    /// Runs one step of starting a send under `procedure`'s error trap; a step that failed
    /// before the client took the send over ends it with its one outcome.
    void runSendStep(const char* procedure, const std::function<void()>& step);
    /// Starts the send: the log, then the password, which the secret store hands over later.
    void SendMailLog();
    /// The password of send number `send` is read (nothing: the store could not give it): the
    /// client takes the send over.
    void passwordRead(quint64 send, const std::optional<QString>& password);
    void setUpClient(const MailRequest& request, const QString& password);
    void poSendMail_Status(const QString& status);
    void poSendMail_SendSuccesful();
    void poSendMail_SendFailed(const QString& explanation);
    void sendEnded();
    void release();
    void setState(State state);

    clsSendMail poSendMail_;
    QTimer timer1_;
    State state_ = State::Idle;
    std::optional<Job> job_;
    SendOutcome outcome_;
    bool failed_ = false;
    bool succeeded_ = false;
    bool handedToClient_ = false;  // the client runs the send and will end it
    bool awaitingPassword_ = false;  // the secret store has still to hand the password over
    bool disconnected_ = false;      // the shutdown: nothing starts any more
    quint64 sends_ = 0;              // counts the jobs released: a late password finds its own
    QString log_;
};

}  // namespace mail
