/*
 * Expands the shared text table into a list of keys, variables and English values, and finds
 * entries by exact key through a hash that is built on the first lookup.
 */
#include "texts/InterfaceTextKeys.h"

#include "texts/InterfaceTexts.h"

#include <QHash>

namespace texts {

const QList<KeyedText>& keyedTexts() {
    static const QList<KeyedText> table = {
#define QB_TEXT(name, english) {QStringLiteral(#name), &name, QString::fromUtf8(english)},
#include "texts/InterfaceTextTable.inc"
#undef QB_TEXT
    };
    return table;
}

namespace {

const QHash<QString, const KeyedText*>& index() {
    static const QHash<QString, const KeyedText*> byKey = [] {
        QHash<QString, const KeyedText*> result;
        // The hash points into the static list, so that list must not change once it is built.
        for (const KeyedText& entry : keyedTexts()) result.insert(entry.key, &entry);
        return result;
    }();
    return byKey;
}

}  // namespace

QString* findKeyedText(const QString& key) {
    const KeyedText* entry = index().value(key, nullptr);
    return entry ? entry->text : nullptr;
}

QString englishText(const QString& key) {
    const KeyedText* entry = index().value(key, nullptr);
    return entry ? entry->english : QString();
}

}  // namespace texts
