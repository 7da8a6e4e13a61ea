#pragma once
// Files sent with a message: the list the client keeps, the marking of files that the HTML text
// refers to (sent inline as "cid:" parts), their content types, and the uuencode line form.

#include <QByteArray>
#include <QList>
#include <QString>

namespace mail {

struct Attachment {
    QString path;
    QString name;  // the file name without its folder
    qint64 size = 0;
    bool embedded = false;
};

/// The attachments of a list of paths; stops at the first path that names no file (the
/// entries after it are left out) and says so through `missing`.
QList<Attachment> ReadAttachmentList(const QStringList& paths, bool& missing);

/// Replaces, in the HTML text, each reference inside a tag's attribute to an attachment's name
/// (a path in front of it included) by "cid:" and the name, and marks that attachment embedded.
/// A name that stands outside a tag, or in a tag without "=" before it, stays as it is. True
/// when any attachment was marked.
bool FindEmbeddedFiles(QString& html, QList<Attachment>& attachments);

/// The MIME type registered for the file name's extension, else `fallback`.
QString GetContentType(const QString& fileName, const QString& fallback);

/// One uuencode line of at most 45 bytes (standard form: a length character, four characters
/// per group of three bytes, "`" for the value 0), without its line end.
QByteArray UUEncodeLine(const QByteArray& bytes);

/// A text safe inside a quoted header parameter and on a "begin" line: line breaks and other
/// control characters become "_".
QString SafeFileName(const QString& name);

}  // namespace mail
