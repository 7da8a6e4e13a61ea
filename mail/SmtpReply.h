#pragma once
// Replies of an SMTP server, assembled line by line from the received bytes: a reply may
// arrive split over several reads, and one read may hold several replies.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace mail {

struct SmtpReply {
    QString code;       // the first three characters of its lines ("250", "+OK", ...)
    QStringList lines;  // every line without its line end

    /// The whole reply as received, its lines joined by CR LF (the text a failure carries).
    QString text() const { return lines.join(QStringLiteral("\r\n")); }
    /// True when any line names the keyword (without regard to case) as an extension of an
    /// EHLO reply, e.g. "250-AUTH PLAIN LOGIN" names AUTH and LOGIN, "250 STARTTLS" STARTTLS.
    bool namesExtension(const QString& keyword, const QString& parameter = {}) const;
};

class SmtpReplyReader {
public:
    /// Takes received bytes and returns the replies they complete, in order. A multi-line reply
    /// ("250-..." lines) is complete with its last line ("250 ..."). Lines end with LF (an
    /// optional CR before it is dropped).
    QList<SmtpReply> feed(const QByteArray& bytes);
    /// Forgets a partly received reply (after the connection changed, e.g. TLS started).
    void clear();
    bool hasPartialReply() const { return !pending_.isEmpty() || !current_.lines.isEmpty(); }

private:
    QByteArray pending_;  // bytes of a line not yet ended
    SmtpReply current_;   // lines of a multi-line reply not yet ended
};

}  // namespace mail
