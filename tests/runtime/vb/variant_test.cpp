// Variant conversions with the language's Null, overflow and type rules, Val and IsNumeric.

#include "runtime/vb/Variant.h"

#include "runtime/vb/Format.h"

#include "DateTestSupport.h"

#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

using datetest::at;
using datetest::errorNumberOf;
using vb::Variant;

namespace {

// Runs Variant's conversions, its comparison and the free functions around it over tables of
// inputs and wanted results. Where a conversion must fail, it is wrapped in a lambda for
// errorNumberOf, and the number that comes back is compared with a vb::err constant. The tests
// share no state, so each can be read and changed alone. Expected dates are built from their
// components, not from text, so that date parsing is not checked against itself.
TEST(VariantTest, TypeNamesAndNumericKinds) {
    const struct {
        Variant value;
        const char* name;
        bool numeric;
    } cases[] = {
        {Variant(), "Empty", false},
        {Variant::Null(), "Null", false},
        {Variant(true), "Boolean", true},
        {Variant(qint16(3)), "Integer", true},
        {Variant(3), "Long", true},
        {Variant(1.5), "Double", true},
        {Variant(at(2024, 1, 1)), "Date", false},
        {Variant("x"), "String", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.typeName(), QLatin1String(c.name));
        EXPECT_EQ(c.value.isNumeric(), c.numeric) << c.name;
    }
}

// Rounding comes before the range check, so the two limits behave differently. -32768.5 lies
// between -32768 and -32769, goes to the even -32768 and fits, while 32767.5 goes to the even
// 32768 and overflows.
TEST(VariantTest, IntegerAndLongRoundHalfToEvenAndOverflow) {
    const struct {
        double in;
        int want;
    } integerCases[] = {{0.5, 0},    {1.5, 2},         {2.5, 2},        {-0.5, 0},     {-1.5, -2},
                        {-2.5, -2},  {2.4999, 2},      {2.5001, 3},     {32767.4, 32767},
                        {-32768.5, -32768}, {32766.5, 32766}, {-3.7, -4}};
    for (const auto& c : integerCases) EXPECT_EQ(vb::CInt(c.in), c.want) << c.in;
    // NaN and 1e300 must be caught before any cast, since C++ leaves the conversion of a double
    // outside the target's range undefined.
    for (double overflow : {32767.5, 32768.0, -32768.51, -40000.0, std::nan(""), 1e300})
        EXPECT_EQ(errorNumberOf([&] { vb::CInt(overflow); }), vb::err::kOverflow) << overflow;

    EXPECT_EQ(vb::CLng(2147483647.4), 2147483647);
    // The same tie at the 32-bit limits: this one goes to the even -2147483648 and fits, while
    // 2147483647.5 below goes up to 2147483648 and does not.
    EXPECT_EQ(vb::CLng(-2147483648.5), std::numeric_limits<qint32>::min());
    EXPECT_EQ(vb::CLng(1234567.5), 1234568);
    EXPECT_EQ(errorNumberOf([] { vb::CLng(2147483647.5); }), vb::err::kOverflow);
    EXPECT_EQ(errorNumberOf([] { Variant(70000).toInteger(); }), vb::err::kOverflow);
    // The text is a valid number, 10000000000, so the failure is an overflow and not a type
    // mismatch.
    EXPECT_EQ(errorNumberOf([] { Variant("1e10").toLong(); }), vb::err::kOverflow);
}

TEST(VariantTest, ConversionsFromEachKind) {
    // Empty is 0, False, "" and the zero date.
    EXPECT_EQ(Variant().toInteger(), 0);
    EXPECT_EQ(Variant().toLong(), 0);
    EXPECT_EQ(Variant().toDouble(), 0.0);
    EXPECT_FALSE(Variant().toBool());
    EXPECT_EQ(Variant().toString(), QString());
    EXPECT_TRUE(Variant().toDate().isZero());
    // True is -1.
    EXPECT_EQ(Variant(true).toInteger(), -1);
    EXPECT_EQ(Variant(true).toString(), QStringLiteral("True"));
    EXPECT_EQ(Variant(false).toString(), QStringLiteral("False"));
    // Numbers.
    EXPECT_TRUE(Variant(0.1).toBool());
    EXPECT_FALSE(Variant(qint16(0)).toBool());
    EXPECT_EQ(Variant(qint16(-7)).toLong(), -7);
    EXPECT_EQ(Variant(2.5).toInteger(), 2);
    // Days count from 30 December 1899, so 1 is the 31st and 2 is 1 January 1900.
    EXPECT_EQ(Variant(2).toDate(), at(1900, 1, 1));
    EXPECT_EQ(Variant(36526.75).toDate(), at(2000, 1, 1, 18, 0));
    EXPECT_EQ(errorNumberOf([] { Variant(3e6).toDate(); }), vb::err::kOverflow);
    // Dates.
    EXPECT_DOUBLE_EQ(Variant(at(2000, 1, 1, 12, 0)).toDouble(), 36526.5);
    EXPECT_EQ(Variant(at(2000, 1, 1, 12, 0)).toLong(), 36526);  // half to even
    // A date converts by its day number, here 36526, which is not zero.
    EXPECT_TRUE(Variant(at(2000, 1, 1)).toBool());
    EXPECT_EQ(Variant(at(2024, 2, 29, 7, 5, 9)).toString(), QStringLiteral("2024-02-29 07:05:09"));
    // Text.
    EXPECT_EQ(Variant(" 42 ").toInteger(), 42);
    // The comma is taken as a group separator; Val, by contrast, stops at it.
    EXPECT_EQ(Variant("1,234.5").toDouble(), 1234.5);
    EXPECT_EQ(Variant("-1.5E2").toDouble(), -150.0);
    EXPECT_EQ(Variant("&HFF").toLong(), 255);
    // Four hex digits are read as a signed 16-bit value, so FFFF is -1 and not 65535, while FF
    // above stays 255.
    EXPECT_EQ(Variant("&HFFFF").toLong(), -1);
    EXPECT_TRUE(Variant("true").toBool());
    // Text is judged by the number it holds, not by whether it is empty.
    EXPECT_FALSE(Variant("0").toBool());
    EXPECT_EQ(Variant("2024-02-29 07:05:09").toDate(), at(2024, 2, 29, 7, 5, 9));
}

// A number is a date only where its date falls in the years 100..9999: one outside (another
// program's number in a date column) is refused as a Date and shown as its number under a date
// pattern, never as some other date ("Tue, 19-Sep-13" for the year 10113).
TEST(VariantTest, ANumberIsADateOnlyWithinTheYears100To9999) {
    struct Case {
        // Whole days from the zero date plus a fraction for the time: 45474.75 is 1 July 2024 and
        // three quarters of a day, 18:00.
        double days;
        // Empty where the number must be refused as a date.
        std::optional<vb::VbDate> date;
        // Null where the wanted text is whatever toString gives for the number, as for the
        // infinities and NaN.
        const char* formatted;
    };
    const double infinity = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {-657434.0, at(100, 1, 1), "0100-01-01 00:00:00"},
        {-657434.5, at(100, 1, 1, 12, 0), "0100-01-01 12:00:00"},  // before the zero date the time counts forward
        {2958465.0 + 86399.0 / 86400.0, at(9999, 12, 31, 23, 59, 59), "9999-12-31 23:59:59"},
        {45474.75, at(2024, 7, 1, 18, 0), "2024-07-01 18:00:00"},
        {-657435.0, std::nullopt, "-657435"},         // 99-12-31
        {2958466.0, std::nullopt, "2958466"},         // 10000-01-01
        {2958465.9999999, std::nullopt, "2958465.9999999"},  // its second is the first of 10000
        {3000000.0, std::nullopt, "3000000"},         // 10113-09-19
        {-800000.0, std::nullopt, "-800000"},         // a year before the first
        {1e300, std::nullopt, "1E+300"},
        {infinity, std::nullopt, nullptr},
        {-infinity, std::nullopt, nullptr},
        {std::nan(""), std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.days);
        // DateOfNumber reports a refusal by an empty optional, while toDate raises overflow for
        // the same number; both must draw the line at the same place.
        EXPECT_EQ(vb::DateOfNumber(c.days), c.date);
        if (c.date) {
            EXPECT_EQ(Variant(c.days).toDate(), *c.date);
        } else {
            EXPECT_EQ(errorNumberOf([&] { Variant(c.days).toDate(); }), vb::err::kOverflow);
        }
        // Format must not let that overflow out: for 2958466 it falls back to the plain number
        // despite the date pattern.
        const QString formatted = vb::Format(Variant(c.days), u"yyyy-mm-dd hh:nn:ss");
        const QString expected = c.formatted ? QString::fromLatin1(c.formatted) : Variant(c.days).toString();
        EXPECT_EQ(formatted, expected) << "no date, no failure";
    }
}

// Texts of plain digits take a short way; at its edges (leading zeros, nine digits, ten and
// more, digits among blanks or other characters) they must read as every other number text.
TEST(VariantTest, DigitTextsReadAsTheirNumberAtEveryLength) {
    const struct {
        const char* in;
        // Compared exactly, not within a tolerance. The 18-digit text is beyond what a double
        // holds exactly, so it must give the same nearest double as the literal.
        double want;
    } cases[] = {{"0", 0},
                 {"007", 7},
                 {"  42\t", 42},
                 {"999999999", 999999999},
                 {"1000000000", 1e9},
                 {"2147483648", 2147483648.0},
                 {"123456789012345678", 123456789012345678.0},
                 {"0000000000001", 1},
                 {"12,345", 12345},
                 {"+12", 12},
                 {"-12", -12}};
    for (const auto& c : cases) EXPECT_EQ(Variant(c.in).toDouble(), c.want) << c.in;
    // U+0663 is a decimal digit in Unicode, and QChar::isDigit accepts it, so a digit test must be
    // limited to 0 to 9.
    for (const char* text : {"1 2", "12a", "\u0663"})  // a blank inside, a letter after, an Arabic three
        EXPECT_EQ(errorNumberOf([&] { Variant(QString::fromUtf8(text)).toDouble(); }), vb::err::kTypeMismatch) << text;
}

TEST(VariantTest, NullAndTextThatIsNoNumberRaise) {
    // toString must stay last, because the second loop below leaves out the last entry.
    const std::function<void(const Variant&)> conversions[] = {
        [](const Variant& v) { v.toBool(); },   [](const Variant& v) { v.toInteger(); },
        [](const Variant& v) { v.toLong(); },   [](const Variant& v) { v.toDouble(); },
        [](const Variant& v) { v.toDate(); },   [](const Variant& v) { v.toString(); },
    };
    for (size_t i = 0; i < std::size(conversions); ++i)
        EXPECT_EQ(errorNumberOf([&] { conversions[i](Variant::Null()); }), vb::err::kInvalidUseOfNull) << i;
    // Stops one short of the end: any text converts to a string, so toString has no type mismatch
    // to raise.
    for (size_t i = 0; i + 1 < std::size(conversions); ++i) {
        // Empty text fails here although an Empty Variant converts to 0, and "12abc" fails
        // although Val reads 12 from it.
        for (const char* text : {"abc", "", "12abc", "1.2.3", "--1"})
            EXPECT_EQ(errorNumberOf([&] { conversions[i](Variant(text)); }), vb::err::kTypeMismatch)
                << i << " '" << text << "'";
    }
}

// The sum 0.1 + 0.2 is stored as roughly 0.30000000000000004; cut to fifteen significant digits it
// reads 0.3. Exponents are written with a sign and at least two digits, as in 1E-05.
TEST(VariantTest, DoublesBecomeTextWithFifteenSignificantDigits) {
    const struct {
        double in;
        const char* want;
    } cases[] = {{1.5, "1.5"},           {-3.0, "-3"},       {0.0, "0"},
                 {1.0 / 3.0, "0.333333333333333"}, {1e20, "1E+20"}, {0.00001, "1E-05"},
                 {123456789012345.0, "123456789012345"}, {0.1 + 0.2, "0.3"}};
    for (const auto& c : cases) EXPECT_EQ(Variant(c.in).toString(), QLatin1String(c.want)) << c.in;
}

// Empty equals both 0 and "", yet text never equals a number, so this equality is not transitive.
// Null is not even equal to itself, so a search by == cannot find it.
TEST(VariantTest, EqualityFollowsTheLanguageComparison) {
    EXPECT_TRUE(Variant() == Variant());
    EXPECT_TRUE(Variant() == Variant(0));
    EXPECT_TRUE(Variant() == Variant(""));
    EXPECT_TRUE(Variant(qint16(5)) == Variant(5.0));
    // Numeric kinds compare by value, and True counts as -1, not 1.
    EXPECT_TRUE(Variant(true) == Variant(-1));
    EXPECT_TRUE(Variant("a") == Variant(QStringLiteral("a")));
    EXPECT_FALSE(Variant("a") == Variant("A"));  // binary comparison
    EXPECT_FALSE(Variant("5") == Variant(5));    // text never equals a number
    EXPECT_TRUE(Variant(at(2024, 1, 1, 0, 0, 1)) == Variant(at(2024, 1, 1, 0, 0, 1)));
    EXPECT_FALSE(Variant(at(2024, 1, 1, 0, 0, 1)) == Variant(at(2024, 1, 1)));
    EXPECT_FALSE(Variant::Null() == Variant::Null());
    EXPECT_FALSE(Variant::Null() == Variant());
    EXPECT_FALSE(Variant(0) == Variant::Null());
}

// Val drops blanks even between digits, so "1 2 3" is 123, and stops at the first character that
// cannot continue the number. An exponent needs digits, so "1e" is 1, and "d" marks one as "e"
// does: "2d3" is 2000. &O17 is octal, 8 + 7 = 15.
TEST(VariantTest, ValReadsTheLeadingNumberAndNeverRaises) {
    const struct {
        const char* in;
        double want;
    } cases[] = {{"12abc", 12},      {"abc", 0},        {"", 0},        {"  -12.5e2xyz", -1250},
                 {"1 2 3", 123},     {"\t7\n", 7},      {".5", 0.5},    {"1e", 1},
                 {"1,000", 1},       {"&H1F", 31},      {"&HFFFF", -1}, {"&O17", 15},
                 {"+3", 3},          {"3.14.15", 3.14}, {"-", 0},       {"2d3", 2000}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(vb::Val(QString::fromLatin1(c.in)), c.want) << c.in;
}

// IsNumeric asks whether a value can be read as a number, while the member isNumeric() looks at
// its kind only: Empty and " 1,234.5 " are numeric here but not there. "13/1/2024" is no date
// because the month comes first.
TEST(VariantTest, IsNumericAndIsDate) {
    const struct {
        Variant value;
        bool numeric;
        bool date;
    } cases[] = {
        {Variant(), true, false},           {Variant::Null(), false, false},
        {Variant(true), true, false},       {Variant(3.5), true, false},
        {Variant(at(2024, 1, 1)), false, true},
        {Variant(" 1,234.5 "), true, false}, {Variant("-1e3"), true, false},
        {Variant("&H10"), true, false},     {Variant(""), false, false},
        {Variant("12a"), false, false},     {Variant("1/2/2024"), false, true},
        {Variant("2024-06-15 10:30"), false, true}, {Variant("14-May-07"), false, true},
        {Variant("9:05 PM"), false, true},  {Variant("2023-02-29"), false, false},
        {Variant("13/1/2024"), false, false},
    };
    for (const auto& c : cases) {
        // Text is shown as itself and other kinds by type name, since toString would raise on the
        // Null in the table.
        const std::string shown = c.value.stringIf() ? c.value.stringIf()->toStdString() : c.value.typeName().toStdString();
        EXPECT_EQ(vb::IsNumeric(c.value), c.numeric) << shown;
        EXPECT_EQ(vb::IsDate(c.value), c.date) << shown;
    }
}

// The month comes first in slashed dates. Two-digit years follow DateSerial, so 24 is 2024 and 30
// is 1930. 12:00 AM is hour 0 and 12:30 pm stays 12:30. A time alone falls on the zero date, just
// as TimeSerial gives it.
TEST(VariantTest, DateTextFormsThatCDateReads) {
    const struct {
        const char* in;
        vb::VbDate want;
    } cases[] = {
        {"6/15/2024", at(2024, 6, 15)},
        {"06/15/24 13:05:09", at(2024, 6, 15, 13, 5, 9)},
        {"6/15/2024 9:05 PM", at(2024, 6, 15, 21, 5)},
        {"6/15/2024 12:00 AM", at(2024, 6, 15, 0, 0)},
        {"6/15/2024 12:30 pm", at(2024, 6, 15, 12, 30)},
        {"1/1/30", at(1930, 1, 1)},
        {"14-May-07", at(2007, 5, 14)},
        {"14 May 2007 09:05", at(2007, 5, 14, 9, 5)},
        {"2024-06-15T10:30", at(2024, 6, 15, 10, 30)},
        {"  10:30:15 ", vb::TimeSerial(10, 30, 15)},
    };
    for (const auto& c : cases) EXPECT_EQ(Variant(c.in).toDate(), c.want) << c.in;
    // Text is not rolled over: "2/30/2024" fails, whereas DateSerial(2024, 2, 30) gives 1 March.
    // An hour above 12 with PM and anything left after the date fail too.
    for (const char* bad : {"2/30/2024", "6/15/2024 25:00", "6/15/2024 13:00 PM", "14-Foo-07", "6/15/2024 x"})
        EXPECT_EQ(errorNumberOf([&] { Variant(bad).toDate(); }), vb::err::kTypeMismatch) << bad;
}

}  // namespace
