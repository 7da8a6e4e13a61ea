// Changing rows through a dynaset: AddNew, Edit, Update, CancelUpdate, Delete.

#include "runtime/dao/DaoErrors.h"
#include "runtime/dao/DaoState.h"
#include "runtime/dao/ValueCodec.h"

#include <sqlite3.h>

namespace dao::detail {
namespace {

/// Runs a statement whose last placeholder is a rowid; the number of rows changed.
qint64 runForRow(Connection& connection, const QString& sql, Params params, qint64 rowid) {
    Statement statement = connection.prepare(sql);
    // The Null keeps the last placeholder's slot in the list; the rowid replaces it below, bound
    // as a full 64-bit integer rather than through a Variant.
    params.push_back(vb::Variant::Null());
    statement.bind(params);
    // SQLite counts placeholders from 1, so the size after the push is the index of the last one:
    // two changed fields and the rowid give 3.
    sqlite3_bind_int64(statement.get(), static_cast<int>(params.size()), rowid);
    return statement.run();
}

}  // namespace

void RecordsetState::ensureWritable() const {
    ensureUsable();
    connection->ensureWritable();
    if (!updatable())
        raise(err::kReadOnly, type == dbOpenSnapshot      ? QStringLiteral("a snapshot is read-only")
                              : type == dbOpenForwardOnly ? QStringLiteral("a forward-only recordset is read-only")
                                                          : QStringLiteral("the query is not over one table"));
}

// Changes the copy buffer only; the file and the copied rows stay as they are until update().
void RecordsetState::setValue(int column, const vb::Variant& newValue) {
    ensureUsable();
    if (editMode == dbEditNone)
        raise(err::kCannotUpdateNotAddNewOrEdit);
    const int inTable = tableColumn[static_cast<size_t>(column)];
    // A computed column has no table column to write to (-1), and the counter's value is given by
    // addNew alone.
    if (inTable < 0 || inTable == schema->counterColumn)
        raise(err::kFieldNotUpdatable, columns[static_cast<size_t>(column)].name);
    buffer[static_cast<size_t>(column)] = valueForField(columns[static_cast<size_t>(column)], newValue);
    // Marked only after the conversion has returned, so a value that valueForField refuses leaves
    // the field unchanged and unmarked.
    dirty[static_cast<size_t>(column)] = 1;
}

void RecordsetState::addNew() {
    ensureWritable();
    // The number is taken before anything is inserted, and cancelUpdate does not hand it back, so
    // a cancelled AddNew leaves a gap in the numbering.
    newRowid = schema->counterColumn >= 0 ? connection->reserveCounter(*schema) : 0;
    buffer.clear();
    buffer.reserve(columns.size());
    for (size_t column = 0; column < columns.size(); ++column) {
        // The first test matters when the table has no counter: a computed column's -1 must not
        // match a negative counterColumn.
        const bool isCounter = tableColumn[column] >= 0 && tableColumn[column] == schema->counterColumn;
        buffer.push_back(isCounter ? vb::Variant(static_cast<qint32>(newRowid)) : defaultForField(columns[column]));
    }
    dirty.assign(columns.size(), 0);
    // A call while another AddNew or Edit is pending replaces that buffer without storing it.
    editMode = dbEditAdd;
}

void RecordsetState::edit() {
    ensureWritable();
    if (!hasCurrentRow())
        raise(err::kNoCurrentRecord);
    if (deleted[static_cast<size_t>(position)])
        raise(err::kRecordDeleted);
    // The cells lie row after row in one vector: with 3 columns, position 2 starts at cell 6 and
    // the copy takes cells 6 to 8.
    const auto first = cells.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(position) * columns.size());
    buffer.assign(first, first + static_cast<std::ptrdiff_t>(columns.size()));
    dirty.assign(columns.size(), 0);
    editMode = dbEditInProgress;
}

void RecordsetState::update() {
    ensureUsable();
    if (editMode == dbEditNone)
        raise(err::kCannotUpdateNotAddNewOrEdit);
    if (editMode == dbEditAdd)
        insertBuffer();
    else
        updateCurrentRow();
    // Reached only when the write succeeded. If it raises, the mode and the buffer stay, so the
    // caller can correct a value and call Update again, or cancel.
    editMode = dbEditNone;
}

// Builds the text and insertColumns together, once per recordset. insertBuffer must push its
// values in the same order: the counter first, then insertColumns.
const QString& RecordsetState::insertStatement() {
    if (!insertSql.isEmpty())
        return insertSql;
    QStringList names;
    // The counter is named even if the query does not select it, so that the row gets the number
    // reserved by addNew.
    if (schema->counterColumn >= 0)
        names.append(quoteIdentifier(schema->columns[static_cast<size_t>(schema->counterColumn)].name));
    for (size_t column = 0; column < columns.size(); ++column) {
        const int inTable = tableColumn[column];
        if (inTable >= 0 && inTable != schema->counterColumn) {
            names.append(quoteIdentifier(schema->columns[static_cast<size_t>(inTable)].name));
            insertColumns.push_back(static_cast<int>(column));
        }
    }
    const QString table = quoteIdentifier(schema->name);
    // Without a counter or a writable column there is nothing to list, and SQLite does not accept
    // an empty column list.
    if (names.isEmpty()) {
        insertSql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
    } else {
        // Three names give "?,?,?,", and chopping the last character leaves "?,?,?".
        const QString placeholders = QStringLiteral("?,").repeated(static_cast<qsizetype>(names.size())).chopped(1);
        insertSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(QLatin1Char(',')), placeholders);
    }
    return insertSql;
}

void RecordsetState::insertBuffer() {
    const QString& sql = insertStatement();
    Params params;
    params.reserve(insertColumns.size() + 1);
    if (schema->counterColumn >= 0)
        params.push_back(vb::Variant(static_cast<qint32>(newRowid)));
    // Every writable column is sent, changed or not, so the defaults that addNew put in the buffer
    // are stored too.
    for (const int column : insertColumns)
        params.push_back(buffer[static_cast<size_t>(column)]);
    connection->execute(sql, params);
    // The counter value serves as the rowid. Without a counter SQLite chose the rowid, which must
    // be read before the connection inserts anything else.
    const qint64 rowid = schema->counterColumn >= 0 ? newRowid : sqlite3_last_insert_rowid(connection->handle());
    appendRow(rowid, std::move(buffer));
    // appendRow moves the values out one by one, so the vector keeps its length until it is
    // cleared.
    buffer.clear();
}

void RecordsetState::appendRow(qint64 rowid, std::vector<vb::Variant>&& values) {
    // The new row joins the end; the current row stays the one before AddNew.
    const bool wasAtEnd = position >= rowCount();
    cells.insert(cells.end(), std::make_move_iterator(values.begin()), std::make_move_iterator(values.end()));
    rowids.push_back(rowid);
    deleted.push_back(0);
    ++liveCount;
    // At the end of 3 rows the position is 3, which would now be the new row; it becomes 4, so Eof
    // stays true. An empty recordset goes from 0 to 1 likewise, and a move is needed to reach its
    // first row.
    if (wasAtEnd)
        position = rowCount();
}

const QString& RecordsetState::updateStatement() {
    // A loop that edits row after row changes the same fields each time: the text is made
    // again only when the set of changed fields differs from the last one.
    if (dirty == updateSqlColumns)
        return updateSql;
    QString assignments;
    for (size_t column = 0; column < columns.size(); ++column) {
        if (!dirty[column])
            continue;
        if (!assignments.isEmpty())
            assignments += QLatin1Char(',');
        // The index is valid because setValue marks no column whose tableColumn is negative.
        assignments += quoteIdentifier(schema->columns[static_cast<size_t>(tableColumn[column])].name) + QStringLiteral("=?");
    }
    updateSql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(quoteIdentifier(schema->name), assignments);
    updateSqlColumns = dirty;
    return updateSql;
}

void RecordsetState::updateCurrentRow() {
    Params params;
    for (size_t column = 0; column < columns.size(); ++column) {
        if (dirty[column])
            params.push_back(buffer[column]);
    }
    // An Edit without a changed field runs no statement. Otherwise the values follow column order,
    // as the assignments in updateStatement do.
    if (!params.empty()) {
        if (runForRow(*connection, updateStatement(), std::move(params), rowids[static_cast<size_t>(position)]) == 0)
            raise(err::kRecordDeleted, QStringLiteral("the row was deleted by another statement"));
    }
    const auto first = cells.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(position) * columns.size());
    // The position is still the one edit() copied from, since each move ends the edit.
    std::move(buffer.begin(), buffer.end(), first);
    buffer.clear();
}

void RecordsetState::cancelUpdate() {
    ensureUsable();
    if (editMode == dbEditNone)
        raise(err::kCannotUpdateNotAddNewOrEdit);
    editMode = dbEditNone;
    buffer.clear();
}

void RecordsetState::deleteCurrent() {
    ensureWritable();
    // A pending AddNew or Edit is given up even when one of the checks below raises.
    editMode = dbEditNone;
    if (!hasCurrentRow())
        raise(err::kNoCurrentRecord);
    if (deleted[static_cast<size_t>(position)])
        raise(err::kRecordDeleted);
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(quoteIdentifier(schema->name));
    // The number of changed rows is not looked at: a row that is already gone from the table is
    // simply marked deleted here too.
    runForRow(*connection, sql, {}, rowids[static_cast<size_t>(position)]);
    // The slot stays, so the position and the rowids of the other rows keep matching their cells.
    deleted[static_cast<size_t>(position)] = 1;
    --liveCount;
}

}  // namespace dao::detail
