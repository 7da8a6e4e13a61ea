/*
 * Turns file paths into attachment records and prepares them for a message. ReadAttachmentList
 * makes records that are not yet embedded; FindEmbeddedFiles then edits the HTML in place and sets
 * the flag on each attachment it finds referenced. The other functions keep no state and serve the
 * writing of the parts: content type, uuencoded lines and names fit for a header.
 */
#include "mail/Attachments.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace mail {
namespace {

char uuCharacter(int value) { return value == 0 ? '`' : char(32 + value); }

/// The start of the text replaced by "cid:name" for an occurrence inside a tag, or -1.
qsizetype replacementStart(const QString& html, qsizetype occurrence) {
    // In <img src="pics/a.png"> the name's nearest "=" is at 8 and the quote at 9, so the result
    // is 10 and "pics/" is replaced too. Without a quote in between, the value starts right after
    // "=".
    const qsizetype equals = html.lastIndexOf(QLatin1Char('='), occurrence - 1);
    if (equals < 0) return -1;
    const qsizetype quote = html.indexOf(QLatin1Char('"'), equals);
    return quote >= 0 && quote < occurrence ? quote + 1 : equals + 1;
}

bool isInsideTag(const QString& html, qsizetype occurrence, qsizetype end) {
    const qsizetype open = html.lastIndexOf(QLatin1Char('<'), occurrence - 1);
    // Position 0 is refused because a search backwards from -1 would start at the end of the text.
    if (open < 0 || occurrence == 0) return false;
    const qsizetype close = html.indexOf(QLatin1Char('>'), open);
    return close >= end;
}

}  // namespace

QList<Attachment> ReadAttachmentList(const QStringList& paths, bool& missing) {
    QList<Attachment> attachments;
    missing = false;
    for (const QString& path : paths) {
        const QFileInfo file(path);
        if (!file.isFile()) {
            missing = true;
            break;
        }
        attachments.append({path, file.fileName(), file.size(), false});
    }
    return attachments;
}

bool FindEmbeddedFiles(QString& html, QList<Attachment>& attachments) {
    bool any = false;
    for (Attachment& attachment : attachments) {
        const QString cid = QStringLiteral("cid:") + attachment.name;
        qsizetype from = 0, occurrence;
        while ((occurrence = html.indexOf(attachment.name, from, Qt::CaseInsensitive)) >= 0) {
            const qsizetype end = occurrence + attachment.name.size();
            const qsizetype start = isInsideTag(html, occurrence, end) ? replacementStart(html, occurrence) : -1;
            if (start < 0) {
                from = end;
                continue;
            }
            html.replace(start, end - start, cid);
            attachment.embedded = any = true;
            // The inserted text contains the name itself, so the search must go on behind it;
            // otherwise it would find the same name again without end.
            from = start + cid.size();
        }
    }
    return any;
}

QString GetContentType(const QString& fileName, const QString& fallback) {
    if (!fileName.contains(QLatin1Char('.'))) return fallback;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    return type.isDefault() ? fallback : type.name();
}

QByteArray UUEncodeLine(const QByteArray& bytes) {
    QByteArray line(1, uuCharacter(int(bytes.size())));
    for (qsizetype at = 0; at < bytes.size(); at += 3) {
        // Bytes missing from the last group count as 0; the length character tells the reader how
        // many are real. "Cat" gives the values 16, 54, 5 and 52, so the line is "#0V%T".
        const auto byte = [&](qsizetype i) { return i < bytes.size() ? quint8(bytes.at(i)) : quint8(0); };
        const quint32 group = (quint32(byte(at)) << 16) | (quint32(byte(at + 1)) << 8) | byte(at + 2);
        for (int shift = 18; shift >= 0; shift -= 6) line += uuCharacter(int((group >> shift) & 0x3F));
    }
    return line;
}

QString SafeFileName(const QString& name) {
    QString safe = name;
    for (QChar& c : safe)
        if (c.unicode() < 32 || c.unicode() == 127) c = QLatin1Char('_');
    return safe;
}

}  // namespace mail
