/*
 * Keeps the mail client's error texts in global strings and fills them from the interface texts.
 * Until FillMailErrorTexts has run they are all empty, so it must run before a message is taken
 * from them. The strings hold copies: when the interface texts change, it has to run again for the
 * change to appear here.
 */
#include "mail/MailErrorTexts.h"

#include "texts/InterfaceTexts.h"

// Defined outside the mail namespace, so they are used without a qualifier.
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

// Each call overwrites all the texts, so repeating it does no harm. A string added above needs its
// line here too; without it the text stays empty, and the compiler reports nothing.
void FillMailErrorTexts() {
    gErrInvalidSmtpHost = lggM_INVALID_SMTP_HOST;
    gErrInvalidPop3Host = lggM_INVALID_POP3_HOST;
    gErrInvalidPort = lggM_INVALID_PORT;
    gErrInvalidRecipient = lggM_INVALID_REC_EMAIL;
    gErrNoRecipient = lggM_NO_RECIPIENT;
    gErrInvalidCc = lggM_INVALID_CC;
    gErrInvalidBcc = lggM_INVALID_BCC;
    gErrInvalidSender = lggM_INVALID_SND_EMAIL;
    gErrTimeout = lggM_TIMEOUT;
    gErrAttachmentMissing = lggM_ATTACHMENT_MISSING;
    gErrRecipientCount = lggM_RECIPIENT_COUNT;
    gErrHtmlNeedsMime = lggM_HTML_NEEDS_MIME;
    gErrInvalidSubject = lggM_INVALID_SUBJECT;
    gErrPasswordUnavailable = lggM_PASSWORD_UNAVAILABLE;
    gErrSecureConnection = lggM_SECURE_CONNECTION;
    gErrConnectionClosed = lggM_CONNECTION_CLOSED;
    gErrNoSecureConnection = lggMNoSecureConnection;
    gErrPop3NoSecureConnection = lggMPop3NoSecureConnection;
    gErrReplyTooLong = lggMReplyTooLong;
    gErrUnexpectedReply = lggMUnexpectedReply;
    gErrSendTookTooLong = lggMSendTookTooLong;
    gErrSenderNotInEnvelope = lggMSenderNotInEnvelope;
}

}  // namespace mail
