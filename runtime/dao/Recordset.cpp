/*
 * Passes each call on the handle to the RecordsetState that its copies share, so a move or an edit
 * through one copy shows in the others. A handle without a state raises kObjectInvalid, except in
 * Close, which ignores it. Questions about position and count are answered by the cursor of a
 * forward-only recordset and by the copied rows of the other types. Among those rows a deleted one
 * keeps its slot and is only flagged, so slot numbers and live counts can differ.
 */
#include "runtime/dao/Recordset.h"

#include "runtime/dao/DaoErrors.h"
#include "runtime/dao/DaoState.h"

namespace dao {
namespace {

// Checks for Nothing only; the state's own methods, which the moves and edits go to, check for a
// closed recordset.
detail::RecordsetState& stateOf(const std::shared_ptr<detail::RecordsetState>& state) {
    if (!state)
        raise(err::kObjectInvalid, QStringLiteral("the recordset is Nothing"));
    return *state;
}

const detail::RecordsetState& usableState(const std::shared_ptr<detail::RecordsetState>& state) {
    stateOf(state).ensureUsable();
    return *state;
}

}  // namespace

Recordset::Recordset(std::shared_ptr<detail::RecordsetState> state) : state_(std::move(state)) {}

// Neither this nor Name asks whether the recordset is closed, so both still answer after Close.
int Recordset::Type() const { return stateOf(state_).type; }
QString Recordset::Name() const { return stateOf(state_).sql; }
bool Recordset::Updatable() const { return usableState(state_).updatable() && !state_->connection->isReadOnly(); }

bool Recordset::Eof() const {
    const auto& state = usableState(state_);
    if (state.forwardOnly())
        return state.cursor->atEnd();
    // With no live row left both Eof and Bof are true, even while the slots of deleted rows
    // remain.
    return state.liveCount == 0 || state.position >= state.rowCount();
}

bool Recordset::Bof() const {
    const auto& state = usableState(state_);
    // Once a row has been reached this stays false, as a forward-only recordset cannot go back.
    if (state.forwardOnly())
        return state.cursor->atEnd() && state.cursor->rowsReached() == 0;
    return state.liveCount == 0 || state.position < 0;
}

qint32 Recordset::RecordCount() const {
    const auto& state = usableState(state_);
    return state.forwardOnly() ? state.cursor->rowsReached() : state.liveCount;
}

qint32 Recordset::AbsolutePosition() const {
    const auto& state = usableState(state_);
    if (state.forwardOnly())
        return state.cursor->atEnd() ? -1 : state.cursor->position();
    if (!state.hasCurrentRow())
        return -1;
    // Deleted slots before the current one do not count: with flags 0, 1, 0 and position 2 the
    // answer is 1.
    qint32 live = 0;
    for (int row = 0; row < state.position; ++row)
        live += state.deleted[static_cast<size_t>(row)] ? 0 : 1;
    return live;
}

void Recordset::MoveFirst() { stateOf(state_).moveFirst(); }
void Recordset::MoveLast() { stateOf(state_).moveLast(); }
void Recordset::MoveNext() { stateOf(state_).moveNext(); }
void Recordset::MovePrevious() { stateOf(state_).movePrevious(); }
void Recordset::AddNew() { stateOf(state_).addNew(); }
void Recordset::Edit() { stateOf(state_).edit(); }
void Recordset::Update() { stateOf(state_).update(); }
void Recordset::CancelUpdate() { stateOf(state_).cancelUpdate(); }
void Recordset::Delete() { stateOf(state_).deleteCurrent(); }
void Recordset::ReadRow(std::vector<vb::Variant>& values) const { stateOf(state_).readRow(values); }
std::optional<QByteArrayView> Recordset::Utf8(int index) const { return stateOf(state_).utf8(index); }
int Recordset::EditMode() const { return usableState(state_).editMode; }

dao::Fields Recordset::Fields() const {
    usableState(state_);
    return dao::Fields(std::shared_ptr<detail::FieldsOwner>(state_));
}

Field Recordset::Fields(QStringView name) const {
    const auto& state = usableState(state_);
    return Field(state.field(state.columnIndex(name)));
}

Field Recordset::Fields(int index) const {
    const auto& state = usableState(state_);
    if (index < 0 || index >= state.fieldCount())
        raise(err::kItemNotFound, QString::number(index));
    return Field(state.field(index));
}

void Recordset::Close() {
    if (state_)
        state_->close();
}

}  // namespace dao
