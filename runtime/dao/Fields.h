#pragma once
// The fields of a table definition or of a recordset. Names match without regard to letter
// case; a missing name raises 3265 (item not found in this collection).

#include "runtime/dao/Field.h"

#include <QString>
#include <QStringView>
#include <memory>

namespace dao {

namespace detail {
struct FieldsOwner;
}

class Fields {
public:
    Fields() = default;
    explicit Fields(std::shared_ptr<detail::FieldsOwner> owner);

    int Count() const;
    Field Item(int index) const;          // 0-based; 3265 outside the range
    Field Item(QStringView name) const;   // 3265 when missing
    Field operator[](QStringView name) const { return Item(name); }
    Field operator[](int index) const { return Item(index); }
    /// True when a field of that name exists (no error).
    bool Contains(QStringView name) const;

    /// Appends a field made by TableDef::CreateField. On a table that exists in the file the
    /// column is added at once (after the existing ones), inside the workspace's transaction
    /// when one is open. A counter field cannot be added to an existing table (3219); a name
    /// already present raises 3191.
    void Append(const Field& field);
    /// Reads the definitions again from the file (table definitions only).
    void Refresh();

private:
    std::shared_ptr<detail::FieldsOwner> owner_;
};

}  // namespace dao
