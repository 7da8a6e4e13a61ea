#pragma once
// The texts the SMTP client records in its error collection. The mail service fills them once
// (when the mail-sending window loads); a later change of language leaves them as they were.

#include <QString>

extern QString gErrInvalidSmtpHost;
extern QString gErrInvalidPop3Host;
extern QString gErrInvalidPort;
extern QString gErrInvalidRecipient;
extern QString gErrNoRecipient;
extern QString gErrInvalidCc;
extern QString gErrInvalidBcc;
extern QString gErrInvalidSender;
extern QString gErrTimeout;
extern QString gErrAttachmentMissing;
extern QString gErrRecipientCount;
extern QString gErrHtmlNeedsMime;

// Texts of this program's own checks.
/// A subject holding a line break (it would start a header line of its own).
extern QString gErrInvalidSubject;
/// The SMTP password could not be read from the secret store.
extern QString gErrPasswordUnavailable;
/// The start of the text of a failed secure connection; the reason follows.
extern QString gErrSecureConnection;
/// The server closed the connection before the dialogue ended.
extern QString gErrConnectionClosed;

// Texts of the transport's safeguards (interface texts of the language in use).
/// The SMTP server asks for a login but offers no encryption: the credentials stay here.
extern QString gErrNoSecureConnection;
/// The same for the POP3 login before SMTP.
extern QString gErrPop3NoSecureConnection;
/// A reply line or a whole reply went beyond its bound.
extern QString gErrReplyTooLong;
/// A reply arrived before the command it would answer was sent.
extern QString gErrUnexpectedReply;
/// The send as a whole went beyond its time bound.
extern QString gErrSendTookTooLong;
/// A sender that cannot be written in the envelope (MAIL FROM).
extern QString gErrSenderNotInEnvelope;

namespace mail {
/// Gives the mail error texts their values: fixed English texts and the interface texts of the
/// language in use.
void FillMailErrorTexts();
}  // namespace mail
