/*
 * Turns the text of a language source into a LanguageSource value, and converts texts to and from
 * their escaped one-line form. Reading hands the whole decoded file to the parser, which walks it
 * line by line and sends each line to the directive or the entry helper. The ID and name may stand
 * anywhere, so they are checked only after the last line. Format errors leave as SourceError, with
 * the path and line put in front.
 */
#include "tools/LanguageSource.h"

#include <QFile>
#include <QStringList>

namespace langfile {

namespace {

[[noreturn]] void fail(const QString& path, int line, const QString& message) {
    throw SourceError(QStringLiteral("%1:%2: %3").arg(path).arg(line).arg(message).toStdString());
}

qint16 parseLanguageId(const QString& value, const QString& path, int line) {
    bool ok = false;
    const int id = value.toInt(&ok);
    // The accepted range is the positive half of qint16, so the cast below cannot truncate: 40000
    // is refused here instead of wrapping to a negative ID.
    if (!ok || id < 1 || id > 32767) fail(path, line, QStringLiteral("bad language ID: ") + value);
    return static_cast<qint16>(id);
}

void parseDirective(const QString& name, const QString& value, LanguageSource& source, int line) {
    if (name == QLatin1String("@id"))
        source.id = parseLanguageId(value, source.path, line);
    else if (name == QLatin1String("@name"))
        source.name = value;
    else
        fail(source.path, line, QStringLiteral("unknown directive ") + name);
}

SourceEntry parseEntry(const QString& content, const QString& path, int line) {
    SourceEntry entry;
    entry.line = line;
    QString keyPart = content;
    // Only the first tab separates key and text. Without a tab the text stays nullopt, while a tab
    // with nothing after it gives an empty text, which is a different value.
    const qsizetype tab = content.indexOf(QLatin1Char('\t'));
    if (tab >= 0) {
        keyPart = content.left(tab);
        try {
            entry.text = unescapeText(content.mid(tab + 1));
        } catch (const SourceError& e) {
            // unescapeText knows neither path nor line, so its error is thrown again with both.
            fail(path, line, QString::fromStdString(e.what()));
        }
    }
    // The mark is removed before the empty-key check, so a lone "!" is refused too.
    if (keyPart.startsWith(QLatin1Char('!'))) {
        entry.storedAsIs = true;
        keyPart.remove(0, 1);
    }
    if (keyPart.isEmpty()) fail(path, line, QStringLiteral("entry without a key"));
    entry.key = keyPart;
    return entry;
}

}  // namespace

QString unescapeText(const QString& escaped) {
    QString text;
    text.reserve(escaped.size());
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        const QChar ch = escaped.at(i);
        if (ch != QLatin1Char('\\')) {
            text.append(ch);
            continue;
        }
        // Stepping onto the escaped character consumes it, so an escaped backslash followed by n
        // yields a backslash and the letter n, not a line feed.
        if (++i >= escaped.size()) throw SourceError("a backslash ends the text");
        switch (escaped.at(i).unicode()) {
        case 'r': text.append(QChar(13)); break;
        case 'n': text.append(QChar(10)); break;
        case 't': text.append(QChar(9)); break;
        case '\\': text.append(QLatin1Char('\\')); break;
        default: throw SourceError("unknown escape \\" + QString(escaped.at(i)).toStdString());
        }
    }
    return text;
}

QString escapeText(const QString& text) {
    QString escaped;
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case 13: escaped += QLatin1String("\\r"); break;
        case 10: escaped += QLatin1String("\\n"); break;
        case 9: escaped += QLatin1String("\\t"); break;
        case '\\': escaped += QLatin1String("\\\\"); break;
        default: escaped += ch;
        }
    }
    return escaped;
}

LanguageSource parseLanguageSource(const QString& text, const QString& path) {
    LanguageSource source;
    source.path = path;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int index = 0; index < lines.size(); ++index) {
        QString content = lines.at(index);
        if (content.endsWith(QLatin1Char('\r'))) content.chop(1);  // files edited on Windows
        const int line = index + 1;
        if (content.isEmpty() || content.startsWith(QLatin1Char('#'))) continue;
        if (content.startsWith(QLatin1Char('@'))) {
            const qsizetype tab = content.indexOf(QLatin1Char('\t'));
            if (tab < 0) fail(path, line, QStringLiteral("directive without a value"));
            parseDirective(content.left(tab), content.mid(tab + 1), source, line);
            continue;
        }
        source.entries.append(parseEntry(content, path, line));
    }
    // ID 0 can only mean that no @id was read, because parseLanguageId refuses it.
    if (source.id == 0) fail(path, 0, QStringLiteral("no @id line"));
    if (source.name.isEmpty()) fail(path, 0, QStringLiteral("no @name line"));
    return source;
}

LanguageSource readLanguageSource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SourceError((path + QStringLiteral(": ") + file.errorString()).toStdString());
    return parseLanguageSource(QString::fromUtf8(file.readAll()), path);
}

}  // namespace langfile
