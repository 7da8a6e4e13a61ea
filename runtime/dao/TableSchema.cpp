#include "runtime/dao/TableSchema.h"

#include "runtime/dao/StatementCache.h"
#include "runtime/dao/ValueCodec.h"

#include <sqlite3.h>

namespace dao::detail {
namespace {

// NULL becomes an empty string, as for a column without a default.
QString textColumn(sqlite3_stmt* statement, int column) {
    const vb::Variant value = readColumn(statement, column, 0);
    return value.isNull() ? QString() : value.toString();
}

}  // namespace

int TableSchema::indexOf(QStringView columnName) const {
    for (size_t i = 0; i < columns.size(); ++i) {
        if (QStringView(columns[i].name).compare(columnName, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

// When no table matches, it returns before touching *schema; otherwise the name, columns and
// counter are all replaced, so one object can be filled again.
bool readTableSchema(StatementCache& statements, QStringView tableName, TableSchema* schema) {
    QString createSql;
    {
        // The underscore is escaped because LIKE takes a bare one for any character, which would
        // also hide a table named "sqliteX1".
        Statement statement = statements.take(QStringLiteral(
            "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE "
            "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
        statement.bind({vb::Variant(tableName.toString())});
        if (!statement.step())
            return false;
        schema->name = textColumn(statement.get(), 0);
        createSql = textColumn(statement.get(), 1);
    }
    const bool tableHasAutoIncrement = createSql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    schema->columns.clear();
    schema->counterColumn = -1;
    Statement columns = statements.take(
        QStringLiteral("SELECT name, type, dflt_value, pk FROM pragma_table_info(?)"));
    columns.bind({vb::Variant(schema->name)});
    while (columns.step()) {
        const QString declared = textColumn(columns.get(), 1);
        // pk is the column's place in the primary key, counted from 1, and 0 outside it; in a key
        // of two columns only the first passes.
        const bool isKey = sqlite3_column_int(columns.get(), 3) == 1;
        const bool isCounter = tableHasAutoIncrement && isKey &&
                               declared.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        // Taken before the push, the size is this column's own index: 0 for the first.
        if (isCounter)
            schema->counterColumn = static_cast<int>(schema->columns.size());
        schema->columns.push_back(
            columnFromSchema(textColumn(columns.get(), 0), declared, textColumn(columns.get(), 2), isCounter));
    }
    return true;
}

QStringList readTableNames(StatementCache& statements) {
    Statement statement = statements.take(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
        "ORDER BY rowid"));
    statement.bind({});
    QStringList names;
    while (statement.step())
        names.append(textColumn(statement.get(), 0));
    return names;
}

}  // namespace dao::detail
