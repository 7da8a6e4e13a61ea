#pragma once
// String functions of the language whose edge cases differ from QString's.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace vb {

/// Split: the empty text gives no items (QString::split gives one empty item); an empty
/// delimiter gives the whole text as the only item. Comparison is exact (case-sensitive).
QStringList Split(const QString& text, const QString& delimiter);
/// Join: the items with the delimiter between them, none at the start or the end.
QString Join(const QStringList& items, const QString& delimiter);

/// Trim, LTrim, RTrim: remove blanks (U+0020) only; tabs and line breaks stay.
QString Trim(QStringView text);
QString LTrim(QStringView text);
QString RTrim(QStringView text);

}  // namespace vb
