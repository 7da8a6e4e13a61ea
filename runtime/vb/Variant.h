#pragma once
// The language's Variant: Empty, Null, Boolean, Integer (16-bit), Long (32-bit),
// Double, Date and String, with its conversion and Null rules. Database fields and the
// parameter values of error reports use it.
//
// Conversions follow the language's rules: converting Null to a typed value raises error 94
// "Invalid use of Null"; a number outside the target's range raises error 6 "Overflow";
// text that is no number raises error 13 "Type mismatch"; Doubles round half to even when
// converted to Integer or Long; Empty converts to 0, False, "" and the zero date.

#include "runtime/vb/VbDate.h"

#include <QString>
#include <variant>

namespace vb {

class Variant {
public:
    enum class Type { Empty, Null, Boolean, Integer, Long, Double, Date, String };

    Variant() = default;                           // Empty
    static Variant Null() { Variant v; v.value_ = NullTag{}; return v; }
    Variant(bool b) : value_(b) {}                 // NOLINT(google-explicit-constructor)
    Variant(qint16 i) : value_(i) {}               // NOLINT: Integer
    Variant(qint32 l) : value_(l) {}               // NOLINT: Long (an int literal is a Long)
    Variant(double d) : value_(d) {}               // NOLINT
    Variant(VbDate d) : value_(d) {}               // NOLINT
    Variant(const QString& s) : value_(s) {}       // NOLINT
    Variant(QString&& s) : value_(std::move(s)) {} // NOLINT
    Variant(const char* s) : value_(QString::fromUtf8(s)) {}  // NOLINT
    Variant(qint64) = delete;                      // choose Long or Double explicitly

    Type type() const { return static_cast<Type>(value_.index()); }
    bool isEmpty() const { return type() == Type::Empty; }
    bool isNull() const { return type() == Type::Null; }
    bool isNumeric() const;  // Boolean, Integer, Long, Double (not Date, not String)
    /// The type name as the language's TypeName gives it: "Empty", "Null", "Boolean", "Integer", ...
    QString typeName() const;

    // Conversions: CBool, CInt, CLng, CDbl, CDate, CStr.
    bool toBool() const;
    qint16 toInteger() const;
    qint32 toLong() const;
    double toDouble() const;
    VbDate toDate() const;
    /// CStr: numbers in invariant decimal form ("1.5", "-3"), Booleans "True"/"False",
    /// dates as the storage text; Empty gives "" and Null raises 94.
    QString toString() const;

    // Direct access for code that has checked type().
    const QString* stringIf() const { return std::get_if<QString>(&value_); }

    /// The language's "=" for Variants of the same kind. Null compares unequal to everything:
    /// in the language the comparison gives Null, which an If treats as False.
    bool operator==(const Variant& other) const;

private:
    struct NullTag {
        bool operator==(const NullTag&) const = default;
    };
    std::variant<std::monostate, NullTag, bool, qint16, qint32, double, VbDate, QString> value_;
};

/// The language's IsNull / IsEmpty / IsNumeric / IsDate (IsNumeric accepts numeric text).
inline bool IsNull(const Variant& v) { return v.isNull(); }
inline bool IsEmpty(const Variant& v) { return v.isEmpty(); }
bool IsNumeric(const Variant& v);
/// True for a Date and for text that CDate reads as a date.
bool IsDate(const Variant& v);

/// CInt/CLng on a Double: round half to even, error 6 outside the range.
qint16 CInt(double d);
qint32 CLng(double d);
/// Val: the leading number of a text ("12abc" gives 12, "abc" 0); never raises.
double Val(QStringView text);

}  // namespace vb
