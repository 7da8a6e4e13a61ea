#pragma once
// What opening a recordset works out about its statement's columns: their definitions, the
// table each one writes, the name lookups. It depends only on the SQL text and the file's
// schema, so the connection keeps it per text until the schema changes, and opening the same
// text again (the scheduler does so for every task it records) skips the column lookups.

#include "runtime/dao/ColumnDef.h"
#include "runtime/dao/TableSchema.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

struct sqlite3_stmt;

namespace dao::detail {

struct RecordsetLayout {
    QString preparedSql;  // the statement that runs: with the rowid column first when hasRowid
    bool hasRowid = false;
    std::shared_ptr<const TableSchema> schema;  // set when the recordset can write one table
    std::vector<ColumnDef> columns;
    std::vector<int> tableColumn;           // the column's index in `schema`, -1 when computed
    QHash<QString, int> columnByName;       // by case-folded name
    QHash<QString, int> columnByExactName;  // by the name as the query gives it
    std::vector<QByteArray> resultNames;    // SQLite's names of the result columns, rowid included
    mutable int rowsLastOpened = 0;         // what the last open copied: the next one reserves that

    /// True when the prepared statement still gives the columns this layout describes (another
    /// connection may have changed the table since).
    bool fits(sqlite3_stmt* statement) const;
};

}  // namespace dao::detail
