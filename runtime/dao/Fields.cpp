/*
 * Turns collection calls into calls on a shared FieldsOwner, which finds, appends and rereads the
 * fields. Lookups by name go through an index, and a found field is wrapped in a new Field handle.
 * A collection without an owner raises before the owner is used.
 */
#include "runtime/dao/Fields.h"

#include "runtime/dao/DaoErrors.h"
#include "runtime/dao/DaoState.h"

namespace dao {
namespace {

detail::FieldsOwner& ownerOf(const std::shared_ptr<detail::FieldsOwner>& owner) {
    if (!owner)
        raise(err::kObjectInvalid, QStringLiteral("the field collection is Nothing"));
    return *owner;
}

}  // namespace

Fields::Fields(std::shared_ptr<detail::FieldsOwner> owner) : owner_(std::move(owner)) {}

int Fields::Count() const { return ownerOf(owner_).fieldCount(); }

Field Fields::Item(int index) const {
    // The owner answers an index it has no field for with null, which becomes the error here.
    auto field = ownerOf(owner_).fieldAt(index);
    if (!field)
        raise(err::kItemNotFound, QString::number(index));
    return Field(std::move(field));
}

Field Fields::Item(QStringView name) const {
    const int index = ownerOf(owner_).fieldIndex(name);
    if (index < 0)
        raise(err::kItemNotFound, name.toString());
    // owner_ needs no second null check, as ownerOf() above has raised if it was null.
    return Field(owner_->fieldAt(index));
}

bool Fields::Contains(QStringView name) const { return ownerOf(owner_).fieldIndex(name) >= 0; }

void Fields::Append(const Field& field) {
    if (field.isNothing())
        raise(err::kInvalidArgument, QStringLiteral("Nothing appended to a field collection"));
    ownerOf(owner_).appendField(field.state());
}

void Fields::Refresh() { ownerOf(owner_).refreshFields(); }

}  // namespace dao
