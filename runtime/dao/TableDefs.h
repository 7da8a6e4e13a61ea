#pragma once
// The tables of a database (the engine's own sqlite_* tables are not listed). Names match
// without regard to letter case; a missing name raises 3265.

#include "runtime/dao/TableDef.h"

#include <QString>
#include <QStringView>
#include <memory>

namespace dao {

namespace detail {
class Connection;
}

class TableDefs {
public:
    TableDefs() = default;
    explicit TableDefs(std::shared_ptr<detail::Connection> connection);

    int Count() const;
    TableDef Item(int index) const;          // 0-based, in creation order; 3265 outside
    TableDef Item(QStringView name) const;   // 3265 when missing
    TableDef operator[](QStringView name) const { return Item(name); }
    TableDef operator[](int index) const { return Item(index); }
    bool Contains(QStringView name) const;

    /// Creates the table of a new definition in the file, inside the workspace's transaction
    /// when one is open. 3010 when a table of that name exists, 3219 for a definition without
    /// fields or one that already exists in a file.
    void Append(const TableDef& table);
    /// Drops a table and its rows (3265 when missing).
    void Delete(QStringView name);
    /// Reads the list again (the collection always reads the file; kept for callers).
    void Refresh();

private:
    std::shared_ptr<detail::Connection> connection_;
};

}  // namespace dao
