#pragma once
// The rows of a forward-only recordset. Its statement stays open while the recordset moves on,
// and only the current row is held: a long list is read once, row by row, instead of being
// copied whole first. A value converts when it is first asked for.

#include "runtime/dao/Statement.h"
#include "runtime/dao/StoredRow.h"
#include "runtime/vb/Variant.h"

#include <QByteArrayView>

#include <optional>
#include <string>
#include <vector>

namespace dao::detail {

class ForwardCursor {
public:
    /// Takes the bound statement and steps to its first row; `types` are the field types of its
    /// columns, in order.
    ForwardCursor(Statement statement, std::vector<int> types);

    /// No current row: every row has been passed (or there was none).
    bool atEnd() const { return !statement_; }
    /// The rows reached so far, the current one included.
    qint32 rowsReached() const { return reached_; }
    /// 0-based position of the current row.
    qint32 position() const { return reached_ - 1; }
    /// A value of the current row (there must be one).
    const vb::Variant& value(int column);
    /// Every value of the current row (there must be one), in column order, converted as
    /// value() converts them. A text that repeats the one its column held in the row read so
    /// before gives that row's value again, not a new one made of the same bytes.
    void readRow(std::vector<vb::Variant>& values);
    /// A value of the current row as text, as the engine holds it (UTF-8), valid until the
    /// next step; nothing for Null. A column read so is not read as a value as well.
    std::optional<QByteArrayView> utf8(int column) const;
    /// The current row (there must be one) as the engine stores it.
    StoredRow stored() const { return StoredRow(statement_->get()); }
    /// Steps to the next row; at the end the statement goes back to its connection at once.
    void next();
private:
    /// A text a column held in the last row read whole, and the value it gave.
    struct LastText {
        std::string bytes;
        std::optional<vb::Variant> value;
    };

    void step();
    /// The value of `column` in the current row, that of the last row read whole where its text
    /// is the same: a long list names the same database, path or file in most of its rows, and
    /// making a string of each cost as much as the engine's reading of the row.
    vb::Variant repeatableValue(int column);

    std::optional<Statement> statement_;
    std::vector<int> types_;
    std::vector<vb::Variant> row_;
    std::vector<char> converted_;
    std::vector<LastText> lastTexts_;
    qint32 reached_ = 0;
};

}  // namespace dao::detail
