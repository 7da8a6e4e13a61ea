#pragma once
// The current row of a forward-only recordset as the engine stores it, read without making a
// value of each column: a long list takes its ordinary rows so, each column only where it is
// stored as the program stores it, and reads any other row through its values (Fields,
// ReadRow), which a look here does not change.

#include "runtime/vb/VbDate.h"

#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

struct sqlite3_stmt;

namespace dao {

class Recordset;

class StoredRow {
public:
    /// The row the statement stands on; valid until the recordset moves on or closes.
    explicit StoredRow(sqlite3_stmt* statement) : statement_(statement) {}

    bool isNull(int column) const;
    /// The whole number the column stores; nothing for any other value (Null, a real, a text).
    std::optional<qint64> integer(int column) const;
    /// The text the column stores (UTF-8), valid as the row is; nothing for any other value
    /// (a number is not made a text here).
    std::optional<QByteArrayView> text(int column) const;
    /// The date of a text the column stores as dates are written ("YYYY-MM-DD HH:MM:SS", or
    /// without the seconds or the time), as a Date field reads it; nothing for any other value.
    std::optional<vb::VbDate> date(int column) const;

private:
    sqlite3_stmt* statement_;
};

/// The current row of a forward-only recordset, valid until the recordset moves on; 3251 for
/// the other types of recordset, 3021 where there is no current row.
StoredRow StoredRowOf(const Recordset& rows);

}  // namespace dao
