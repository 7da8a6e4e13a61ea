#pragma once
// Opening the user's mail program with a prepared message (a mailto: link).

#include <QString>

class QObject;

namespace mMain {

/// The link: "mailto:", the address, then "?Subject=..." and "&Body=..." (the body always ends
/// with one line break), each part fully percent-encoded (RFC 6068): "Hello World" with the
/// body "A" CR LF "B" gives "mailto:x?Subject=Hello%20World&Body=A%0D%0AB%0D%0A".
QString MailLink(const QString& Address, const QString& Subject, const QString& Body);
/// Opens the link with the desktop's mail program; whether one is registered is not checked.
void SendMail(QObject* lhWnd, const QString& Address, const QString& Subject, const QString& Body);

}  // namespace mMain
