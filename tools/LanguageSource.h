#pragma once
// A readable language source: the translation of the interface texts into one language.
//
// Format (UTF-8, one entry per line; blank lines and lines starting with "#" are ignored):
//   @id<TAB>1                 the language ID (1..32767; 0 is the built-in English)
//   @name<TAB>German          the language's name in English, as the language list shows it
//   lggOK<TAB>OK              a key and its translated text
//   lggCancel                 a key without text: stored as Null, the English text stays
// Texts keep their line breaks as escapes: \r (CR), \n (LF), \t (TAB) and \\ (backslash).
// Fixture files for tests may also hold:
//   !lggOK<TAB>00             a stored value written as it stands, not enciphered

#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

namespace langfile {

struct SourceEntry {
    QString key;
    std::optional<QString> text;  // nullopt: a Null translation
    bool storedAsIs = false;      // the text is the stored value itself
    int line = 0;
};

struct LanguageSource {
    QString path;
    qint16 id = 0;
    QString name;
    QList<SourceEntry> entries;
};

/// A source that cannot be read or breaks the format; the message names file and line.
class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads and parses a source file.
LanguageSource readLanguageSource(const QString& path);

/// Parses the text of a source (the path only names it in messages).
LanguageSource parseLanguageSource(const QString& text, const QString& path);

/// Turns the escapes \r, \n, \t and \\ into their characters; another escape is an error.
QString unescapeText(const QString& escaped);

/// The escaped form of a text, the inverse of unescapeText.
QString escapeText(const QString& text);

}  // namespace langfile
