#pragma once
// Replies of an SMTP server, assembled line by line from the received bytes: a reply may
// arrive split over several reads, and one read may hold several replies. A server decides how
// long its replies are, so the reader bounds a line and a whole reply and keeps no more.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace mail {

struct SmtpReply {
    QString code;       // the first three characters of its last line ("250", "+OK", ...)
    QStringList lines;  // every line without its line end

    /// The whole reply as received, its lines joined by CR LF (the text a failure carries).
    QString text() const { return lines.join(QStringLiteral("\r\n")); }
    /// True when any line names the keyword (without regard to case) as an extension of an
    /// EHLO reply, e.g. "250-AUTH PLAIN LOGIN" names AUTH and LOGIN, "250 STARTTLS" STARTTLS.
    bool namesExtension(const QString& keyword, const QString& parameter = {}) const;
};

class SmtpReplyReader {
public:
    /// The longest reply line taken, its line end included: twice the 512 octets that RFC 5321
    /// allows, for servers that write long texts.
    static constexpr qsizetype kMaxLineBytes = 1024;
    /// The longest whole reply taken: room for an EHLO reply of a hundred extensions.
    static constexpr qsizetype kMaxReplyBytes = 8192;

    /// Takes received bytes and returns the replies they complete, in order. A multi-line reply
    /// ("250-..." lines) is complete with its last line ("250 ..."), whose code decides. Lines
    /// end with LF (an optional CR before it is dropped). Once a line or a reply grows beyond
    /// its bound the reader fails: it returns the replies completed before and takes nothing
    /// more until clear().
    QList<SmtpReply> feed(const QByteArray& bytes);
    /// Forgets a partly received reply and a failure (for a new connection).
    void clear();
    bool hasPartialReply() const { return !pending_.isEmpty() || !current_.lines.isEmpty(); }
    /// True once a line or a reply went beyond its bound.
    bool overflowed() const { return overflowed_; }

private:
    void takeLine(QByteArray raw, QList<SmtpReply>& replies);

    QByteArray pending_;       // bytes of a line not yet ended
    SmtpReply current_;        // lines of a multi-line reply not yet ended
    qsizetype currentBytes_ = 0;
    bool overflowed_ = false;
};

}  // namespace mail
