// Opening a recordset: running its SELECT, describing its columns and copying its rows.

#include "runtime/dao/DaoErrors.h"
#include "runtime/dao/DaoState.h"
#include "runtime/dao/ValueCodec.h"
#include "runtime/vb/AsciiText.h"

#include <optional>
#include <sqlite3.h>

namespace dao::detail {
namespace {

constexpr const char* kRowidColumn = "qb_rowid__";

/// The statement with the row's rowid as its first column, so a dynaset can find its rows
/// again; empty when the statement is no plain SELECT (a SELECT DISTINCT or SELECT ALL has
/// no single row behind each of its rows).
QString withRowidColumn(const QString& sql) {
    const QLatin1String select("SELECT");
    const qsizetype keyword = vb::ascii::skipBlanks(sql, 0);
    if (!vb::ascii::keywordAt(sql, keyword, select)) return {};
    const qsizetype columns = vb::ascii::skipBlanks(sql, keyword + select.size());
    if (columns == keyword + select.size()) return {};
    if (vb::ascii::keywordAt(sql, columns, QLatin1String("DISTINCT")) ||
        vb::ascii::keywordAt(sql, columns, QLatin1String("ALL")))
        return {};
    return sql.left(columns) + QStringLiteral("rowid AS ") + QLatin1String(kRowidColumn) + QStringLiteral(", ") +
           sql.mid(columns);
}

QString utf8OrEmpty(const char* text) { return text ? QString::fromUtf8(text) : QString(); }

struct ColumnOrigin {
    QString table;
    QString column;
};

ColumnOrigin originOf(sqlite3_stmt* statement, int column) {
    const QString database = utf8OrEmpty(sqlite3_column_database_name(statement, column));
    if (database != QLatin1String("main"))
        return {};
    return {utf8OrEmpty(sqlite3_column_table_name(statement, column)),
            utf8OrEmpty(sqlite3_column_origin_name(statement, column))};
}

/// Works out the layout of a freshly prepared statement's columns.
class LayoutBuilder {
public:
    LayoutBuilder(Connection& connection, Statement& statement, bool hasRowid)
        : connection_(connection), statement_(statement), hasRowid_(hasRowid) {}

    std::shared_ptr<RecordsetLayout> describeColumns();

private:
    ColumnDef describeColumn(int column, int* tableColumn, QString* table);

    Connection& connection_;
    Statement& statement_;
    bool hasRowid_;
};

ColumnDef LayoutBuilder::describeColumn(int column, int* tableColumn, QString* table) {
    sqlite3_stmt* statement = statement_.get();
    const ColumnOrigin origin = originOf(statement, column);
    *table = origin.table;
    *tableColumn = -1;
    ColumnDef def;
    if (!origin.table.isEmpty()) {
        if (const auto schema = connection_.tableSchema(origin.table)) {
            *tableColumn = schema->indexOf(origin.column);
            if (*tableColumn >= 0)
                def = schema->columns[static_cast<size_t>(*tableColumn)];
        }
    }
    if (*tableColumn < 0)
        def.type = typeFromDeclared(utf8OrEmpty(sqlite3_column_decltype(statement, column)), &def.size);
    def.name = utf8OrEmpty(sqlite3_column_name(statement, column));
    return def;
}

std::shared_ptr<RecordsetLayout> LayoutBuilder::describeColumns() {
    auto layout = std::make_shared<RecordsetLayout>();
    layout->preparedSql = statement_.sql();
    layout->hasRowid = hasRowid_;
    const int first = hasRowid_ ? 1 : 0;
    const int count = statement_.columnCount();
    for (int column = 0; column < count; ++column)
        layout->resultNames.emplace_back(sqlite3_column_name(statement_.get(), column));
    QString commonTable;
    bool oneTable = hasRowid_;
    for (int column = first; column < count; ++column) {
        int tableColumn = -1;
        QString table;
        ColumnDef def = describeColumn(column, &tableColumn, &table);
        if (tableColumn < 0 || (!commonTable.isEmpty() && table.compare(commonTable, Qt::CaseInsensitive) != 0))
            oneTable = false;
        commonTable = table;
        layout->columnByName.insert(nameKey(def.name), column - first);
        layout->columnByExactName.insert(def.name, column - first);
        layout->columns.push_back(std::move(def));
        layout->tableColumn.push_back(tableColumn);
    }
    if (oneTable && !commonTable.isEmpty())
        layout->schema = connection_.tableSchema(commonTable);
    return layout;
}

void copyRows(RecordsetState& state, Statement& statement, const RecordsetLayout& layout) {
    sqlite3_stmt* handle = statement.get();
    const bool hasRowid = layout.hasRowid;
    const int first = hasRowid ? 1 : 0;
    const int count = static_cast<int>(state.columns.size());
    // The same text mostly gives about as many rows as last time: reserving them saves growing
    // the cells step by step (a pass copies 10,000 rows).
    state.rowids.reserve(static_cast<size_t>(layout.rowsLastOpened));
    state.cells.reserve(static_cast<size_t>(layout.rowsLastOpened) * static_cast<size_t>(count));
    while (statement.step()) {
        state.rowids.push_back(hasRowid ? sqlite3_column_int64(handle, 0) : 0);
        for (int column = 0; column < count; ++column)
            state.cells.push_back(readColumn(handle, column + first, state.columns[static_cast<size_t>(column)].type));
    }
    if (state.rowCount() < layout.rowsLastOpened / 2) {  // far fewer than reserved: give the rest back
        state.rowids.shrink_to_fit();
        state.cells.shrink_to_fit();
    }
    layout.rowsLastOpened = state.rowCount();
    state.liveCount = state.rowCount();
    state.deleted.assign(static_cast<size_t>(state.rowCount()), 0);
    state.position = 0;
}

/// The dynaset's statement with rowids, or nothing when it cannot carry them (then the
/// recordset is read-only and the plain statement runs).
std::optional<Statement> prepareWithRowid(Connection& connection, const QString& rewritten) {
    try {
        return connection.prepare(rewritten);
    } catch (const vb::VbError&) {
        return std::nullopt;  // a join or a compound query: the plain statement tells its own errors
    }
}

/// The statement of a layout kept from an earlier open, or nothing when the layout no longer
/// fits it (then the recordset opens as if for the first time).
std::optional<Statement> prepareForLayout(Connection& connection, const RecordsetLayout& layout) {
    try {
        Statement statement = connection.prepare(layout.preparedSql);
        if (layout.fits(statement.get()))
            return statement;
    } catch (const vb::VbError&) {
        // The first-time path below runs the same statements and raises what they raise.
    }
    return std::nullopt;
}

/// The rows of a new recordset: copied whole, or for a forward-only one left in the open
/// statement and read as the recordset moves on.
void takeRows(RecordsetState& state, Statement& statement, const RecordsetLayout& layout) {
    if (!state.forwardOnly()) {
        copyRows(state, statement, layout);
        return;
    }
    std::vector<int> types;
    types.reserve(state.columns.size());
    for (const ColumnDef& column : state.columns)
        types.push_back(column.type);
    state.cursor = std::make_unique<ForwardCursor>(std::move(statement), std::move(types));
}

std::shared_ptr<RecordsetState> newState(const std::shared_ptr<Connection>& connection, const QString& sql, int type) {
    auto state = std::make_shared<RecordsetState>();
    state->connection = connection;
    state->sql = sql;
    state->type = type;
    return state;
}

}  // namespace

void RecordsetState::applyLayout(const RecordsetLayout& layout) {
    schema = layout.schema;
    columns = layout.columns;
    tableColumn = layout.tableColumn;
    columnByName = layout.columnByName;
    columnByExactName = layout.columnByExactName;
    fields.assign(columns.size(), nullptr);
}

std::shared_ptr<RecordsetState> RecordsetState::open(const std::shared_ptr<Connection>& connection,
                                                     const QString& sql, const Params& params, int type) {
    if (type != dbOpenDynaset && type != dbOpenSnapshot && type != dbOpenForwardOnly)
        raise(err::kInvalidArgument, QStringLiteral("recordset type %1").arg(type));
    connection->ensureOpen();
    auto state = newState(connection, sql, type);
    const bool wantsRowid = type == dbOpenDynaset && !connection->isReadOnly();
    if (const auto layout = connection->recordsetLayout(sql, wantsRowid)) {
        if (std::optional<Statement> statement = prepareForLayout(*connection, *layout)) {
            statement->bind(params);
            state->applyLayout(*layout);
            takeRows(*state, *statement, *layout);
            return state;
        }
        connection->forgetRecordsetLayout(sql, wantsRowid);
    }
    const QString rewritten = wantsRowid ? withRowidColumn(sql) : QString();
    std::optional<Statement> statement = rewritten.isEmpty() ? std::nullopt : prepareWithRowid(*connection, rewritten);
    const bool hasRowid = statement.has_value();
    // A rewrite that failed may succeed later (a busy file): only settled layouts are kept.
    const bool settled = rewritten.isEmpty() || hasRowid;
    if (!statement)
        statement.emplace(connection->prepare(sql));
    statement->bind(params);
    const std::shared_ptr<const RecordsetLayout> layout = LayoutBuilder(*connection, *statement, hasRowid).describeColumns();
    state->applyLayout(*layout);
    takeRows(*state, *statement, *layout);
    if (settled)
        connection->keepRecordsetLayout(sql, wantsRowid, layout);
    return state;
}

std::shared_ptr<FieldState> RecordsetState::field(int column) const {
    std::shared_ptr<FieldState>& made = fields[static_cast<size_t>(column)];
    if (!made) {
        made = std::make_shared<FieldState>();
        made->def = columns[static_cast<size_t>(column)];
        made->position = column;
        made->inFile = true;
        made->inRecordset = true;
        made->recordset = std::const_pointer_cast<RecordsetState>(shared_from_this());
    }
    return made;
}

int RecordsetState::columnIndex(QStringView name) const {
    ensureUsable();
    const int index = fieldIndex(name);
    if (index < 0)
        raise(err::kItemNotFound, name.toString());
    return index;
}

void RecordsetState::ensureUsable() const {
    if (closed)
        raise(err::kObjectInvalid, QStringLiteral("the recordset is closed"));
    connection->ensureOpen();
}

std::shared_ptr<FieldState> RecordsetState::fieldAt(int index) const {
    ensureUsable();
    if (index < 0 || index >= fieldCount())
        return nullptr;
    return field(index);
}

int RecordsetState::fieldIndex(QStringView name) const {
    ensureUsable();
    // Callers mostly spell names as stored: look that up without copying the name first.
    const QString exact = QString::fromRawData(name.data(), name.size());
    if (const auto found = columnByExactName.constFind(exact); found != columnByExactName.constEnd())
        return found.value();
    const auto found = columnByName.constFind(nameKey(name));
    return found == columnByName.constEnd() ? -1 : found.value();
}

void RecordsetState::appendField(const std::shared_ptr<FieldState>&) {
    raise(err::kInvalidOperation, QStringLiteral("a recordset's fields are given by its query"));
}

void RecordsetState::refreshFields() {}

}  // namespace dao::detail
