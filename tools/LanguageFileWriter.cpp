/*
 * Builds a language file from source lists: checks them, enciphers the texts, fills three linked
 * tables and puts the result in place of the old file. writeLanguageFile sets the order, and a
 * problem found by checkSources ends the run before anything on disk changes. The tables are
 * written to a file beside the target, which takes the final name only when complete.
 * englishTemplate serves the start of the work, listing the built-in texts in source form.
 */
#include "tools/LanguageFileWriter.h"

#include "runtime/dao/DBEngine.h"
#include "runtime/dao/Database.h"
#include "runtime/dao/TransactionGuard.h"
#include "runtime/dao/Workspace.h"
#include "runtime/vb/VbError.h"
#include "texts/InterfaceTextKeys.h"
#include "texts/clsBlowfish.h"
#include "texts/modHEX.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace langfile {

namespace {

// The same column declarations the data-access layer gives these field types.
const char* const kSchema[] = {
    "CREATE TABLE LanguageList (ID INTEGER16 PRIMARY KEY, English TEXT(255) COLLATE NOCASE)",
    "CREATE TABLE Lgg (ID LONG PRIMARY KEY, LGG TEXT(255))",
    "CREATE TABLE Translation (ID_Lgg LONG NOT NULL REFERENCES Lgg(ID), "
    "ID_Language INTEGER16 NOT NULL REFERENCES LanguageList(ID), Translate LONGTEXT)",
};

[[noreturn]] void failWith(const QString& message) { throw SourceError(message.toStdString()); }

/// Key IDs: the keyed texts in table order from 1, then keys only fixtures use.
QHash<QString, int> keyIds(const QList<LanguageSource>& sources, QStringList& orderedKeys) {
    QHash<QString, int> ids;
    auto add = [&](const QString& key) {
        if (ids.contains(key)) return;
        orderedKeys.append(key);
        // The size is read after the append, so the first key gets ID 1 and orderedKeys[n] has ID
        // n + 1.
        ids.insert(key, int(orderedKeys.size()));
    };
    // The program's own keys come first, so their IDs do not depend on what the sources contain.
    for (const texts::KeyedText& entry : texts::keyedTexts()) add(entry.key);
    for (const LanguageSource& source : sources)
        for (const SourceEntry& entry : source.entries) add(entry.key);
    return ids;
}

// Collects all problems of a source instead of stopping at the first, so that a translator can
// mend them in one go.
QStringList checkComplete(const LanguageSource& source) {
    QStringList problems;
    QSet<QString> seen;
    for (const SourceEntry& entry : source.entries) {
        const QString where = QStringLiteral("%1:%2: ").arg(source.path).arg(entry.line);
        if (!texts::findKeyedText(entry.key))
            problems << where + QStringLiteral("unknown key \"%1\"").arg(entry.key);
        if (seen.contains(entry.key))
            problems << where + QStringLiteral("key %1 appears twice").arg(entry.key);
        if (entry.storedAsIs) problems << where + QStringLiteral("stored-as-is values are for tests");
        // Recorded after the duplicate test; done earlier, each entry would be reported as
        // appearing twice.
        seen.insert(entry.key);
    }
    for (const texts::KeyedText& keyed : texts::keyedTexts())
        if (!seen.contains(keyed.key))
            problems << QStringLiteral("%1: key %2 is missing").arg(source.path, keyed.key);
    return problems;
}

void writeTables(const dao::Database& db, const QList<LanguageSource>& sources, const QString& key) {
    // Translation refers to the other two tables and is therefore created last. For the same
    // reason the key and language rows below go in before the translations that name them.
    for (const char* table : kSchema) db.Execute(QString::fromLatin1(table));

    QStringList orderedKeys;
    const QHash<QString, int> ids = keyIds(sources, orderedKeys);
    const QString insertKey = QStringLiteral("INSERT INTO Lgg (ID, LGG) VALUES (?, ?)");
    for (const QString& name : orderedKeys)
        db.Execute(insertKey, {vb::Variant(qint32(ids.value(name))), vb::Variant(name)});

    const QString insertLanguage = QStringLiteral("INSERT INTO LanguageList (ID, English) VALUES (?, ?)");
    const QString insertText =
        QStringLiteral("INSERT INTO Translation (ID_Lgg, ID_Language, Translate) VALUES (?, ?, ?)");
    for (const LanguageSource& source : sources) {
        db.Execute(insertLanguage, {vb::Variant(qint32(source.id)), vb::Variant(source.name)});
        for (const SourceEntry& entry : source.entries) {
            // An entry without a text is stored as Null, which lngTranslate passes over, leaving
            // the wording already in place. A stored-as-is text goes in without being enciphered.
            const vb::Variant text =
                !entry.text ? vb::Variant::Null()
                            : vb::Variant(entry.storedAsIs ? *entry.text : encipherText(*entry.text, key));
            db.Execute(insertText,
                       {vb::Variant(qint32(ids.value(entry.key))), vb::Variant(qint32(source.id)), text});
        }
    }
}

/// Writes the tables into a new file at `path` in one transaction.
void writeFile(const QString& path, const QList<LanguageSource>& sources, const QString& key) {
    try {
        dao::Workspace workspace = dao::DBEngine::CreateWorkspace(QString(), QString(), QString());
        dao::Database db = workspace.CreateDatabase(path);
        {
            // The inner block ends the guard's life before the database and workspace are closed.
            // If writeTables throws, commit() is not reached.
            dao::TransactionGuard transaction(workspace);
            writeTables(db, sources, key);
            transaction.commit();
        }
        db.Close();
        workspace.Close();
    } catch (const vb::VbError& e) {
        // Callers see a data-access error as a SourceError, like the problems found in the
        // sources.
        failWith(QStringLiteral("cannot write %1: %2").arg(path, e.description()));
    }
}

}  // namespace

QStringList checkSources(const QList<LanguageSource>& sources, Strictness strictness) {
    QStringList problems;
    QSet<qint16> languageIds;
    for (const LanguageSource& source : sources) {
        // Checked at either strictness, because the ID is the primary key of LanguageList and ties
        // the translations to their language.
        if (languageIds.contains(source.id))
            problems << QStringLiteral("%1: language ID %2 is used twice").arg(source.path).arg(source.id);
        languageIds.insert(source.id);
        if (strictness == Strictness::Complete) problems << checkComplete(source);
    }
    return problems;
}

QString encipherText(const QString& text, const QString& key) {
    // Copies the UTF-16 units as bytes, two for each, so that enciphering in place leaves the
    // caller's text alone. "Hi" becomes the four bytes 48 00 69 00 on a little-endian machine.
    QByteArray bytes(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    // The file holds little-endian units, which is how lngTranslate reads them, so a big-endian
    // machine swaps each pair.
    if (QSysInfo::ByteOrder == QSysInfo::BigEndian)
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
    // A new object for each text, because a key set on a used one would be scheduled on top of the
    // tables left by the key before.
    clsBlowfish cipher;
    cipher.EncryptByte(bytes, key);
    // StringToHex takes text, so the cipher bytes pass through the code page and back unchanged.
    // The single blank matches the separator count of 1 with which the reader calls HexToString.
    return modHEX::StringToHex(modHEX::fromAnsiBytes(bytes), QStringLiteral(" "));
}

void writeLanguageFile(const QString& path, const QList<LanguageSource>& sources,
                       const QString& key, Strictness strictness) {
    const QStringList problems = checkSources(sources, strictness);
    if (!problems.isEmpty()) failWith(problems.join(QLatin1Char('\n')));

    // Writing beside the target leaves the existing language file as it was if writeFile throws.
    const QString partial = path + QStringLiteral(".partial");
    // Clears what an interrupted run may have left, since the CREATE TABLE statements need a file
    // without these tables.
    QFile::remove(partial);
    writeFile(partial, sources, key);
    // The layer makes private files; the language file is a resource every user reads.
    QFile::setPermissions(partial, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                       QFileDevice::ReadOther);
    // QFile::rename does not overwrite an existing file, so the old one has to go first.
    QFile::remove(path);
    if (!QFile::rename(partial, path)) failWith(QStringLiteral("cannot write ") + path);
}

QString englishTemplate() {
    QString text = QStringLiteral(
        "# Interface texts of Quillaby: a key, a TAB and the text on each line.\n"
        "# Escapes: \\r (CR), \\n (LF), \\t (TAB), \\\\ (backslash).\n"
        "@id\t1\n@name\tEnglish\n");
    // escapeText keeps each entry on a single line: a line feed in a text is written as the two
    // characters \n.
    for (const texts::KeyedText& entry : texts::keyedTexts())
        text += entry.key + QLatin1Char('\t') + escapeText(entry.english) + QLatin1Char('\n');
    return text;
}

}  // namespace langfile
