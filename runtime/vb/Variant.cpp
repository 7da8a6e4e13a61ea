#include "runtime/vb/Variant.h"

#include "runtime/vb/DateText.h"
#include "runtime/vb/NumericText.h"
#include "runtime/vb/VbError.h"

#include <cmath>
#include <limits>

namespace vb {

namespace {

constexpr double kTrueValue = -1.0;  // the language's True is -1

// Merges several lambdas into one overload set, so that std::visit picks the handler by the type
// held.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

/// The numeric value of text, or error 13 when the text is no number.
double numberFromText(const QString& text) {
    if (const std::optional<double> value = numeric::parseWholeText(text)) return *value;
    if (text.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return kTrueValue;
    if (text.trimmed().compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return 0.0;
    Raise(err::kTypeMismatch);
}

/// CStr of a Double: up to 15 significant digits, exponent form "1E+20" for large and small.
QString doubleText(double d) {
    // Catches -0.0 too, which compares equal to 0.0, so no sign is printed.
    if (d == 0.0) return QStringLiteral("0");
    // Fifteen digits hide binary rounding noise: 0.1 + 0.2 gives "0.3".
    QString text = QString::number(d, 'g', 15);
    text.replace(QLatin1Char('e'), QLatin1Char('E'));
    return text;
}

}  // namespace

bool Variant::isNumeric() const {
    switch (type()) {
    case Type::Boolean:
    case Type::Integer:
    case Type::Long:
    case Type::Double:
        return true;
    default:
        return false;
    }
}

QString Variant::typeName() const {
    // Indexed by the alternative held, so the names must keep the order of value_'s types and of
    // Type.
    static const char* const kNames[] = {"Empty", "Null", "Boolean", "Integer", "Long", "Double", "Date", "String"};
    return QString::fromLatin1(kNames[value_.index()]);
}

// The Null handler spells out its return type because std::visit needs the same one from every
// handler, and a lambda that only raises would be deduced as void.
double Variant::toDouble() const {
    return std::visit(Overloaded{
                          [](std::monostate) { return 0.0; },
                          [](NullTag) -> double { Raise(err::kInvalidUseOfNull); },
                          [](bool b) { return b ? kTrueValue : 0.0; },
                          [](qint16 i) { return static_cast<double>(i); },
                          [](qint32 l) { return static_cast<double>(l); },
                          [](double d) { return d; },
                          [](VbDate d) { return d.toOADate(); },
                          [](const QString& s) { return numberFromText(s); },
                      },
                      value_);
}

bool Variant::toBool() const {
    if (const bool* b = std::get_if<bool>(&value_)) return *b;
    if (const VbDate* d = std::get_if<VbDate>(&value_)) return !d->isZero();
    return toDouble() != 0.0;
}

qint16 Variant::toInteger() const {
    if (const qint16* i = std::get_if<qint16>(&value_)) return *i;
    return CInt(toDouble());
}

qint32 Variant::toLong() const {
    if (const qint32* l = std::get_if<qint32>(&value_)) return *l;
    return CLng(toDouble());
}

VbDate Variant::toDate() const {
    if (const VbDate* d = std::get_if<VbDate>(&value_)) return *d;
    if (const QString* s = std::get_if<QString>(&value_)) {
        if (const std::optional<VbDate> d = parseDateText(*s)) return *d;
        Raise(err::kTypeMismatch);
    }
    // Empty becomes 0 and so the zero date; True becomes -1, which is 1899-12-29.
    const std::optional<VbDate> date = DateOfNumber(toDouble());
    if (!date) Raise(err::kOverflow);
    return *date;
}

QString Variant::toString() const {
    return std::visit(Overloaded{
                          [](std::monostate) { return QString(); },
                          [](NullTag) -> QString { Raise(err::kInvalidUseOfNull); },
                          [](bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); },
                          [](qint16 i) { return QString::number(i); },
                          [](qint32 l) { return QString::number(l); },
                          [](double d) { return doubleText(d); },
                          [](VbDate d) { return d.toStorageText(); },
                          [](const QString& s) { return s; },
                      },
                      value_);
}

bool Variant::operator==(const Variant& other) const {
    if (isNull() || other.isNull()) return false;
    if (isEmpty() && other.isEmpty()) return true;
    const QString* mine = stringIf();
    const QString* theirs = other.stringIf();
    if (mine || theirs) {
        // Text equals text, and Empty equals the empty text; text never equals a number.
        if (mine && theirs) return *mine == *theirs;
        if (mine && other.isEmpty()) return mine->isEmpty();
        if (theirs && isEmpty()) return theirs->isEmpty();
        return false;
    }
    const VbDate* myDate = std::get_if<VbDate>(&value_);
    const VbDate* theirDate = std::get_if<VbDate>(&other.value_);
    if (myDate && theirDate) return *myDate == *theirDate;
    // Mixed kinds meet as Doubles: True equals the Long -1, and Empty equals 0 and False.
    return toDouble() == other.toDouble();
}

bool IsNumeric(const Variant& v) {
    if (v.isEmpty() || v.isNumeric()) return true;
    if (const QString* s = v.stringIf()) return numeric::parseWholeText(*s).has_value();
    return false;
}

bool IsDate(const Variant& v) {
    if (v.type() == Variant::Type::Date) return true;
    if (const QString* s = v.stringIf()) return parseDateText(*s).has_value();
    return false;
}

qint16 CInt(double d) {
    const double rounded = numeric::roundHalfEven(d);
    // Tested after rounding: 32767.4 fits as 32767, but 32767.5 goes to the even 32768 and
    // overflows. The negated form also sends NaN to the error, since its comparisons are all
    // false.
    if (!(rounded >= std::numeric_limits<qint16>::min() && rounded <= std::numeric_limits<qint16>::max()))
        Raise(err::kOverflow);
    return static_cast<qint16>(rounded);
}

qint32 CLng(double d) {
    const double rounded = numeric::roundHalfEven(d);
    // A Double holds both limits of qint32 exactly, so the comparison loses nothing at the edges.
    if (!(rounded >= std::numeric_limits<qint32>::min() && rounded <= std::numeric_limits<qint32>::max()))
        Raise(err::kOverflow);
    return static_cast<qint32>(rounded);
}

double Val(QStringView text) { return numeric::parseLeadingNumber(text); }

}  // namespace vb
