/*
 * Forwards calls on a field to its shared FieldState, which holds the definition, the position and
 * a weak link to a recordset. Getters need only a state, while setters of the definition also need
 * inFile to be false. Values pass through the recordset, addressed by the field's position, so
 * they depend on its current row.
 */
#include "runtime/dao/Field.h"

#include "runtime/dao/DaoErrors.h"
#include "runtime/dao/DaoState.h"

namespace dao {
namespace {

const detail::FieldState& stateOf(const std::shared_ptr<detail::FieldState>& state) {
    if (!state)
        raise(err::kObjectInvalid, QStringLiteral("the field is Nothing"));
    return *state;
}

detail::FieldState& changeableState(const std::shared_ptr<detail::FieldState>& state) {
    // Called for its null check alone, which must come before state is dereferenced.
    stateOf(state);
    if (state->inFile)
        raise(err::kInvalidOperation, QStringLiteral("field %1 is already part of a table").arg(state->def.name));
    return *state;
}

std::shared_ptr<detail::RecordsetState> recordsetOf(const detail::FieldState& field) {
    if (!field.inRecordset)
        raise(err::kInvalidOperation, QStringLiteral("field %1 is a definition, it holds no value").arg(field.def.name));
    // The field does not keep its recordset alive. The returned shared pointer does so until the
    // caller's value() or setValue() call has ended; once the recordset is destroyed, lock() gives
    // null and the call raises.
    auto recordset = field.recordset.lock();
    if (!recordset)
        raise(err::kObjectInvalid, QStringLiteral("the recordset of field %1 is gone").arg(field.def.name));
    return recordset;
}

}  // namespace

Field::Field(std::shared_ptr<detail::FieldState> state) : state_(std::move(state)) {}

QString Field::Name() const { return stateOf(state_).def.name; }
int Field::Type() const { return stateOf(state_).def.type; }
qint32 Field::Size() const { return stateOf(state_).def.size; }
qint32 Field::Attributes() const { return stateOf(state_).def.attributes; }
QString Field::DefaultValue() const { return stateOf(state_).def.defaultValue; }
int Field::OrdinalPosition() const { return stateOf(state_).position; }

void Field::setAttributes(qint32 attributes) { changeableState(state_).def.attributes = attributes; }
void Field::setDefaultValue(const QString& expression) { changeableState(state_).def.defaultValue = expression; }
void Field::setSize(qint32 size) { changeableState(state_).def.size = size; }

vb::Variant Field::Value() const {
    const detail::FieldState& field = stateOf(state_);
    return recordsetOf(field)->value(field.position);
}

void Field::setValue(const vb::Variant& value) {
    const detail::FieldState& field = stateOf(state_);
    recordsetOf(field)->setValue(field.position, value);
}

}  // namespace dao
