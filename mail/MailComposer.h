#pragma once
// The message as the SMTP client sends it after DATA: the header lines in their fixed order,
// the body, and the attachments (MIME parts in Base64, or uuencoded blocks after the text).

#include "mail/Attachments.h"
#include "mail/MessageSource.h"
#include "mail/MessageText.h"

#include <QStringList>
#include <memory>

namespace mail {

struct MessageContent {
    QString messageId;
    QString from;
    QString fromDisplayName;
    QStringList to, toNames, cc, ccNames;
    QString subject;
    QString replyTo;
    QString date;
    bool mime = true;         // false: uuencode, no MIME lines at all
    qint32 priority = 3;
    QString priorityText;     // "High", "Normal", "Low"
    bool receipt = false;
    bool asHtml = false;
    QString contentBase;
    QString body;             // already formatted (line ends, length, dot-stuffing)
    QList<Attachment> attachments;
    QString boundary;         // for attachments in MIME mode
};

/// The character set of the message: Latin-1 when every text fits it, else UTF-8.
Charset MessageCharset(const MessageContent& content);
/// The header lines (each ending with CR LF), the empty line and the body's start as sent.
QByteArray ComposeHead(const MessageContent& content);
/// The boundary of a multipart message sent at that moment (day number and time of day).
QString MultipartBoundary(qint64 serialDay, int secondOfDay);
/// The whole DATA part, read piece by piece (attachments are read from their files as sent).
std::shared_ptr<MessageSource> ComposeMessage(const MessageContent& content);

}  // namespace mail
