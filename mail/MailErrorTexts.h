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

namespace mail {
/// Gives the mail error texts their values: fixed English texts and the interface texts of the
/// language in use.
void FillMailErrorTexts();
}  // namespace mail
