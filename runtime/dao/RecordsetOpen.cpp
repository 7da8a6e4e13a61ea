// Opening a recordset: running its SELECT, describing its columns and copying its rows.

#include "runtime/dao/DaoErrors.h"
#include "runtime/dao/DaoState.h"
#include "runtime/dao/ValueCodec.h"

#include <QRegularExpression>
#include <optional>
#include <sqlite3.h>

namespace dao::detail {
namespace {

constexpr const char* kRowidColumn = "qb_rowid__";

/// The statement with the row's rowid as its first column, so a dynaset can find its rows
/// again; empty when the statement is no plain SELECT.
QString withRowidColumn(const QString& sql) {
    static const QRegularExpression plainSelect(QStringLiteral("^\\s*SELECT\\s+(?!DISTINCT\\b|ALL\\b)"),
                                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = plainSelect.match(sql);
    if (!match.hasMatch())
        return {};
    return sql.left(match.capturedEnd()) + QStringLiteral("rowid AS ") + QLatin1String(kRowidColumn) +
           QStringLiteral(", ") + sql.mid(match.capturedEnd());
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

class RecordsetBuilder {
public:
    RecordsetBuilder(RecordsetState& state, Statement& statement, bool hasRowid)
        : state_(state), statement_(statement), hasRowid_(hasRowid) {}

    void describeColumns();
    void copyRows();

private:
    ColumnDef describeColumn(int column, int* tableColumn, QString* table);

    RecordsetState& state_;
    Statement& statement_;
    bool hasRowid_;
};

ColumnDef RecordsetBuilder::describeColumn(int column, int* tableColumn, QString* table) {
    sqlite3_stmt* statement = statement_.get();
    const ColumnOrigin origin = originOf(statement, column);
    *table = origin.table;
    *tableColumn = -1;
    ColumnDef def;
    if (!origin.table.isEmpty()) {
        if (const auto schema = state_.connection->tableSchema(origin.table)) {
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

void RecordsetBuilder::describeColumns() {
    const int first = hasRowid_ ? 1 : 0;
    const int count = statement_.columnCount();
    QString commonTable;
    bool oneTable = hasRowid_;
    for (int column = first; column < count; ++column) {
        int tableColumn = -1;
        QString table;
        ColumnDef def = describeColumn(column, &tableColumn, &table);
        if (tableColumn < 0 || (!commonTable.isEmpty() && table.compare(commonTable, Qt::CaseInsensitive) != 0))
            oneTable = false;
        commonTable = table;
        auto field = std::make_shared<FieldState>();
        field->def = def;
        field->position = column - first;
        field->inFile = true;
        field->inRecordset = true;
        field->recordset = state_.weak_from_this();
        state_.columnByName.insert(nameKey(def.name), column - first);
        state_.columnByExactName.insert(def.name, column - first);
        state_.columns.push_back(std::move(def));
        state_.tableColumn.push_back(tableColumn);
        state_.fields.push_back(std::move(field));
    }
    if (oneTable && !commonTable.isEmpty())
        state_.schema = state_.connection->tableSchema(commonTable);
}

void RecordsetBuilder::copyRows() {
    sqlite3_stmt* statement = statement_.get();
    const int first = hasRowid_ ? 1 : 0;
    const int count = static_cast<int>(state_.columns.size());
    while (statement_.step()) {
        state_.rowids.push_back(hasRowid_ ? sqlite3_column_int64(statement, 0) : 0);
        for (int column = 0; column < count; ++column)
            state_.cells.push_back(readColumn(statement, column + first, state_.columns[static_cast<size_t>(column)].type));
    }
    state_.rowCount = static_cast<int>(state_.rowids.size());
    state_.liveCount = state_.rowCount;
    state_.deleted.assign(static_cast<size_t>(state_.rowCount), 0);
    state_.position = 0;
}

/// The dynaset's statement with rowids, or nothing when it cannot carry them (then the
/// recordset is read-only and the plain statement runs).
std::optional<Statement> prepareWithRowid(Connection& connection, const QString& sql) {
    const QString rewritten = withRowidColumn(sql);
    if (rewritten.isEmpty())
        return std::nullopt;
    try {
        return connection.prepare(rewritten);
    } catch (const vb::VbError&) {
        return std::nullopt;  // a join or a compound query: the plain statement tells its own errors
    }
}

}  // namespace

std::shared_ptr<RecordsetState> RecordsetState::open(const std::shared_ptr<Connection>& connection,
                                                     const QString& sql, const Params& params, int type) {
    if (type != dbOpenDynaset && type != dbOpenSnapshot)
        raise(err::kInvalidArgument, QStringLiteral("recordset type %1").arg(type));
    connection->ensureOpen();
    auto state = std::make_shared<RecordsetState>();
    state->connection = connection;
    state->sql = sql;
    state->type = type;
    const bool wantsRowid = type == dbOpenDynaset && !connection->isReadOnly();
    std::optional<Statement> statement = wantsRowid ? prepareWithRowid(*connection, sql) : std::nullopt;
    const bool hasRowid = statement.has_value();
    if (!statement)
        statement.emplace(connection->prepare(sql));
    statement->bind(params);
    RecordsetBuilder builder(*state, *statement, hasRowid);
    builder.describeColumns();
    builder.copyRows();
    return state;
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
    return fields[static_cast<size_t>(index)];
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
