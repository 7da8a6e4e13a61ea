#pragma once
// Values between vb::Variant and SQLite: binding parameters, reading columns by field type,
// and checking a value against the field it is written to.

#include "runtime/dao/BoundTexts.h"
#include "runtime/dao/ColumnDef.h"
#include "runtime/vb/Variant.h"

#include <optional>

struct sqlite3_stmt;
struct sqlite3_value;

namespace dao::detail {

/// The most bytes a date's stored text takes: "YYYY-MM-DD HH:MM:SS", or beyond the years the
/// program uses a year of up to 20 characters.
inline constexpr size_t kLongestDateBytes = 40;
/// Writes the text a date is stored as ("YYYY-MM-DD HH:MM:SS", as VbDate::toStorageText
/// writes it) to `out`, which has room for kLongestDateBytes; the bytes written.
size_t writeStoredDate(vb::VbDate date, char* out);
/// Writes the time of a stored date, "HH:MM:SS" of the second of its day, to `out`.
void writeStoredTime(qint32 second, char* out);

/// The most bytes that binding `value` places among a statement's texts.
size_t boundTextBytes(const vb::Variant& value);
/// Binds one parameter (1-based): Null and Empty as NULL, Booleans as 1/0, Integer and Long as
/// integers, Double as real, Date as "YYYY-MM-DD HH:MM:SS", String as text. A text is placed in
/// `texts` (which must hold it until the binding goes) where they have room for it. Returns
/// SQLite's code.
int bindValue(sqlite3_stmt* statement, int index, const vb::Variant& value, BoundTexts& texts);

/// Reads column `column` of the current row as a value of field type `type` (0: by the
/// value's own storage class).
vb::Variant readColumn(sqlite3_stmt* statement, int column, int type);
/// The same for a column's value taken from its row already (sqlite3_column_value).
vb::Variant readValue(sqlite3_value* value, int type);
/// The date a Date field reads from a text stored as dates are written; nothing for any other
/// value (a number, a text of another form, which the field reads otherwise or not as a date).
std::optional<vb::VbDate> storedDate(sqlite3_value* value);

/// The value as the field stores it, or raises: 3163 for a Text longer than the field, 6 for a
/// number outside an Integer or Long, 3421 for a value that does not convert. Empty text
/// becomes Null; Null and Empty become False for a Boolean.
vb::Variant valueForField(const ColumnDef& field, const vb::Variant& value);

/// The value a new row starts with in the field: its default expression evaluated (Now() from
/// the program's clock), False for a Boolean without one, else Null.
vb::Variant defaultForField(const ColumnDef& field);

}  // namespace dao::detail
