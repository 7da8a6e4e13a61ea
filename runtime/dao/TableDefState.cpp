// Table definitions: their fields, and adding a field to a table in the file.

#include "runtime/dao/DaoErrors.h"
#include "runtime/dao/DaoState.h"

namespace dao::detail {
namespace {

// The inFile mark is what makes appendField refuse this field when it is offered to a table again.
std::shared_ptr<FieldState> fieldInFile(const ColumnDef& column, int position) {
    auto field = std::make_shared<FieldState>();
    field->def = column;
    field->position = position;
    field->inFile = true;
    return field;
}

/// The value rows already in the table get in a new field: the engine leaves them empty, and
/// a Boolean, which holds no empty value, False.
QString oldRowsValue(const ColumnDef& column) {
    return column.type == dbBoolean ? QStringLiteral("0") : QStringLiteral("NULL");
}

}  // namespace

std::shared_ptr<TableDefState> TableDefState::fromFile(const std::shared_ptr<Connection>& connection,
                                                       const TableSchema& schema) {
    auto state = std::make_shared<TableDefState>();
    state->name = schema.name;
    state->connection = connection;
    for (size_t i = 0; i < schema.columns.size(); ++i)
        state->fields.push_back(fieldInFile(schema.columns[i], static_cast<int>(i)));
    return state;
}

std::shared_ptr<FieldState> TableDefState::fieldAt(int index) const {
    // An index below 0 or past the last field gives null, not an error, so the caller has to test
    // the result.
    if (index < 0 || index >= fieldCount())
        return nullptr;
    return fields[static_cast<size_t>(index)];
}

int TableDefState::fieldIndex(QStringView fieldName) const {
    for (size_t i = 0; i < fields.size(); ++i) {
        if (QStringView(fields[i]->def.name).compare(fieldName, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

// A new definition takes the given field object into its list. A table in the file gets a column
// instead, and its list is rebuilt from the schema, so the given object itself does not join it.
void TableDefState::appendField(const std::shared_ptr<FieldState>& field) {
    if (field->inFile || field->inRecordset)
        raise(err::kInvalidOperation, QStringLiteral("field %1 belongs to another table").arg(field->def.name));
    // The search ignores letter case, so "Total" is refused where "total" exists.
    if (fieldIndex(field->def.name) >= 0)
        raise(err::kFieldDefinedTwice, field->def.name);
    columnDeclaration(field->def);  // checks type, size and default now, as the engine does
    if (isInFile()) {
        addColumnToFile(field->def);
        refreshFields();
        return;
    }
    // Set before the push, so the count is the new field's own index: the third field gets 2.
    field->position = fieldCount();
    fields.push_back(field);
}

void TableDefState::addColumnToFile(const ColumnDef& column) {
    connection->ensureWritable();
    // Checked before the ALTER TABLE runs, so a refused column leaves the table as it was.
    if (!canAddColumn(column))
        raise(err::kInvalidOperation,
              QStringLiteral("field %1 cannot be added to the existing table %2").arg(column.name, name));
    const QString table = quoteIdentifier(name);
    connection->execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, columnDeclaration(column)), {});
    const bool hasOwnDefault = !column.defaultValue.trimmed().isEmpty();
    // ALTER TABLE gives the rows already there the declared default. With a default of 5 they
    // would all read 5, so the UPDATE sets them to NULL, or to 0 for a Boolean, and leaves the
    // default to later rows.
    if (hasOwnDefault) {
        connection->execute(QStringLiteral("UPDATE %1 SET %2 = %3")
                                .arg(table, quoteIdentifier(column.name), oldRowsValue(column)),
                            {});
    }
}

void TableDefState::refreshFields() {
    if (!isInFile())
        return;
    // The connection must hear of the change before it is asked for the schema, or the answer
    // could predate the new column.
    connection->schemaChanged();
    const auto schema = connection->tableSchema(name);
    if (!schema)
        raise(err::kItemNotFound, name);
    // Cleared only once the schema is found, so a failed lookup keeps the old list. The fields are
    // new objects afterwards; a FieldState held from before is no longer part of the table.
    fields.clear();
    for (size_t i = 0; i < schema->columns.size(); ++i)
        fields.push_back(fieldInFile(schema->columns[i], static_cast<int>(i)));
}

}  // namespace dao::detail
