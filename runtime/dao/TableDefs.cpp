/*
 * Lists, finds, creates and drops the tables of one connection. It keeps no list of its own: each
 * call passes through connectionOf, which raises for a collection without a connection and makes
 * sure the connection is open, and then asks that connection. Finding a table builds a fresh
 * TableDefState, so two lookups of one table give separate definitions.
 */
#include "runtime/dao/TableDefs.h"

#include "runtime/dao/DaoErrors.h"
#include "runtime/dao/DaoState.h"

namespace dao {
namespace {

detail::Connection& connectionOf(const std::shared_ptr<detail::Connection>& connection) {
    if (!connection)
        raise(err::kObjectInvalid, QStringLiteral("the table collection is Nothing"));
    connection->ensureOpen();
    return *connection;
}

// The columns are declared in the order of the field list, so the positions appendField gave hold
// in the file too.
QString createTableSql(const detail::TableDefState& table) {
    QStringList declarations;
    for (const auto& field : table.fields)
        declarations.append(detail::columnDeclaration(field->def));
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(detail::quoteIdentifier(table.name), declarations.join(QStringLiteral(", ")));
}

}  // namespace

TableDefs::TableDefs(std::shared_ptr<detail::Connection> connection) : connection_(std::move(connection)) {}

int TableDefs::Count() const { return static_cast<int>(connectionOf(connection_).tableNames().size()); }

TableDef TableDefs::Item(int index) const {
    const QStringList names = connectionOf(connection_).tableNames();
    if (index < 0 || index >= names.size())
        raise(err::kItemNotFound, QString::number(index));
    // The index only picks a name; the definition is then built by the lookup by name.
    return Item(names.at(index));
}

TableDef TableDefs::Item(QStringView name) const {
    const auto schema = connectionOf(connection_).tableSchema(name);
    if (!schema)
        raise(err::kItemNotFound, name.toString());
    return TableDef(detail::TableDefState::fromFile(connection_, *schema));
}

bool TableDefs::Contains(QStringView name) const { return connectionOf(connection_).tableSchema(name) != nullptr; }

void TableDefs::Append(const TableDef& table) {
    detail::Connection& connection = connectionOf(connection_);
    if (table.isNothing())
        raise(err::kInvalidArgument, QStringLiteral("Nothing appended to the table collection"));
    connection.ensureWritable();
    detail::TableDefState& state = *table.state();
    if (state.isInFile())
        raise(err::kInvalidOperation, QStringLiteral("table %1 already exists in a file").arg(state.name));
    if (state.name.isEmpty() || state.fields.empty())
        raise(err::kInvalidOperation, QStringLiteral("a table needs a name and at least one field"));
    connection.execute(createTableSql(state), {});
    // The state changes only after CREATE TABLE has succeeded: if that raises, the definition is
    // still a new one and can be renamed or appended again. The state is shared, so the caller's
    // own TableDef describes the table in the file from here on.
    state.connection = connection_;
    for (const auto& field : state.fields)
        field->inFile = true;
}

void TableDefs::Delete(QStringView name) {
    detail::Connection& connection = connectionOf(connection_);
    const auto schema = connection.tableSchema(name);
    if (!schema)
        raise(err::kItemNotFound, name.toString());
    // Comes after the lookup, so a missing table raises kItemNotFound even where writing is not
    // allowed.
    connection.ensureWritable();
    connection.execute(QStringLiteral("DROP TABLE ") + detail::quoteIdentifier(schema->name), {});
}

void TableDefs::Refresh() { connectionOf(connection_).schemaChanged(); }

}  // namespace dao
