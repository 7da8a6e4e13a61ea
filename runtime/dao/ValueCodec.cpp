#include "runtime/dao/ValueCodec.h"

#include "runtime/dao/DaoConstants.h"
#include "runtime/dao/DaoErrors.h"
#include "runtime/vb/CivilCalendar.h"
#include "runtime/vb/Clock.h"
#include "runtime/vb/StorageTextDate.h"
#include "runtime/vb/VbError.h"

#include <QStringEncoder>
#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <sqlite3.h>

namespace dao::detail {
namespace {

// Columns are read through their sqlite3_value: one lookup of the column per cell instead of
// one per call. Each connection is used by one thread only, so the unprotected value is safe.

QString textOf(sqlite3_value* value) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return QString::fromUtf8(text, sqlite3_value_bytes(value));
}

vb::Variant integerValue(sqlite3_int64 value) {
    if (value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max())
        return vb::Variant(static_cast<qint32>(value));
    return vb::Variant(static_cast<double>(value));
}

vb::Variant untypedValue(sqlite3_value* value, int storage) {
    switch (storage) {
    case SQLITE_INTEGER: return integerValue(sqlite3_value_int64(value));
    case SQLITE_FLOAT: return vb::Variant(sqlite3_value_double(value));
    case SQLITE_NULL: return vb::Variant::Null();
    default: return vb::Variant(textOf(value));
    }
}

/// The date a short ASCII text gives, read without making a QString first (stored dates are
/// such texts, and a table of them has one in most rows). `isShortAscii` tells whether the
/// text was one; any other text is left to the general reading.
std::optional<vb::VbDate> shortAsciiDate(sqlite3_value* value, bool* isShortAscii) {
    constexpr int kLongestDateText = 19;  // "YYYY-MM-DD HH:MM:SS"
    *isShortAscii = false;
    const auto* text = sqlite3_value_text(value);
    const int bytes = sqlite3_value_bytes(value);
    if (!text || bytes > kLongestDateText)
        return std::nullopt;
    for (int i = 0; i < bytes; ++i) {
        if (text[i] >= 0x80)
            return std::nullopt;
    }
    *isShortAscii = true;
    return vb::StorageTextDate(QLatin1StringView(reinterpret_cast<const char*>(text), bytes));
}

vb::Variant dateValue(sqlite3_value* value, int storage) {
    if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) {
        if (const std::optional<vb::VbDate> date = vb::DateOfNumber(sqlite3_value_double(value)))
            return vb::Variant(*date);
        // Outside the years 100..9999 (another program's number, infinity): the value goes
        // over as the number it is, so only a reader that takes it as a date fails, never the
        // reading of the rows, and no reader takes it for some other date.
        return untypedValue(value, storage);
    }
    bool isShortAscii = false;
    if (const auto date = shortAsciiDate(value, &isShortAscii))
        return vb::Variant(*date);
    const QString text = textOf(value);
    if (!isShortAscii) {
        if (const auto date = vb::VbDate::fromStorageText(text))
            return vb::Variant(*date);
    }
    return vb::Variant(text);  // not a date this layer wrote: hand it over as it is
}

vb::Variant typedValue(sqlite3_value* value, int type, int storage) {
    const bool isNumber = storage == SQLITE_INTEGER || storage == SQLITE_FLOAT;
    switch (type) {
    case dbBoolean:
        if (isNumber)
            return vb::Variant(sqlite3_value_double(value) != 0);
        break;
    case dbInteger:
        if (storage == SQLITE_INTEGER) {
            const sqlite3_int64 number = sqlite3_value_int64(value);
            if (number >= -32768 && number <= 32767)
                return vb::Variant(static_cast<qint16>(number));
        }
        break;
    case dbLong:
        if (storage == SQLITE_INTEGER)
            return integerValue(sqlite3_value_int64(value));
        break;
    case dbDouble:
        if (isNumber)
            return vb::Variant(sqlite3_value_double(value));
        break;
    case dbDate: return dateValue(value, storage);
    case dbText:
    case dbMemo:
        if (storage == SQLITE_TEXT)
            return vb::Variant(textOf(value));
        if (isNumber)
            return vb::Variant(textOf(value));
        break;
    default: break;
    }
    return untypedValue(value, storage);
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

void writeDigits(char* out, int value, int count) {
    for (int i = count - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

/// The most UTF-8 bytes one UTF-16 code unit gives (a pair of two gives four).
constexpr size_t kMostBytesPerUnit = 3;

/// Binds `bytes` of `text` as a copy held among the statement's texts, or as the engine's own
/// copy where they have no room left.
int bindCopy(sqlite3_stmt* statement, int index, const char* text, size_t bytes, BoundTexts& texts) {
    char* room = texts.next(bytes);
    if (room == nullptr)
        return sqlite3_bind_text(statement, index, text, static_cast<int>(bytes), SQLITE_TRANSIENT);
    std::memcpy(room, text, bytes);
    texts.placed(bytes);
    return sqlite3_bind_text(statement, index, room, static_cast<int>(bytes), SQLITE_STATIC);
}

/// Binds a date as VbDate::toStorageText writes it, without formatting through QString:
/// every row a scheduler pass records carries several dates.
int bindDate(sqlite3_stmt* statement, int index, vb::VbDate date, BoundTexts& texts) {
    char text[kLongestDateBytes];
    return bindCopy(statement, index, text, writeStoredDate(date, text), texts);
}

/// Binds a text, encoded straight into the statement's texts. A text with half a surrogate pair
/// is encoded as it always was (the half a '?'), not as the encoder marks it.
int bindText(sqlite3_stmt* statement, int index, const QString& text, BoundTexts& texts) {
    // An empty text is a text, not Null (which a null pointer would bind).
    if (text.isEmpty())
        return sqlite3_bind_text(statement, index, "", 0, SQLITE_STATIC);
    if (char* room = texts.next(size_t(text.size()) * kMostBytesPerUnit)) {
        QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
        const char* end = encoder.appendToBuffer(room, text);
        if (!encoder.hasError()) {
            const auto bytes = static_cast<size_t>(end - room);
            texts.placed(bytes);
            return sqlite3_bind_text(statement, index, room, static_cast<int>(bytes), SQLITE_STATIC);
        }
    }
    const QByteArray encoded = text.toUtf8();
    return bindCopy(statement, index, encoded.constData(), size_t(encoded.size()), texts);
}

}  // namespace

size_t writeStoredDate(vb::VbDate date, char* out) {
    const vb::civil::YearMonthDay ymd = vb::civil::civilFromSerialDay(date.serialDay());
    if (ymd.year < 0 || ymd.year > 9999) {
        const QByteArray text = date.toStorageText().toUtf8();
        const size_t bytes = std::min(size_t(text.size()), kLongestDateBytes);
        std::memcpy(out, text.constData(), bytes);
        return bytes;
    }
    std::memcpy(out, "YYYY-MM-DD HH:MM:SS", 19);
    writeDigits(out, static_cast<int>(ymd.year), 4);
    writeDigits(out + 5, ymd.month, 2);
    writeDigits(out + 8, ymd.day, 2);
    writeStoredTime(date.secondOfDay(), out + 11);
    return 19;
}

void writeStoredTime(qint32 second, char* out) {
    writeDigits(out, second / 3600, 2);
    writeDigits(out + 3, second / 60 % 60, 2);
    writeDigits(out + 6, second % 60, 2);
}

std::optional<vb::VbDate> storedDate(sqlite3_value* value) {
    if (sqlite3_value_type(value) != SQLITE_TEXT) return std::nullopt;
    // A byte beyond ASCII is no digit nor separator of the form: its text is no date, as a
    // string made of it would not be.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return vb::StorageTextDate(QLatin1StringView(text, sqlite3_value_bytes(value)));
}

size_t boundTextBytes(const vb::Variant& value) {
    switch (value.type()) {
    case vb::Variant::Type::Date: return kLongestDateBytes;
    case vb::Variant::Type::String: return size_t(value.stringIf()->size()) * kMostBytesPerUnit;
    default: return 0;
    }
}

int bindValue(sqlite3_stmt* statement, int index, const vb::Variant& value, BoundTexts& texts) {
    using Type = vb::Variant::Type;
    switch (value.type()) {
    case Type::Empty:
    case Type::Null: return sqlite3_bind_null(statement, index);
    case Type::Boolean: return sqlite3_bind_int(statement, index, value.toBool() ? 1 : 0);
    case Type::Integer:
    case Type::Long: return sqlite3_bind_int64(statement, index, value.toLong());
    case Type::Double: return sqlite3_bind_double(statement, index, value.toDouble());
    case Type::Date: return bindDate(statement, index, value.toDate(), texts);
    case Type::String: return bindText(statement, index, *value.stringIf(), texts);
    }
    return SQLITE_MISUSE;
}

vb::Variant readColumn(sqlite3_stmt* statement, int column, int type) {
    return readValue(sqlite3_column_value(statement, column), type);
}

vb::Variant readValue(sqlite3_value* value, int type) {
    const int storage = sqlite3_value_type(value);
    if (storage == SQLITE_NULL)
        return vb::Variant::Null();
    return type == 0 ? untypedValue(value, storage) : typedValue(value, type, storage);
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
    if (field.defaultValue.isEmpty())  // most fields: no expression to read (AddNew asks for every field)
        return field.type == dbBoolean ? vb::Variant(false) : vb::Variant::Null();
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
