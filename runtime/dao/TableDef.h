#pragma once
// A table definition: made by Database::CreateTableDef, given fields with CreateField and
// Fields().Append, and created in the file by TableDefs::Append. A definition taken from
// TableDefs describes a table that exists; appending a field to it adds the column.

#include "runtime/dao/Field.h"
#include "runtime/dao/Fields.h"

#include <QString>
#include <memory>

namespace dao {

namespace detail {
struct TableDefState;
}

class TableDef {
public:
    TableDef() = default;
    explicit TableDef(std::shared_ptr<detail::TableDefState> state);

    bool isNothing() const { return !state_; }
    QString Name() const;
    /// Only before the definition is appended.
    void setName(const QString& name);

    /// A new field for this table (not yet appended). `size` counts characters for dbText
    /// (1..255; 0 means 255) and is ignored for the other types.
    Field CreateField(const QString& name, int type, qint32 size = 0) const;
    dao::Fields Fields() const;
    /// Number of rows (a table that exists in the file; 0 for a new definition).
    qint32 RecordCount() const;

    const std::shared_ptr<detail::TableDefState>& state() const { return state_; }

private:
    std::shared_ptr<detail::TableDefState> state_;
};

}  // namespace dao
