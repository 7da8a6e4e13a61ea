#include "tools/LanguageFileWriter.h"

#include "texts/clsBlowfish.h"
#include "texts/modHEX.h"
#include "texts/InterfaceTextKeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <sqlite3.h>

#include <memory>

namespace langfile {

namespace {

// The same column declarations the data-access layer gives these field types.
const char* const kSchema =
    "CREATE TABLE LanguageList (ID INTEGER16 PRIMARY KEY, "
    "English TEXT(255) COLLATE NOCASE);"
    "CREATE TABLE Lgg (ID LONG PRIMARY KEY, LGG TEXT(255));"
    "CREATE TABLE Translation (ID_Lgg LONG NOT NULL REFERENCES Lgg(ID), "
    "ID_Language INTEGER16 NOT NULL REFERENCES LanguageList(ID), Translate LONGTEXT);";

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using DatabaseHandle = std::unique_ptr<sqlite3, DatabaseCloser>;
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

[[noreturn]] void failWith(const QString& message) { throw SourceError(message.toStdString()); }

void check(sqlite3* db, int rc, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        failWith(QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromUtf8(sqlite3_errmsg(db))));
}

StatementHandle prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    check(db, sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), sql);
    return StatementHandle(statement);
}

void bindText(sqlite3_stmt* statement, int index, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void run(sqlite3* db, sqlite3_stmt* statement) {
    check(db, sqlite3_step(statement), "insert");
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

/// Key IDs: the keyed texts in table order from 1, then keys only fixtures use.
QHash<QString, int> keyIds(const QList<LanguageSource>& sources, QStringList& orderedKeys) {
    QHash<QString, int> ids;
    auto add = [&](const QString& key) {
        if (ids.contains(key)) return;
        orderedKeys.append(key);
        ids.insert(key, int(orderedKeys.size()));
    };
    for (const texts::KeyedText& entry : texts::keyedTexts()) add(entry.key);
    for (const LanguageSource& source : sources)
        for (const SourceEntry& entry : source.entries) add(entry.key);
    return ids;
}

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
        seen.insert(entry.key);
    }
    for (const texts::KeyedText& keyed : texts::keyedTexts())
        if (!seen.contains(keyed.key))
            problems << QStringLiteral("%1: key %2 is missing").arg(source.path, keyed.key);
    return problems;
}

void writeTables(sqlite3* db, const QList<LanguageSource>& sources, const QString& key) {
    check(db, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), "begin");
    check(db, sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr), "schema");

    QStringList orderedKeys;
    const QHash<QString, int> ids = keyIds(sources, orderedKeys);
    StatementHandle insertKey = prepare(db, "INSERT INTO Lgg (ID, LGG) VALUES (?, ?)");
    for (const QString& name : orderedKeys) {
        sqlite3_bind_int(insertKey.get(), 1, ids.value(name));
        bindText(insertKey.get(), 2, name);
        run(db, insertKey.get());
    }

    StatementHandle insertLanguage = prepare(db, "INSERT INTO LanguageList (ID, English) VALUES (?, ?)");
    StatementHandle insertText =
        prepare(db, "INSERT INTO Translation (ID_Lgg, ID_Language, Translate) VALUES (?, ?, ?)");
    for (const LanguageSource& source : sources) {
        sqlite3_bind_int(insertLanguage.get(), 1, source.id);
        bindText(insertLanguage.get(), 2, source.name);
        run(db, insertLanguage.get());
        for (const SourceEntry& entry : source.entries) {
            sqlite3_bind_int(insertText.get(), 1, ids.value(entry.key));
            sqlite3_bind_int(insertText.get(), 2, source.id);
            if (!entry.text)
                sqlite3_bind_null(insertText.get(), 3);
            else
                bindText(insertText.get(), 3, entry.storedAsIs ? *entry.text : encipherText(*entry.text, key));
            run(db, insertText.get());
        }
    }
    check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), "commit");
}

}  // namespace

QStringList checkSources(const QList<LanguageSource>& sources, Strictness strictness) {
    QStringList problems;
    QSet<qint16> languageIds;
    for (const LanguageSource& source : sources) {
        if (languageIds.contains(source.id))
            problems << QStringLiteral("%1: language ID %2 is used twice").arg(source.path).arg(source.id);
        languageIds.insert(source.id);
        if (strictness == Strictness::Complete) problems << checkComplete(source);
    }
    return problems;
}

QString encipherText(const QString& text, const QString& key) {
    QByteArray bytes(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    if (QSysInfo::ByteOrder == QSysInfo::BigEndian)
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
    clsBlowfish cipher;
    cipher.EncryptByte(bytes, key);
    return modHEX::StringToHex(modHEX::fromAnsiBytes(bytes), QStringLiteral(" "));
}

void writeLanguageFile(const QString& path, const QList<LanguageSource>& sources,
                       const QString& key, Strictness strictness) {
    const QStringList problems = checkSources(sources, strictness);
    if (!problems.isEmpty()) failWith(problems.join(QLatin1Char('\n')));

    const QString partial = path + QStringLiteral(".partial");
    QFile::remove(partial);
    {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(QFile::encodeName(partial).constData(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        DatabaseHandle db(raw);
        if (rc != SQLITE_OK) failWith(QStringLiteral("cannot create ") + partial);
        writeTables(db.get(), sources, key);
    }
    QFile::remove(path);
    if (!QFile::rename(partial, path)) failWith(QStringLiteral("cannot write ") + path);
}

QString englishTemplate() {
    QString text = QStringLiteral(
        "# Interface texts of Quillaby: a key, a TAB and the text on each line.\n"
        "# Escapes: \\r (CR), \\n (LF), \\t (TAB), \\\\ (backslash).\n"
        "@id\t1\n@name\tEnglish\n");
    for (const texts::KeyedText& entry : texts::keyedTexts())
        text += entry.key + QLatin1Char('\t') + escapeText(entry.english) + QLatin1Char('\n');
    return text;
}

}  // namespace langfile
