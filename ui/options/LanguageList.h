#pragma once
// The language list of the options window without widgets: the built-in English and the
// languages of the language file, and the stored choice.

#include <QList>
#include <QString>
#include <QtGlobal>

namespace options {

struct LanguageChoice {
    qint32 id = 0;
    QString name;
    bool operator==(const LanguageChoice&) const = default;
};

/// "English" (ID 0), then the languages of the language file ordered by their English names.
/// Without the file only "English". A file that cannot be read raises the error after the
/// rows read so far were handed to `rows` (the list keeps them); the file is closed on
/// every path.
void ReadLanguageChoices(QList<LanguageChoice>& rows);

/// The stored language (Preferences/Language, default 0) as a 16-bit number; raises 13 or 6
/// for a stored text that is no such number.
qint16 StoredLanguageId();

/// Stores the chosen language ID (Preferences/Language); raises 6, writing nothing, for an ID
/// beyond 16 bits.
void StoreLanguageId(qint32 id);

}  // namespace options
