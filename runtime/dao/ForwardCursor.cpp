/*
 * Steps through a statement and converts the columns of its current row on demand. value() caches
 * each conversion until the next step, and readRow() uses that cache before falling back on the
 * last text kept for each column. The statement's presence marks a current row, so next() and the
 * readers need atEnd() to be false.
 */
#include "runtime/dao/ForwardCursor.h"

#include "runtime/dao/ValueCodec.h"

#include <algorithm>
#include <sqlite3.h>

namespace dao::detail {

ForwardCursor::ForwardCursor(Statement statement, std::vector<int> types)
    : statement_(std::move(statement)), types_(std::move(types)), row_(types_.size()), converted_(types_.size(), 0),
      lastTexts_(types_.size()) {
    // With two rows, reached_ is 1 and position() 0 after this; the step past the end leaves
    // reached_ at 2.
    step();
}

const vb::Variant& ForwardCursor::value(int column) {
    const auto index = static_cast<size_t>(column);
    if (!converted_[index]) {
        row_[index] = readColumn(statement_->get(), column, types_[index]);
        converted_[index] = 1;
    }
    return row_[index];
}

void ForwardCursor::readRow(std::vector<vb::Variant>& values) {
    values.resize(types_.size());
    for (size_t index = 0; index < types_.size(); ++index)
        values[index] = converted_[index] ? row_[index] : repeatableValue(int(index));
}

vb::Variant ForwardCursor::repeatableValue(int column) {
    sqlite3_value* value = sqlite3_column_value(statement_->get(), column);
    const int type = types_[size_t(column)];
    // The value a text gives depends on its bytes and the column's type alone; other storage
    // classes cost no string to read.
    if (sqlite3_value_type(value) != SQLITE_TEXT) return readValue(value, type);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    const QByteArrayView bytes(text, sqlite3_value_bytes(value));
    LastText& last = lastTexts_[size_t(column)];
    // The bytes are compared before a string is made, so a repeated text costs only the
    // comparison.
    if (last.value && QByteArrayView(last.bytes) == bytes) return *last.value;
    last.value = readValue(value, type);
    last.bytes.assign(bytes.data(), size_t(bytes.size()));
    return *last.value;
}

std::optional<QByteArrayView> ForwardCursor::utf8(int column) const {
    sqlite3_stmt* statement = statement_->get();
    // The type is asked before the text, since sqlite3_column_text may convert the value. An empty
    // text gives an empty view, not nullopt.
    if (sqlite3_column_type(statement, column) == SQLITE_NULL) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return QByteArrayView(text, sqlite3_column_bytes(statement, column));
}

void ForwardCursor::next() { step(); }

void ForwardCursor::step() {
    if (!statement_->step()) {
        statement_.reset();
        return;
    }
    ++reached_;
    // Clearing the flags is enough: old entries in row_ are overwritten before value() returns
    // them.
    std::fill(converted_.begin(), converted_.end(), 0);
}

}  // namespace dao::detail
