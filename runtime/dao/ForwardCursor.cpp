#include "runtime/dao/ForwardCursor.h"

#include "runtime/dao/ValueCodec.h"

#include <algorithm>
#include <sqlite3.h>

namespace dao::detail {

ForwardCursor::ForwardCursor(Statement statement, std::vector<int> types)
    : statement_(std::move(statement)), types_(std::move(types)), row_(types_.size()), converted_(types_.size(), 0) {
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

void ForwardCursor::readRow(std::vector<vb::Variant>& values) const {
    values.resize(types_.size());
    for (size_t index = 0; index < types_.size(); ++index)
        values[index] = converted_[index] ? row_[index] : readColumn(statement_->get(), int(index), types_[index]);
}

std::optional<QByteArrayView> ForwardCursor::utf8(int column) const {
    sqlite3_stmt* statement = statement_->get();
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
    std::fill(converted_.begin(), converted_.end(), 0);
}

}  // namespace dao::detail
