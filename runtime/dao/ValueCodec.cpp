#include "runtime/dao/ValueCodec.h"

#include "runtime/dao/DaoConstants.h"
#include "runtime/dao/DaoErrors.h"
#include "runtime/vb/Clock.h"

#include <limits>
#include <sqlite3.h>

namespace dao::detail {
namespace {

QString textOf(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
}

vb::Variant integerValue(sqlite3_int64 value) {
    if (value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max())
        return vb::Variant(static_cast<qint32>(value));
    return vb::Variant(static_cast<double>(value));
}

vb::Variant untypedValue(sqlite3_stmt* statement, int column, int storage) {
    switch (storage) {
    case SQLITE_INTEGER: return integerValue(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT: return vb::Variant(sqlite3_column_double(statement, column));
    case SQLITE_NULL: return vb::Variant::Null();
    default: return vb::Variant(textOf(statement, column));
    }
}

vb::Variant dateValue(sqlite3_stmt* statement, int column, int storage) {
    if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
        return vb::Variant(vb::VbDate::fromOADate(sqlite3_column_double(statement, column)));
    const QString text = textOf(statement, column);
    if (const auto date = vb::VbDate::fromStorageText(text))
        return vb::Variant(*date);
    return vb::Variant(text);  // not a date this layer wrote: hand it over as it is
}

vb::Variant typedValue(sqlite3_stmt* statement, int column, int type, int storage) {
    const bool isNumber = storage == SQLITE_INTEGER || storage == SQLITE_FLOAT;
    switch (type) {
    case dbBoolean:
        if (isNumber)
            return vb::Variant(sqlite3_column_double(statement, column) != 0);
        break;
    case dbInteger:
        if (storage == SQLITE_INTEGER) {
            const sqlite3_int64 value = sqlite3_column_int64(statement, column);
            if (value >= -32768 && value <= 32767)
                return vb::Variant(static_cast<qint16>(value));
        }
        break;
    case dbLong:
        if (storage == SQLITE_INTEGER)
            return integerValue(sqlite3_column_int64(statement, column));
        break;
    case dbDouble:
        if (isNumber)
            return vb::Variant(sqlite3_column_double(statement, column));
        break;
    case dbDate: return dateValue(statement, column, storage);
    case dbText:
    case dbMemo:
        if (storage == SQLITE_TEXT)
            return vb::Variant(textOf(statement, column));
        if (isNumber)
            return vb::Variant(textOf(statement, column));
        break;
    default: break;
    }
    return untypedValue(statement, column, storage);
}

[[noreturn]] void raiseConversion(const ColumnDef& field, const vb::Variant& value) {
    raise(err::kDataTypeConversion,
          QStringLiteral("field %1 of type %2 given a %3").arg(field.name).arg(field.type).arg(value.typeName()));
}

vb::Variant textForField(const ColumnDef& field, const vb::Variant& value) {
    QString text = value.toString();
    if (text.isEmpty())
        return vb::Variant::Null();
    const qint32 size = field.size > 0 ? field.size : kMaxTextSize;
    if (field.type == dbText && text.size() > size)
        raise(err::kFieldTooSmall, QStringLiteral("field %1 holds %2 characters, given %3")
                                       .arg(field.name)
                                       .arg(size)
                                       .arg(text.size()));
    return vb::Variant(std::move(text));
}

vb::Variant convertForField(const ColumnDef& field, const vb::Variant& value) {
    switch (field.type) {
    case dbBoolean: return vb::Variant(value.toBool());
    case dbInteger: return vb::Variant(value.toInteger());
    case dbLong: return vb::Variant(value.toLong());
    case dbDouble: return vb::Variant(value.toDouble());
    case dbDate: return vb::Variant(value.toDate());
    case dbText:
    case dbMemo: return textForField(field, value);
    default: return value;
    }
}

}  // namespace

int bindValue(sqlite3_stmt* statement, int index, const vb::Variant& value) {
    using Type = vb::Variant::Type;
    switch (value.type()) {
    case Type::Empty:
    case Type::Null: return sqlite3_bind_null(statement, index);
    case Type::Boolean: return sqlite3_bind_int(statement, index, value.toBool() ? 1 : 0);
    case Type::Integer:
    case Type::Long: return sqlite3_bind_int64(statement, index, value.toLong());
    case Type::Double: return sqlite3_bind_double(statement, index, value.toDouble());
    case Type::Date: {
        const QByteArray text = value.toDate().toStorageText().toUtf8();
        return sqlite3_bind_text(statement, index, text.constData(), static_cast<int>(text.size()),
                                 SQLITE_TRANSIENT);
    }
    case Type::String: {
        const QByteArray text = value.stringIf()->toUtf8();
        return sqlite3_bind_text(statement, index, text.constData(), static_cast<int>(text.size()),
                                 SQLITE_TRANSIENT);
    }
    }
    return SQLITE_MISUSE;
}

vb::Variant readColumn(sqlite3_stmt* statement, int column, int type) {
    const int storage = sqlite3_column_type(statement, column);
    if (storage == SQLITE_NULL)
        return vb::Variant::Null();
    return type == 0 ? untypedValue(statement, column, storage) : typedValue(statement, column, type, storage);
}

vb::Variant valueForField(const ColumnDef& field, const vb::Variant& value) {
    if (value.isNull() || value.isEmpty())
        return field.type == dbBoolean ? vb::Variant(false) : vb::Variant::Null();
    try {
        return convertForField(field, value);
    } catch (const vb::VbError& error) {
        if (error.number() == vb::err::kTypeMismatch || error.number() == vb::err::kInvalidProcedureCall)
            raiseConversion(field, value);
        if (error.number() == vb::err::kOverflow)
            raise(err::kOverflow, QStringLiteral("field %1").arg(field.name));
        throw;
    }
}

vb::Variant defaultForField(const ColumnDef& field) {
    QString expression = field.defaultValue.trimmed();
    if (expression.startsWith(QLatin1Char('=')))
        expression = expression.mid(1).trimmed();
    const QString lower = expression.toLower();
    if (expression.isEmpty())
        return field.type == dbBoolean ? vb::Variant(false) : vb::Variant::Null();
    if (lower == QLatin1String("now()") || lower == QLatin1String("now"))
        return valueForField(field, vb::Variant(vb::Now()));
    if (lower == QLatin1String("date()") || lower == QLatin1String("date"))
        return valueForField(field, vb::Variant(vb::Today()));
    if (lower == QLatin1String("true") || lower == QLatin1String("yes") || lower == QLatin1String("on"))
        return valueForField(field, vb::Variant(true));
    if (lower == QLatin1String("false") || lower == QLatin1String("no") || lower == QLatin1String("off"))
        return valueForField(field, vb::Variant(false));
    if (expression.size() >= 2 && (expression.front() == QLatin1Char('"') || expression.front() == QLatin1Char('\'')))
        return valueForField(field, vb::Variant(expression.mid(1, expression.size() - 2)));
    bool isNumber = false;
    const double number = expression.toDouble(&isNumber);
    return isNumber ? valueForField(field, vb::Variant(number)) : vb::Variant::Null();
}

}  // namespace dao::detail
