#pragma once
// The shared state behind the handle classes (Field, Fields, TableDef, Recordset, Workspace).
// Internal to the database layer.

#include "runtime/dao/ColumnDef.h"
#include "runtime/dao/Connection.h"
#include "runtime/dao/Field.h"
#include "runtime/dao/ForwardCursor.h"
#include "runtime/dao/Params.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

namespace dao::detail {

struct RecordsetState;

struct FieldState {
    ColumnDef def;
    int position = 0;
    bool inFile = false;  // part of a table in the file: its definition can no longer change
    bool inRecordset = false;                 // a column of a recordset, not a definition
    std::weak_ptr<RecordsetState> recordset;
};

/// What a Fields collection lists: the fields of a table definition or of a recordset.
struct FieldsOwner {
    virtual ~FieldsOwner() = default;
    virtual int fieldCount() const = 0;
    virtual std::shared_ptr<FieldState> fieldAt(int index) const = 0;  // nullptr outside
    virtual int fieldIndex(QStringView name) const = 0;                 // -1 when missing
    virtual void appendField(const std::shared_ptr<FieldState>& field) = 0;
    virtual void refreshFields() = 0;
};

struct TableDefState : FieldsOwner, std::enable_shared_from_this<TableDefState> {
    QString name;
    std::shared_ptr<Connection> connection;  // set once the table exists in the file
    std::vector<std::shared_ptr<FieldState>> fields;

    /// The definition of a table in the file, its fields read from the file's schema.
    static std::shared_ptr<TableDefState> fromFile(const std::shared_ptr<Connection>& connection,
                                                   const TableSchema& schema);
    bool isInFile() const { return connection != nullptr; }

    int fieldCount() const override { return static_cast<int>(fields.size()); }
    std::shared_ptr<FieldState> fieldAt(int index) const override;
    int fieldIndex(QStringView name) const override;
    void appendField(const std::shared_ptr<FieldState>& field) override;
    void refreshFields() override;

private:
    void addColumnToFile(const ColumnDef& column);
};

struct RecordsetState : FieldsOwner, std::enable_shared_from_this<RecordsetState> {
    std::shared_ptr<Connection> connection;
    QString sql;
    int type = 0;
    bool closed = false;

    // Columns. `schema` is set for a dynaset over one table: the recordset can then write it.
    std::shared_ptr<const TableSchema> schema;
    std::vector<ColumnDef> columns;
    std::vector<int> tableColumn;  // the column's index in `schema`, -1 when it is computed
    mutable std::vector<std::shared_ptr<FieldState>> fields;  // each made when first asked for
    QHash<QString, int> columnByName;       // by case-folded name
    QHash<QString, int> columnByExactName;  // by the name as the query gives it

    // A forward-only recordset's rows: only the current one, read from the open statement.
    // The rows below stay empty then.
    std::unique_ptr<ForwardCursor> cursor;

    // Rows, one after the other, columns.size() values each.
    std::vector<vb::Variant> cells;
    std::vector<qint64> rowids;
    std::vector<char> deleted;
    int liveCount = 0;
    int position = 0;  // -1 before the first row, rowCount after the last

    // The copy buffer of AddNew and Edit.
    int editMode = 0;
    std::vector<vb::Variant> buffer;
    std::vector<char> dirty;
    qint64 newRowid = 0;
    QString insertSql;               // made at the first insert, the same for every row
    std::vector<int> insertColumns;  // the recordset columns it writes, after the counter
    QString updateSql;                   // the UPDATE made last, kept with
    std::vector<char> updateSqlColumns;  // the changed fields it writes

    static std::shared_ptr<RecordsetState> open(const std::shared_ptr<Connection>& connection,
                                                const QString& sql, const Params& params, int type);

    bool updatable() const { return schema != nullptr; }
    bool forwardOnly() const { return type == dbOpenForwardOnly; }
    int columnIndex(QStringView name) const;  // 3265 when missing
    std::shared_ptr<FieldState> field(int column) const;  // the same Field state on every call
    void ensureUsable() const;                // 3420 when closed
    int rowCount() const { return static_cast<int>(rowids.size()); }  // deleted rows included
    bool hasCurrentRow() const { return position >= 0 && position < rowCount(); }

    vb::Variant value(int column) const;
    void readRow(std::vector<vb::Variant>& values) const;
    std::optional<QByteArrayView> utf8(int column) const;
    StoredRow stored() const;
    void setValue(int column, const vb::Variant& value);

    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();

    void addNew();
    void edit();
    void update();
    void cancelUpdate();
    void deleteCurrent();
    void close();

    int fieldCount() const override { return static_cast<int>(columns.size()); }
    std::shared_ptr<FieldState> fieldAt(int index) const override;
    int fieldIndex(QStringView name) const override;
    void appendField(const std::shared_ptr<FieldState>& field) override;
    void refreshFields() override;

    /// Takes the columns of a layout (shared with the connection's copy).
    void applyLayout(const RecordsetLayout& layout);

private:
    void ensureWritable() const;
    const QString& insertStatement();
    const QString& updateStatement();
    void insertBuffer();
    void updateCurrentRow();
    void appendRow(qint64 rowid, std::vector<vb::Variant>&& values);
};

struct WorkspaceState {
    QString name;
    QString user;
    bool closed = false;
    int depth = 0;
    std::vector<std::weak_ptr<Connection>> connections;

    std::vector<std::shared_ptr<Connection>> openConnections();
    void ensureOpen() const;
};

}  // namespace dao::detail
