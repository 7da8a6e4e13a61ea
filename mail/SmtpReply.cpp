/*
 * Turns received bytes into SMTP replies and searches them for extensions. feed() cuts pending_ at
 * each LF and hands the lines to takeLine(), which gathers them in current_ until one ends the
 * reply. Partial data survives between calls, and an overflow stops all reading until clear().
 */
#include "mail/SmtpReply.h"

#include <QRegularExpression>

namespace mail {
namespace {

/// A line that continues its reply: "ddd-" (RFC 5321 multi-line form).
bool isContinuationLine(const QString& line) {
    return line.size() >= 4 && line.at(3) == QLatin1Char('-') && line.at(0).isDigit() && line.at(1).isDigit() &&
           line.at(2).isDigit();
}

}  // namespace

bool SmtpReply::namesExtension(const QString& keyword, const QString& parameter) const {
    static const QRegularExpression blanks(QStringLiteral("[\\s=]+"));
    for (const QString& line : lines) {
        // Skips the code and its separator; "250-AUTH=LOGIN" yields AUTH and LOGIN.
        const QStringList words = line.mid(4).split(blanks, Qt::SkipEmptyParts);
        if (words.isEmpty() || words.first().compare(keyword, Qt::CaseInsensitive) != 0) continue;
        if (parameter.isEmpty()) return true;
        for (qsizetype i = 1; i < words.size(); ++i)
            if (words.at(i).compare(parameter, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

QList<SmtpReply> SmtpReplyReader::feed(const QByteArray& bytes) {
    QList<SmtpReply> replies;
    if (overflowed_) return replies;
    pending_ += bytes;
    qsizetype lineEnd;
    while (!overflowed_ && (lineEnd = pending_.indexOf('\n')) >= 0) {
        // An LF at index 1023 makes a line of 1024 bytes, which still passes.
        if (lineEnd + 1 > kMaxLineBytes) {
            overflowed_ = true;
            break;
        }
        QByteArray raw = pending_.left(lineEnd);
        pending_.remove(0, lineEnd + 1);
        takeLine(std::move(raw), replies);
    }
    // No LF is left here, so 1024 pending bytes would need at least a 1025th.
    if (pending_.size() >= kMaxLineBytes) overflowed_ = true;  // a line end can no longer come in time
    if (overflowed_) {
        pending_.clear();
        current_ = SmtpReply();
    }
    return replies;
}

void SmtpReplyReader::takeLine(QByteArray raw, QList<SmtpReply>& replies) {
    // Counts across all lines of one reply, with the LF added back and any CR still included.
    currentBytes_ += raw.size() + 1;
    if (currentBytes_ > kMaxReplyBytes) {
        overflowed_ = true;
        return;
    }
    if (raw.endsWith('\r')) raw.chop(1);
    const QString line = QString::fromLatin1(raw);
    current_.lines << line;
    // Any other line ends the reply, even one shorter than four characters.
    if (isContinuationLine(line)) return;
    current_.code = line.left(3);
    // The exchange leaves current_ empty, so the next line starts a new reply.
    replies << std::exchange(current_, SmtpReply());
    currentBytes_ = 0;
}

void SmtpReplyReader::clear() {
    pending_.clear();
    current_ = SmtpReply();
    currentBytes_ = 0;
    overflowed_ = false;
}

}  // namespace mail
