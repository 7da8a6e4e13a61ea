#pragma once
// A field: either a column definition of a table (name, type, size, attributes, default value)
// or a column of an open recordset, whose Value reads and writes the current row.
//
// Field is a handle, like the engine's object references: copies refer to the same field, and
// a default-constructed Field is Nothing. To copy one recordset's value into another write
// `rs2["Note"] = rs1["Note"]` (FieldValue, below) or `f2.setValue(f1.Value())`; Null is copied
// as Null.

#include "runtime/dao/DaoConstants.h"
#include "runtime/vb/Variant.h"

#include <QString>
#include <QStringView>
#include <memory>

namespace dao {

namespace detail {
struct FieldState;
}

class Field {
public:
    Field() = default;
    explicit Field(std::shared_ptr<detail::FieldState> state);

    bool isNothing() const { return !state_; }

    /// The stored name, in the letter case it was created with.
    QString Name() const;
    /// dbBoolean, dbInteger, dbLong, dbDouble, dbDate, dbText or dbMemo (0 for a computed column
    /// whose values carry their own type).
    int Type() const;
    /// Characters of a Text field; the byte width of the other types as the engine reports it.
    qint32 Size() const;
    /// dbAutoIncrField for the table's counter field, plus dbVariableField on Text fields.
    qint32 Attributes() const;
    /// The default value as an expression text: "True", "0", "Now()", "\"text\"", or "".
    QString DefaultValue() const;
    /// 0-based position in its table or recordset.
    int OrdinalPosition() const;

    /// Only before the field is appended to a table (error 3219 afterwards).
    void setAttributes(qint32 attributes);
    void setDefaultValue(const QString& expression);
    void setSize(qint32 size);

    /// The value in the current row of the recordset (3021 when there is none, 3219 for a
    /// field of a table definition).
    vb::Variant Value() const;
    /// Writes the copy buffer of the recordset after AddNew or Edit (3020 otherwise). Checks
    /// the value against the field: 3163 for a Text longer than its size, 6 for a number
    /// outside an Integer or Long, 3421 for a value that does not convert. An empty text is
    /// stored as Null; Null written to a Boolean stores False (a Boolean holds no Null).
    void setValue(const vb::Variant& value);
    bool isNull() const { return Value().isNull(); }

    const std::shared_ptr<detail::FieldState>& state() const { return state_; }

private:
    std::shared_ptr<detail::FieldState> state_;
};

/// A recordset field addressed for its value: `rs["Type"] = qint16(3)`, `vb::Variant v = rs["Type"]`,
/// and `rs2["Note"] = rs1["Note"]`, which copies the value (Null included).
class FieldValue {
public:
    explicit FieldValue(Field field) : field_(std::move(field)) {}
    FieldValue(const FieldValue&) = default;

    FieldValue& operator=(const vb::Variant& value) { field_.setValue(value); return *this; }
    FieldValue& operator=(const FieldValue& other) { field_.setValue(other.Value()); return *this; }

    vb::Variant Value() const { return field_.Value(); }
    operator vb::Variant() const { return field_.Value(); }  // NOLINT(google-explicit-constructor)
    bool isNull() const { return field_.isNull(); }
    const Field& field() const { return field_; }

private:
    Field field_;
};

}  // namespace dao
