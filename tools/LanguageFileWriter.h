#pragma once
// Writes the language file "Languages.dat": a SQLite database with the tables
//   LanguageList (ID, English)            one row per language
//   Lgg (ID, LGG)                         one row per key: every keyed interface text
//   Translation (ID_Lgg, ID_Language, Translate)
// where Translate holds the text's UTF-16LE bytes enciphered with clsBlowfish under the
// language-file key, as hexadecimal text, or Null.

#include "tools/LanguageSource.h"

#include <QList>
#include <QString>

namespace langfile {

/// How strictly the sources are checked before anything is written.
enum class Strictness {
    /// Shipped languages: every key is known, appears once and none is missing.
    Complete,
    /// Test fixtures: unknown keys, duplicates, gaps and stored-as-is values are allowed.
    Fixture,
};

/// Problems that make the sources unfit for the given strictness (empty when none).
QStringList checkSources(const QList<LanguageSource>& sources, Strictness strictness);

/// The stored form of a translated text: its UTF-16LE bytes enciphered under `key`.
QString encipherText(const QString& text, const QString& key);

/// Writes the language file at `path` (replacing it only when complete). Throws
/// SourceError when the sources fail checkSources or the file cannot be written.
void writeLanguageFile(const QString& path, const QList<LanguageSource>& sources,
                       const QString& key, Strictness strictness);

/// The built-in English texts as a source (the form translators start from).
QString englishTemplate();

}  // namespace langfile
