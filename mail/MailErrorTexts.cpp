#include "mail/MailErrorTexts.h"

#include "texts/InterfaceTexts.h"

QString gErrInvalidSmtpHost;
QString gErrInvalidPop3Host;
QString gErrInvalidPort;
QString gErrInvalidRecipient;
QString gErrNoRecipient;
QString gErrInvalidCc;
QString gErrInvalidBcc;
QString gErrInvalidSender;
QString gErrTimeout;
QString gErrAttachmentMissing;
QString gErrRecipientCount;
QString gErrHtmlNeedsMime;
QString gErrInvalidSubject;
QString gErrPasswordUnavailable;
QString gErrSecureConnection;
QString gErrConnectionClosed;
QString gErrNoSecureConnection;
QString gErrPop3NoSecureConnection;
QString gErrReplyTooLong;
QString gErrUnexpectedReply;
QString gErrSendTookTooLong;
QString gErrSenderNotInEnvelope;

namespace mail {

void FillMailErrorTexts() {
    gErrInvalidSmtpHost = QStringLiteral("Invalid or Missing SMTP Host Name");
    gErrInvalidPop3Host = QStringLiteral("Invalid or Missing POP3 Host Name");
    gErrInvalidPort = QStringLiteral("Invalid Remote Port");
    gErrInvalidRecipient = lggM_INVALID_REC_EMAIL;
    gErrNoRecipient = QStringLiteral("No Recipient E-mail Address Specified");
    gErrInvalidCc = QStringLiteral("Invalid Cc: Recipient E-mail Address");
    gErrInvalidBcc = QStringLiteral("Invalid Bcc: Recipient E-mail Address");
    gErrInvalidSender = lggM_INVALID_SND_EMAIL;
    gErrTimeout = lggM_TIMEOUT;
    gErrAttachmentMissing = QStringLiteral("The file you tried to attach does not exist");
    gErrRecipientCount = lggM_RECIPIENT_COUNT;
    gErrHtmlNeedsMime = QStringLiteral("Sending HTML requires MIME encoding");
    gErrInvalidSubject = QStringLiteral("Invalid Subject: line breaks are not allowed");
    gErrPasswordUnavailable = QStringLiteral("The SMTP password could not be read from the secret store");
    gErrSecureConnection = QStringLiteral("Secure connection to the SMTP Host failed:");
    gErrConnectionClosed = QStringLiteral("The SMTP Host closed the connection");
    gErrNoSecureConnection = lggMNoSecureConnection;
    gErrPop3NoSecureConnection = lggMPop3NoSecureConnection;
    gErrReplyTooLong = lggMReplyTooLong;
    gErrUnexpectedReply = lggMUnexpectedReply;
    gErrSendTookTooLong = lggMSendTookTooLong;
    gErrSenderNotInEnvelope = lggMSenderNotInEnvelope;
}

}  // namespace mail
