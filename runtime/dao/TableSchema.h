#pragma once
// The columns of a table as stored in the file, read from SQLite's schema.

#include "runtime/dao/ColumnDef.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace dao::detail {

class StatementCache;

struct TableSchema {
    QString name;  // as created
    std::vector<ColumnDef> columns;
    int counterColumn = -1;  // index of the auto-increment column, -1 when none

    /// Index of a column by name without regard to case, -1 when missing.
    int indexOf(QStringView columnName) const;
};

/// The schema of a table (name matched without case); false when there is no such table.
bool readTableSchema(StatementCache& statements, QStringView tableName, TableSchema* schema);
/// The names of the tables, in creation order, without SQLite's own tables.
QStringList readTableNames(StatementCache& statements);

/// Case-insensitive key for names of tables and fields.
inline QString nameKey(QStringView name) { return name.toString().toCaseFolded(); }

}  // namespace dao::detail
