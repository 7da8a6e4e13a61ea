/*
 * Puts the program's handle over a shared TableDefState: copies of a TableDef share one state, so
 * a rename through one shows in the others. Name, setName, CreateField and RecordCount go through
 * stateOf, which raises kObjectInvalid for a handle made without a state.
 */
#include "runtime/dao/TableDef.h"

#include "runtime/dao/DaoErrors.h"
#include "runtime/dao/DaoState.h"

#include <sqlite3.h>

namespace dao {
namespace {

detail::TableDefState& stateOf(const std::shared_ptr<detail::TableDefState>& state) {
    if (!state)
        raise(err::kObjectInvalid, QStringLiteral("the table definition is Nothing"));
    return *state;
}

}  // namespace

TableDef::TableDef(std::shared_ptr<detail::TableDefState> state) : state_(std::move(state)) {}

QString TableDef::Name() const { return stateOf(state_).name; }

void TableDef::setName(const QString& name) {
    if (stateOf(state_).isInFile())
        raise(err::kInvalidOperation, QStringLiteral("table %1 already exists").arg(state_->name));
    state_->name = name;
}

Field TableDef::CreateField(const QString& name, int type, qint32 size) const {
    // Called only for its check; the new field keeps no link to this table until it is appended.
    stateOf(state_);
    auto field = std::make_shared<detail::FieldState>();
    field->def.name = name;
    field->def.type = type;
    // A dbText size of 0 becomes kMaxTextSize and 50 stays 50; a size out of range is not refused
    // here but when columnDeclaration checks the field.
    field->def.size = type == dbText ? (size == 0 ? kMaxTextSize : size) : detail::standardSize(type);
    if (type == dbText)
        field->def.attributes = dbVariableField;
    return Field(std::move(field));
}

dao::Fields TableDef::Fields() const { return dao::Fields(std::shared_ptr<detail::FieldsOwner>(state_)); }

qint32 TableDef::RecordCount() const {
    detail::TableDefState& state = stateOf(state_);
    if (!state.isInFile())
        return 0;
    detail::Statement statement =
        state.connection->prepare(QStringLiteral("SELECT count(*) FROM ") + detail::quoteIdentifier(state.name));
    statement.bind({});
    return statement.step() ? sqlite3_column_int(statement.get(), 0) : 0;
}

}  // namespace dao
