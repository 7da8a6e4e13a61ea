#pragma once
// The keys of the interface texts, as the language file names them, and the English values.
// Built from the one text table; no other list of keys exists.

#include <QList>
#include <QString>

namespace texts {

/// One keyed interface text: its key (the variable's name), its variable and its English value.
struct KeyedText {
    QString key;
    QString* text;
    QString english;
};

/// Every keyed text, in the order of the table.
const QList<KeyedText>& keyedTexts();

/// The variable whose key is exactly `key` (same characters, same case, nothing trimmed), or
/// nullptr. Texts without a key (the remind-later texts, lggReminderMessageColon) are never
/// found.
QString* findKeyedText(const QString& key);

/// The built-in English value of the keyed text `key`, or a null QString for an unknown key.
QString englishText(const QString& key);

}  // namespace texts
