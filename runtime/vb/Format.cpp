/*
 * Chooses how a value is written and hands the work to the date or the number formatter. Null, the
 * general formats and the truth words are settled first; other named formats are then replaced by
 * the pattern they stand for. The value is converted to the kind the pattern needs, and if that
 * fails its plain text is returned instead.
 */
#include "runtime/vb/Format.h"

#include "runtime/vb/DateText.h"
#include "runtime/vb/FormatDate.h"
#include "runtime/vb/FormatNumber.h"
#include "runtime/vb/NumericText.h"

namespace vb {

namespace {

// A named format and its equivalent pattern; `isDate` says which formatter receives that pattern.
struct NamedFormat {
    const char* name;
    const char* pattern;
    bool isDate;
};

constexpr NamedFormat kNamedFormats[] = {
    {"Long Date", "dddddd", true},           {"Medium Date", "dd-mmm-yy", true},
    {"Short Date", "m/d/yyyy", true},       {"Long Time", "h:nn:ss AM/PM", true},
    {"Medium Time", "hh:nn AM/PM", true},   {"Short Time", "hh:nn", true},
    {"Fixed", "0.00", false},               {"Standard", "#,##0.00", false},
    {"Percent", "0.00%", false},
};

// The result points into the constant table, so it stays valid; null means the pattern is not a
// listed name.
const NamedFormat* findNamedFormat(QStringView pattern) {
    for (const NamedFormat& named : kNamedFormats) {
        if (pattern.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0) return &named;
    }
    return nullptr;
}

/// "Yes/No", "True/False" and "On/Off": the first word for a value other than 0.
std::optional<QString> formatTruthWords(const Variant& value, QStringView pattern) {
    for (const char* words : {"Yes/No", "True/False", "On/Off"}) {
        if (pattern.compare(QLatin1String(words), Qt::CaseInsensitive) != 0) continue;
        const QStringList parts = QString::fromLatin1(words).split(QLatin1Char('/'));
        return value.toDouble() != 0.0 ? parts[0] : parts[1];
    }
    return std::nullopt;
}

/// The value as a date for a date pattern, or nothing when it cannot be one (a number outside
/// the years 100..9999 is shown as its number).
std::optional<VbDate> asDate(const Variant& value) {
    if (value.type() == Variant::Type::Date) return value.toDate();
    if (const QString* text = value.stringIf()) {
        // A date reading is tried before a number, so "1/2/2024" is a calendar date, while "45000"
        // fits no date form and becomes a day number.
        if (const std::optional<VbDate> date = parseDateText(*text)) return date;
        if (const std::optional<double> days = numeric::parseWholeText(*text)) return DateOfNumber(*days);
        return std::nullopt;
    }
    return DateOfNumber(value.toDouble());
}

/// The value as a number for a number pattern, or nothing for text that is no number.
std::optional<double> asNumber(const Variant& value) {
    // The whole text must be a number: "1,234" gives 1234, but "12 pcs" gives nothing.
    if (const QString* text = value.stringIf()) return numeric::parseWholeText(*text);
    return value.toDouble();
}

}  // namespace

QString Format(const Variant& value, QStringView pattern, const QLocale& locale) {
    if (value.isNull()) return {};
    if (pattern.isEmpty() || pattern.compare(QLatin1String("General Date"), Qt::CaseInsensitive) == 0
        || pattern.compare(QLatin1String("General Number"), Qt::CaseInsensitive) == 0)
        return value.toString();
    // This has to come before the date test, because letters in these names, such as the "y", "s"
    // and "n" of "Yes/No", would pass as date parts.
    if (const std::optional<QString> words = formatTruthWords(value, pattern)) return *words;

    QString effective = pattern.toString();
    bool isDatePattern = format::looksLikeDatePattern(pattern);
    // The table overrides the guess made from the letters: "Standard" contains "s", "n" and "d"
    // and looks like a date pattern, yet it is a number format.
    if (const NamedFormat* named = findNamedFormat(pattern)) {
        isDatePattern = named->isDate;
        effective = QString::fromLatin1(named->pattern);
    }
    if (isDatePattern) {
        const std::optional<VbDate> date = asDate(value);
        return date ? format::formatDate(*date, effective, locale) : value.toString();
    }
    const std::optional<double> number = asNumber(value);
    return number ? format::formatNumber(*number, effective, locale) : value.toString();
}

}  // namespace vb
