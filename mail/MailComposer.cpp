/*
 * Produces the DATA part of a message piece by piece, so that attachments are never held in memory
 * whole. ComposeHead chooses one character set and encodes headers and body with it;
 * ComposeMessage wraps the result in a ComposedMessage. Its next() gives out the head, then for
 * each attachment the part's opening lines, its encoded blocks and its end, then the closing
 * boundary, and an empty array from there on. Whether file_ is open tells next() if it is inside
 * an attachment. Files that cannot be opened or read raise a VbError out of next().
 */
#include "mail/MailComposer.h"

#include "mail/MailBase64.h"
#include "runtime/vb/VbError.h"

#include <QFile>
#include <cmath>

namespace mail {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Must stay a multiple of 57, the bytes that fill 76 characters: then only a file's last block can
// hold a short line or "=" padding.
constexpr qint64 kBase64Block = 11400;  // 200 lines of 76 characters
// A multiple of 45 for the same reason: only the last line of a file may be short.
constexpr qint64 kUuBlock = 45 * 50;    // 50 uuencode lines

QString quotedParameter(const QString& value) {
    QString escaped = SafeFileName(value);
    // Backslashes are doubled first; in the other order the ones put before quotes would be
    // doubled too.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QStringList textPartHeaders(const MessageContent& c, Charset charset) {
    QStringList lines;
    lines << QStringLiteral("Content-Type: ") + (c.asHtml ? QStringLiteral("text/html;") : QStringLiteral("text/plain;"));
    lines << QStringLiteral("\tcharset=\"") + CharsetName(charset) + QLatin1Char('"');
    lines << QStringLiteral("Content-Transfer-Encoding: ") + (HasCharAbove126(c.body) ? QStringLiteral("8bit") : QStringLiteral("7bit"));
    if (c.asHtml && !c.contentBase.isEmpty()) lines << QStringLiteral("Content-Base: \"") + c.contentBase + QLatin1Char('"');
    return lines;
}

QStringList multipartLines(const MessageContent& c, Charset charset) {
    // A single embedded file makes the whole message multipart/related.
    bool related = false;
    for (const Attachment& a : c.attachments) related = related || a.embedded;
    QStringList lines;
    lines << (related ? QStringLiteral("Content-Type: multipart/related;") : QStringLiteral("Content-Type: multipart/mixed;"));
    // The empty line ends the message's headers. The sentence after it lies before the first
    // boundary, where MIME readers ignore it.
    lines << QStringLiteral("\tboundary=\"") + c.boundary + QLatin1Char('"') << QString();
    lines << QStringLiteral("This is a multi-part message in MIME format.") << QString();
    lines << QStringLiteral("--") + c.boundary;
    // The text part's headers end without an empty line here; ComposeHead adds it before the body.
    return lines + textPartHeaders(c, charset);
}

QStringList headerLines(const MessageContent& c, Charset charset) {
    const QString sender = SenderText(c.fromDisplayName, c.from, charset);
    QStringList lines;
    lines << QStringLiteral("Message-ID: <") + c.messageId + QLatin1Char('>');
    lines << QStringLiteral("From: ") + sender;
    lines << QStringLiteral("To: ") + AddressListText(c.to, c.toNames, charset);
    const QString cc = AddressListText(c.cc, c.ccNames, charset);
    if (!cc.isEmpty()) lines << QStringLiteral("Cc: ") + cc;
    lines << QStringLiteral("Subject: ") + EncodeHeaderText(c.subject, false, charset);
    if (!c.replyTo.isEmpty()) lines << QStringLiteral("Reply-to: <") + c.replyTo + QLatin1Char('>');
    lines << QStringLiteral("Date: ") + c.date;
    // Without MIME the priority and receipt lines are left out as well, not only the content type.
    if (!c.mime) return lines;
    lines << QStringLiteral("MIME-Version: 1.0");
    if (c.priority != 3) {
        lines << QStringLiteral("X-Priority: ") + QString::number(c.priority);
        lines << QStringLiteral("X-MSMail-Priority: ") + c.priorityText;
    }
    if (c.receipt) lines << QStringLiteral("Disposition-Notification-To: ") + sender;
    return lines + (c.attachments.isEmpty() ? textPartHeaders(c, charset) : multipartLines(c, charset));
}

/// Pieces of the DATA part: the head with the body, then each attachment read block by block.
class ComposedMessage : public MessageSource {
public:
    ComposedMessage(const MessageContent& content, QByteArray head)
        : content_(content), head_(std::move(head)) {
        estimate_ = head_.size();
        // Base64 growth, two bytes of line end per 57 bytes, and an allowance of 300 for the other
        // lines. A file of 5700 bytes counts as 7600 + 200 + 300 = 8100. Uuencoded files use the
        // same formula.
        for (const Attachment& a : content_.attachments)
            estimate_ += a.size * 4 / 3 + a.size / 57 * 2 + 300;
    }

    QByteArray next() override {
        // The exchange empties head_, so the next call moves on to the attachments.
        if (!head_.isEmpty()) return std::exchange(head_, {});
        if (file_.isOpen()) return nextBlock();
        // The index advances before the file is opened; the following calls then find file_ open
        // and read blocks until it is closed.
        if (index_ < content_.attachments.size()) return startAttachment(content_.attachments.at(index_++));
        if (!closed_) {
            closed_ = true;
            if (content_.mime && !content_.attachments.isEmpty()) return ("--" + content_.boundary + "--\r\n").toLatin1();
        }
        return {};
    }
    qint64 estimatedSize() const override { return estimate_; }

private:
    QByteArray startAttachment(const Attachment& a) {
        if (status) status((a.embedded ? QStringLiteral("Sending Embedded File, ") : QStringLiteral("Sending Attachment, ")) + a.name + QStringLiteral("..."));
        file_.setFileName(a.path);
        // The head has already been given out by now, so a file that has vanished since the list
        // was made shows up in the middle of the message.
        if (!file_.open(QIODevice::ReadOnly)) throw vb::VbError(vb::err::kFileNotFound, file_.errorString());
        const QString name = SafeFileName(a.name);
        QStringList lines;
        if (content_.mime) {
            lines << QStringLiteral("--") + content_.boundary;
            lines << QStringLiteral("Content-Type: ") + GetContentType(a.name, QStringLiteral("application/octet-stream")) + QLatin1Char(';');
            lines << QStringLiteral("\tname=") + quotedParameter(a.name);
            lines << QStringLiteral("Content-Transfer-Encoding: base64");
            lines << QStringLiteral("Content-Disposition: attachment;");
            lines << QStringLiteral("\tfilename=") + quotedParameter(a.name);
            if (a.embedded) lines << QStringLiteral("Content-ID: <") + name + QLatin1Char('>');
            lines << QString();
        } else {
            lines << QStringLiteral("begin 600 ") + name;
        }
        return (lines.join(kCrLf) + kCrLf).toUtf8();
    }

    QByteArray nextBlock() {
        const QByteArray data = file_.read(content_.mime ? kBase64Block : kUuBlock);
        // An empty read means either the end of the file or an error. The error and its text are
        // fetched before close(), which can reset them. An empty file comes straight here and
        // still gets its proper end.
        if (data.isEmpty()) {
            const bool failed = file_.error() != QFileDevice::NoError;
            const QString why = file_.errorString();
            file_.close();
            if (failed) throw vb::VbError(vb::err::kFileNotFound, why);
            // In uuencode a line of length 0, written as "`", precedes "end".
            return content_.mime ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("`\r\nend\r\n");
        }
        if (content_.mime) return EncodeBase64Bytes(data);
        QByteArray lines;
        for (qsizetype at = 0; at < data.size(); at += 45) {
            QByteArray line = UUEncodeLine(data.mid(at, 45));
            // A line of 14 bytes starts with "." (32 + 14 = 46), which SMTP requires to be doubled
            // at the start of a line. Base64 lines need no such step, as their alphabet has no
            // dot.
            if (line.startsWith('.')) line.prepend('.');
            lines += line + "\r\n";
        }
        return lines;
    }

    MessageContent content_;
    QByteArray head_;
    qint64 estimate_ = 0;
    qsizetype index_ = 0;
    QFile file_;
    bool closed_ = false;
};

}  // namespace

Charset MessageCharset(const MessageContent& c) {
    // Addresses, the reply address and attachment names have no part in the choice.
    return ChooseCharset(QStringList{c.subject, c.body, c.fromDisplayName} + c.toNames + c.ccNames);
}

QByteArray ComposeHead(const MessageContent& c) {
    const Charset charset = MessageCharset(c);
    // The first CR LF ends the last header line and the second is the empty line before the body.
    QString head = headerLines(c, charset).join(kCrLf) + kCrLf + kCrLf + c.body + kCrLf;
    if (!c.attachments.isEmpty()) head += kCrLf;
    return EncodeText(head, charset);
}

QString MultipartBoundary(qint64 serialDay, int secondOfDay) {
    // The time of day as a fraction of the day in units of 1/100000000: noon is 43200 seconds, so
    // 50000000, written as 02FAF080. The result stays below 2^32 and fits the eight digits.
    const qint64 fraction = std::llround(double(secondOfDay) / 86400.0 * 100000000.0);
    return QStringLiteral("----_=_NextPart_000_%1.%2")
        .arg(serialDay & 0xFFFFFFFF, 8, 16, QLatin1Char('0'))
        .arg(fraction, 8, 16, QLatin1Char('0'))
        .toUpper()
        .replace(QStringLiteral("----_=_NEXTPART_000_"), QStringLiteral("----_=_NextPart_000_"));
}

std::shared_ptr<MessageSource> ComposeMessage(const MessageContent& content) {
    return std::make_shared<ComposedMessage>(content, ComposeHead(content));
}

}  // namespace mail
