#pragma once
// A column as this layer sees it: the engine's field type, size, attributes and default
// expression, with the SQL that declares it and the way back from a declared SQLite type.
//
// Declared types (kept in the file so a reopened table reports its fields again):
//   Boolean  BOOLEAN NOT NULL DEFAULT 0       Integer  INTEGER16 with a range check
//   Long     LONG with a range check          Double   DOUBLE
//   Date     DATETIME ("YYYY-MM-DD HH:MM:SS")  Text(n)  TEXT(n) with a length check
//   Memo     LONGTEXT                          Counter  INTEGER PRIMARY KEY AUTOINCREMENT
// Text and Memo compare without letter case, like the engine's general collating order.

#include <QString>
#include <QStringView>

namespace dao::detail {

struct ColumnDef {
    QString name;
    int type = 0;  // 0: a computed column whose values keep their own types
    qint32 size = 0;
    qint32 attributes = 0;
    QString defaultValue;  // the engine's expression text ("True", "Now()", ...), "" for none

    bool isCounter() const;
};

/// The standard size of a type (Text: 255).
qint32 standardSize(int type);
/// "\"name\"" with embedded quotes doubled.
QString quoteIdentifier(QStringView name);

/// The column's declaration for CREATE TABLE. Raises 3001 for an unknown type or a Text size
/// outside 1..255, 3075 for a default expression this layer does not understand.
QString columnDeclaration(const ColumnDef& column);
/// True when SQLite can add the column with ALTER TABLE (no counter, a constant default).
bool canAddColumn(const ColumnDef& column);

/// The field from what SQLite reports of a column.
ColumnDef columnFromSchema(const QString& name, const QString& declaredType, const QString& sqlDefault,
                           bool isAutoIncrement);
/// The field type and size of a declared type (0 for types of files made elsewhere that fit none).
int typeFromDeclared(QStringView declaredType, qint32* size);

}  // namespace dao::detail
