// Moving through a recordset's rows and reading its values.

#include "runtime/dao/DaoErrors.h"
#include "runtime/dao/DaoState.h"

namespace dao::detail {
namespace {

[[noreturn]] void raiseNoCurrentRecord() { raise(err::kNoCurrentRecord); }

[[noreturn]] void raiseForwardOnly() { raise(err::kNotSupported, QStringLiteral("a forward-only recordset moves only to the next row")); }

}  // namespace

// While editing, the buffer comes before the checks on the current row, so the fields of a new row
// can be read even in an empty recordset. The column must be within fieldCount().
vb::Variant RecordsetState::value(int column) const {
    ensureUsable();
    if (forwardOnly()) {
        if (cursor->atEnd())
            raiseNoCurrentRecord();
        return cursor->value(column);
    }
    if (editMode != dbEditNone)
        return buffer[static_cast<size_t>(column)];
    if (!hasCurrentRow())
        raiseNoCurrentRecord();
    if (deleted[static_cast<size_t>(position)])
        raise(err::kRecordDeleted);
    return cells[static_cast<size_t>(position) * columns.size() + static_cast<size_t>(column)];
}

void RecordsetState::readRow(std::vector<vb::Variant>& values) const {
    if (forwardOnly()) {
        // Must come before the cursor is touched, as close() resets it.
        ensureUsable();
        if (cursor->atEnd())
            raiseNoCurrentRecord();
        cursor->readRow(values);
        return;
    }
    values.resize(columns.size());
    // value() repeats its checks for each column, so a closed recordset or a deleted row raises
    // here, and a pending edit gives the buffer's values.
    for (size_t column = 0; column < columns.size(); ++column)
        values[column] = value(int(column));
}

std::optional<QByteArrayView> RecordsetState::utf8(int column) const {
    ensureUsable();
    if (!forwardOnly())
        raise(err::kNotSupported, QStringLiteral("only a forward-only recordset gives its texts as stored"));
    if (column < 0 || column >= fieldCount())
        raise(err::kItemNotFound, QString::number(column));
    if (cursor->atEnd())
        raiseNoCurrentRecord();
    return cursor->utf8(column);
}

StoredRow RecordsetState::stored() const {
    ensureUsable();
    if (!forwardOnly())
        raise(err::kNotSupported, QStringLiteral("only a forward-only recordset gives its row as stored"));
    if (cursor->atEnd())
        raiseNoCurrentRecord();
    return cursor->stored();
}

void RecordsetState::moveFirst() {
    ensureUsable();
    if (forwardOnly())
        raiseForwardOnly();
    editMode = dbEditNone;  // moving gives up the copy buffer, as the engine does
    if (liveCount == 0)
        raiseNoCurrentRecord();
    position = 0;
    // Needs no bounds check: liveCount above 0 means that some slot is not deleted.
    while (deleted[static_cast<size_t>(position)])
        ++position;
}

void RecordsetState::moveLast() {
    ensureUsable();
    if (forwardOnly())
        raiseForwardOnly();
    editMode = dbEditNone;
    if (liveCount == 0)
        raiseNoCurrentRecord();
    position = rowCount() - 1;
    while (deleted[static_cast<size_t>(position)])
        --position;
}

void RecordsetState::moveNext() {
    ensureUsable();
    if (forwardOnly()) {
        if (cursor->atEnd())
            raiseNoCurrentRecord();
        cursor->next();
        return;
    }
    editMode = dbEditNone;
    if (liveCount == 0 || position >= rowCount())
        raiseNoCurrentRecord();
    // Skips deleted slots: with flags 0, 1, 1, 0 a move from 0 lands on 3. If no live row follows,
    // it stops at rowCount(), which is Eof. The range test comes first so that the flags are not
    // read past their end.
    do {
        ++position;
    } while (position < rowCount() && deleted[static_cast<size_t>(position)]);
}

void RecordsetState::movePrevious() {
    ensureUsable();
    if (forwardOnly())
        raiseForwardOnly();
    editMode = dbEditNone;
    if (liveCount == 0 || position < 0)
        raiseNoCurrentRecord();
    // Mirrors moveNext: from the end it lands on the last live row, and with none before it stops
    // at -1, which is Bof.
    do {
        --position;
    } while (position >= 0 && deleted[static_cast<size_t>(position)]);
}

void RecordsetState::close() {
    closed = true;
    // Lets go of the statement that a forward-only recordset reads from.
    cursor.reset();
    editMode = dbEditNone;
    cells.clear();
    // clear() alone would keep the memory of the copied rows for as long as some handle refers to
    // this state.
    cells.shrink_to_fit();
    rowids.clear();
    deleted.clear();
    buffer.clear();
    liveCount = 0;
}

}  // namespace dao::detail
