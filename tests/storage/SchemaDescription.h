#pragma once
// The layout of the open task database as text, for comparing files with each other and with
// the expected layout.

#include "runtime/dao/Database.h"
#include "runtime/dao/TableDefs.h"

#include <QStringList>

namespace storagetest {

/// "Table: Field type size attributes default; ..." per table, in creation order.
inline QStringList describeSchema(const dao::Database& database) {
    QStringList tables;
    const dao::TableDefs definitions = database.TableDefs();
    for (int t = 0; t < definitions.Count(); ++t) {
        const dao::TableDef table = definitions[t];
        QStringList fields;
        const dao::Fields columns = table.Fields();
        for (int f = 0; f < columns.Count(); ++f) {
            const dao::Field field = columns[f];
            fields << QStringLiteral("%1 %2 %3 %4 %5")
                          .arg(field.Name())
                          .arg(field.Type())
                          .arg(field.Size())
                          .arg(field.Attributes())
                          .arg(field.DefaultValue());
        }
        tables << table.Name() + QStringLiteral(": ") + fields.join(QStringLiteral("; "));
    }
    return tables;
}

/// The field names of `table`, in order, joined by blanks.
inline QString fieldNames(const dao::Database& database, const QString& table) {
    QStringList names;
    const dao::Fields fields = database.TableDefs()[table].Fields();
    for (int f = 0; f < fields.Count(); ++f) names << fields[f].Name();
    return names.join(QLatin1Char(' '));
}

}  // namespace storagetest
