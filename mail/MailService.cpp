/*
 * Runs one e-mail job at a time through the states Idle, Requested, Sending and Ended. An accepted
 * job waits for the next timer tick, which opens the log and asks for the password; once that
 * arrives, the client is set up and takes over. The client's signals then add log lines, mark
 * success or failure, and finally reach sendEnded(), which settles the outcome. The job stays
 * until it is collected, closed or discarded, and only release() makes room for another.
 */
#include "mail/MailService.h"

#include "core/ErrTrap.h"
#include "mail/MailErrorTexts.h"
#include "runtime/vb/Clock.h"
#include "runtime/vb/Format.h"
#include "runtime/vb/VbError.h"
#include "texts/InterfaceTexts.h"

#include <QPointer>

namespace mail {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

/// The client's priority for the request's EmailPriorityLevel; nothing for unknown levels.
std::optional<qint32> clientPriority(qint16 level) {
    switch (level) {
    case 0: return 3;
    case 1: return 1;
    case 2: return 5;
    default: return std::nullopt;
    }
}

}  // namespace

MailService::MailService(QObject* parent) : MailHandOver(parent) {
    FillMailErrorTexts();
    connect(&poSendMail_, &clsSendMail::Status, this, &MailService::poSendMail_Status);
    connect(&poSendMail_, &clsSendMail::SendSuccesful, this, &MailService::poSendMail_SendSuccesful);
    connect(&poSendMail_, &clsSendMail::SendFailed, this, &MailService::poSendMail_SendFailed);
    connect(&poSendMail_, &clsSendMail::SendEnded, this, &MailService::sendEnded);
    connect(&timer1_, &QTimer::timeout, this, &MailService::Timer1_Timer);
    // The timer keeps running between sends; a tick in a state other than Requested does nothing.
    timer1_.start(1000);
}

MailService::~MailService() {
    // Another service may have been installed since, and that one must stay registered.
    if (handOver() == this) setHandOver(nullptr);
}

// The single gate for both kinds of job. A Busy answer leaves the current job untouched, and an
// accepted one is only stored here, so the caller gets its answer before the send begins.
MailHandOver::Acceptance MailService::accept(Job job) {
    if (state_ != State::Idle) return Acceptance::Busy;
    job_ = std::move(job);
    setState(State::Requested);
    return Acceptance::Accepted;
}

MailHandOver::Acceptance MailService::handOverReminder(const ReminderKey& key, const MailRequest& request) {
    return accept(Job{false, key, request, false});
}

MailHandOver::Acceptance MailService::handOverTest(const MailRequest& request) {
    return accept(Job{true, {}, request, false});
}

std::optional<SendOutcome> MailService::collectReminder(const ReminderKey& key) {
    // A test job carries an empty key, so it is ruled out before the keys are compared; otherwise
    // an empty key could collect a test's outcome.
    if (state_ != State::Ended || !job_ || job_->test || !(job_->key == key)) return std::nullopt;
    // Copied first, because release() clears outcome_.
    const SendOutcome outcome = outcome_;
    release();
    return outcome;
}

void MailService::discardReminders(const QString& database) {
    if (!job_ || job_->test || job_->key.database != database) return;
    // A send under way cannot simply be released: the client may still be working on it, and its
    // late signals would then fall on the next job. The mark lets passwordRead() or sendEnded()
    // release it instead.
    if (state_ == State::Sending) {
        job_->dropped = true;  // released when the send ends, without a report
        return;
    }
    release();
}

void MailService::closeTest() {
    if (state_ == State::Ended && job_ && job_->test) release();
}

void MailService::Timer1_Timer() {
    if (state_ != State::Requested) return;
    setState(State::Sending);
    // Marks of the previous send must go first. A leftover failed_, for instance, would make
    // poSendMail_SendFailed() return at once, and the new failure would lose its text.
    failed_ = succeeded_ = handedToClient_ = awaitingPassword_ = false;
    runSendStep("Form77.Timer1_Timer", [&] {
        if (job_->test) emit testSendStarting();
        SendMailLog();
    });
}

void MailService::runSendStep(const char* procedure, const std::function<void()>& step) {
    // Filled inside the traps and used after them, since the exception itself goes on to the error
    // report. It stays empty when the step throws something other than the two types caught here.
    QString cause;
    ErrTrap::topLevel(procedure, {}, [&] {
        ErrTrap::passOn("Form77.SendMailLog", {}, [&] {
            try {
                step();
            } catch (const vb::VbError& e) {  // the outcome's text; the report follows
                cause = e.description();
                throw;
            } catch (const std::exception& e) {
                cause = QString::fromUtf8(e.what());
                throw;
            }
        });
    });
    // A set-up that failed before the send started still ends with one outcome.
    if (state_ == State::Sending && !handedToClient_ && !awaitingPassword_) {
        poSendMail_SendFailed(cause + kCrLf);
        sendEnded();
    }
}

void MailService::SendMailLog() {
    log_ = vb::Format(vb::Variant(vb::Now()), u"General Date") + kCrLf;
    // The log is replaced, not extended, so statusLog() covers one send and keeps it after the job
    // is released.
    emit logStarted(log_);
    // Only this send waits for the secret store; the rest of the program goes on meanwhile.
    job_->request.password.resolve([service = QPointer<MailService>(this), send = sends_](
                                       const std::optional<QString>& password) {
        if (service != nullptr) service->passwordRead(send, password);
    });
    // Set only after resolve() has returned: if it throws, the mark stays false and runSendStep()
    // ends the send as failed.
    awaitingPassword_ = true;
}

void MailService::passwordRead(quint64 send, const std::optional<QString>& password) {
    // The send it was read for is over (released, or the service disconnected at shutdown).
    if (send != sends_ || !awaitingPassword_ || state_ != State::Sending || disconnected_) return;
    // Cleared before the set-up, so that an exception in setUpClient() finds both marks false and
    // is turned into the failed outcome by runSendStep().
    awaitingPassword_ = false;
    if (job_->dropped) return release();
    if (!password) {
        poSendMail_SendFailed(gErrPasswordUnavailable + kCrLf);
        sendEnded();
        return;
    }
    runSendStep("Form77.SendMailLog", [&] {
        setUpClient(job_->request, *password);
        // From here the client's signals end the send, and runSendStep() must not add a failure of
        // its own.
        handedToClient_ = true;
        poSendMail_.Send();
    });
}

// One client serves all sends, so the values of the former request, its login included, are
// overwritten here before Send().
void MailService::setUpClient(const MailRequest& request, const QString& password) {
    clsSendMail& client = poSendMail_;
    client.setSMTPHostValidation(0);
    client.setEmailAddressValidation(1);
    client.setDelimiter(QStringLiteral(";"));
    client.setSMTPHost(request.server);
    client.setFrom(request.from);
    client.setFromDisplayName(lggQuillaby);
    client.setRecipient(request.to);
    client.setRecipientDisplayName({});
    client.setAsHTML(request.mailFormat != 0);
    client.setSubject(request.subject);
    client.setMessage(request.message);
    client.setContentBase({});
    client.setEncodeType(0);
    // An unknown level, such as 7, sets no priority here.
    if (const auto priority = clientPriority(request.priority)) client.setPriority(*priority);
    client.setReceipt(false);
    client.setUseAuthentication(request.authentication);
    client.setUsername(request.userName);
    client.setPassword(password);
    client.setMaxRecipients(2);
    client.setPersistentSettings(false);
    client.setSMTPPort(request.port);
}

void MailService::poSendMail_Status(const QString& status) {
    ErrTrap::topLevel("Form77.poSendMail_Status(Status)", ErrTrap::args(status), [&] {
        const QString line = status + kCrLf;
        log_ += line;
        emit logLine(line);
    });
}

void MailService::poSendMail_SendSuccesful() {
    ErrTrap::topLevel("Form77.poSendMail_SendSuccesful", {}, [&] {
        succeeded_ = true;
        poSendMail_Status(lggMSendSuccessful);
    });
}

void MailService::poSendMail_SendFailed(const QString& explanation) {
    ErrTrap::topLevel("Form77.poSendMail_SendFailed(Explanation)", ErrTrap::args(explanation), [&] {
        if (failed_) return;  // one outcome per send
        failed_ = true;
        const QString text = lggMAttemptSendFailed + QLatin1Char(' ') + kCrLf + explanation;
        // The explanation brings its own CR LF and the status line adds another, so a failure
        // leaves an empty line in the log but not in outcome_.
        poSendMail_Status(text);
        outcome_ = SendOutcome{false, text};
    });
}

void MailService::sendEnded() {
    // A second end signal finds the state changed and is ignored, so an outcome is reported once.
    if (state_ != State::Sending || !job_) return;
    if (!failed_ && !succeeded_) poSendMail_SendFailed(gErrTimeout + kCrLf);  // never reported as sent
    // A failure outweighs a success reported for the same send.
    if (!failed_) outcome_ = SendOutcome{true, {}};
    if (job_->dropped) return release();
    // The state changes before the outcome is announced, because collectReminder() and closeTest()
    // answer only in Ended.
    setState(State::Ended);
    if (job_->test) emit testSendEnded(outcome_);
    else emit reminderSendEnded(job_->key, outcome_);
}

void MailService::release() {
    ++sends_;  // a password still being read for the job is not wanted any more
    awaitingPassword_ = false;
    job_.reset();
    outcome_ = {};
    // Comes last: a receiver of stateChanged may hand over a new job at once, and clearing job_
    // afterwards would wipe it.
    setState(State::Idle);
}

void MailService::Disconnect() {
    disconnected_ = true;
    timer1_.stop();
    // Blocked before disconnecting, so that whatever the client signals while closing no longer
    // reaches the log or the outcome.
    poSendMail_.blockSignals(true);
    poSendMail_.Disconnect();
}

void MailService::setState(State state) {
    if (state_ == state) return;
    // Stored before the signal, so receivers that ask state() see the new value.
    state_ = state;
    emit stateChanged(state);
}

}  // namespace mail
