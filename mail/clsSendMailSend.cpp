// clsSendMail: the send, its checks before connecting, the message it composes, the kept
// connection, the MX query and ping.
#include "mail/clsSendMail.h"

#include "mail/MailAddress.h"
#include "mail/MailComposer.h"
#include "mail/MailErrorTexts.h"
#include "mail/MessageText.h"
#include "runtime/vb/Clock.h"
#include "texts/InterfaceTexts.h"

#include <QDateTime>

// Adds what can only be judged for the message as a whole to the errors the setters left. It does
// not stop at the first problem, so one SendFailed names them all.
void clsSendMail::collectSendErrors() {
    if (from_.isEmpty()) addError(gErrInvalidSender);
    if (asHtml_ && encodeType_ == 1) addError(gErrHtmlNeedsMime);
    if (to_.isEmpty() && cc_.isEmpty() && bcc_.isEmpty()) addError(gErrNoRecipient);
    // The limit itself is allowed: with 100, the 101st entry across To, Cc and Bcc is refused.
    if (to_.size() + cc_.size() + bcc_.size() > maxRecipients_) addError(gErrRecipientCount);
    // setSubject does not check its text, and a line break in it would start a header line of its
    // own.
    if (mail::HasLineBreak(subject_)) addError(gErrInvalidSubject);
    // The host may come from the settings store or the exchanger lookup, neither of which passes
    // through setHost.
    if (mail::HasLineBreak(smtpHost_)) addError(gErrInvalidSmtpHost);
}

mail::SmtpSettings clsSendMail::sessionSettings() const {
    mail::SmtpSettings settings;
    settings.host = smtpHost_;
    settings.port = quint16(smtpPort_);
    const qsizetype at = from_.indexOf(QLatin1Char('@'));
    // The domain after the first "@" of the sender is used for the greeting; without an "@" the
    // whole sender text is.
    settings.heloDomain = at >= 0 ? from_.mid(at + 1) : from_;
    settings.useAuthentication = useAuthentication_;
    settings.userName = userName_;
    settings.password = password_;
    settings.connectTimeoutS = connectTimeout_;
    settings.messageTimeoutS = messageTimeout_;
    settings.connectRetry = connectRetry_;
    settings.usePop3 = usePopAuthentication_;
    settings.pop3Host = pop3Host_;
    // The POP3 login uses the same name and password as the SMTP login.
    settings.pop3UserName = userName_;
    settings.pop3Password = password_;
    return settings;
}

mail::SmtpJob clsSendMail::composeJob() {
    mail::MessageContent content;
    const QDateTime nowUtc = QDateTime::currentDateTimeUtc();
    // One local moment serves both the date header and the boundary; the message ID takes UTC.
    const vb::VbDate now = vb::Now();
    content.messageId = mail::MakeMessageID(nowUtc, GetIPHost().isEmpty() ? QStringLiteral("localhost") : GetIPHost());
    content.date = mail::FormatMailDate(mail::LocalMoment(vb::Year(now), vb::Month(now), vb::Day(now), vb::Hour(now),
                                                          vb::Minute(now), vb::Second(now)));
    content.from = from_;
    content.fromDisplayName = fromDisplayName_;
    content.to = to_;
    content.toNames = toNames_;
    content.cc = cc_;
    content.ccNames = ccNames_;
    content.subject = subject_;
    content.replyTo = replyTo_;
    content.mime = encodeType_ == 0;
    content.priority = priority_;
    content.priorityText = priorityText_;
    content.receipt = receipt_;
    content.asHtml = asHtml_;
    content.contentBase = contentBase_;
    content.attachments = attachments_;
    // Works on the copy in content, so attachments_ stays as setAttachment built it for the next
    // send.
    if (asHtml_ && !attachments_.isEmpty()) mail::FindEmbeddedFiles(message_, content.attachments);
    content.body = message_;
    content.boundary = mail::MultipartBoundary(now.serialDay(), now.secondOfDay());

    mail::SmtpJob job;
    job.from = from_;
    // Bcc recipients appear only in the envelope; content is never given them, so the message does
    // not reveal them to the others.
    job.recipients = to_ + cc_ + bcc_;
    job.message = mail::ComposeMessage(content);
    // The callback holds a bare pointer to this object, so the message must not report after the
    // object is gone.
    job.message->status = [this](const QString& text) { emit Status(text); };
    return job;
}

void clsSendMail::Send() {
    // Has to be reset before the checks, because raiseFailure stays silent while an outcome is
    // marked as raised.
    outcomeRaised_ = false;
    sending_ = true;
    collectSendErrors();
    // Missing display names are empty, extra ones dropped.
    toNames_.resize(to_.size());
    ccNames_.resize(cc_.size());
    if (!errors_.isEmpty()) {
        // A refused send never reaches the session. SendFailed and SendEnded are emitted inside
        // this call, in the same order as after a connection.
        raiseFailure();
        sending_ = false;
        emit SendEnded();
        return;
    }
    startSession(composeJob());
}

void clsSendMail::startSession(const mail::SmtpJob& job) {
    session_.run(sessionSettings(), job);
}

void clsSendMail::Connect() {
    outcomeRaised_ = false;
    // Makes the session's handlers report through ConnectFinished instead of the send signals.
    connecting_ = true;
    session_.setPersistent(true);
    // An empty job has no message, which tells the session only to connect.
    startSession(mail::SmtpJob{});
}

void clsSendMail::Disconnect() {
    session_.setPersistent(false);
    session_.close();
}

void clsSendMail::MXQuery(const QString& IPDomain) {
    // Trimmed first, so a domain of blanks counts as empty and means the computer's own.
    const QString domain = IPDomain.trimmed();
    emit Status(domain.isEmpty() ? lggMPerformingMXQuery : lggMPerformingMXQueryDomain + QLatin1Char(' ') + domain);
    mxLookup_.start(domain);
}

// The arguments are written only when a reply came; otherwise they keep their values.
bool clsSendMail::Ping(QString& Address, QString& RoundTripTime, QString& DataSize, bool& DataMatch) {
    const mail::PingReply reply = mail::PingHost(Address);
    if (reply.status != mail::PingReply::Status::Replied) return false;
    RoundTripTime = QString::number(reply.roundTripMs);
    DataSize = QString::number(reply.dataSize) + QStringLiteral(" bytes");
    DataMatch = reply.dataMatches;
    // Compared before Address is overwritten. A numeric address must be answered by itself, or the
    // result is false with the texts filled in; for a host name any replying address will do.
    const bool sameAddress = reply.address == Address || !mail::IsIPAddress(Address);
    Address = reply.address;
    return sameAddress;
}
