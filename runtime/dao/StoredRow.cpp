/*
 * Looks at the row a prepared statement stands on and hands out a column only when it is stored in
 * the form asked for. Each reader checks the storage class before it takes the value, so a
 * mismatch gives nothing rather than a converted value.
 */
#include "runtime/dao/StoredRow.h"

#include "runtime/dao/DaoErrors.h"
#include "runtime/dao/DaoState.h"
#include "runtime/dao/Recordset.h"
#include "runtime/dao/ValueCodec.h"

#include <sqlite3.h>

namespace dao {

// Each column is looked at through its sqlite3_value, as the values are read (ValueCodec.cpp).

bool StoredRow::isNull(int column) const {
    return sqlite3_value_type(sqlite3_column_value(statement_, column)) == SQLITE_NULL;
}

std::optional<qint64> StoredRow::integer(int column) const {
    sqlite3_value* value = sqlite3_column_value(statement_, column);
    if (sqlite3_value_type(value) != SQLITE_INTEGER) return std::nullopt;
    // All 64 bits come back: 3000000000 stays whole here, where readValue would give a double.
    return sqlite3_value_int64(value);
}

std::optional<QByteArrayView> StoredRow::text(int column) const {
    sqlite3_value* value = sqlite3_column_value(statement_, column);
    if (sqlite3_value_type(value) != SQLITE_TEXT) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    // The text is asked for before its length, so that the length is that of the UTF-8 form.
    return QByteArrayView(text, sqlite3_value_bytes(value));
}

std::optional<vb::VbDate> StoredRow::date(int column) const {
    return detail::storedDate(sqlite3_column_value(statement_, column));
}

StoredRow StoredRowOf(const Recordset& rows) {
    if (!rows.state()) raise(err::kObjectInvalid, QStringLiteral("the recordset is Nothing"));
    return rows.state()->stored();
}

}  // namespace dao
