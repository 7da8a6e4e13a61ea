/*
 * Writes a number with a pattern of up to three sections. The pattern is cut at its semicolons,
 * the sign of the value picks a section, and that section is parsed into items and rendered.
 * Rendering works on the magnitude only: it rounds to the section's decimal places, deals the
 * digits out to the digit places and then writes the items in order. The minus sign is added at
 * the end, and only when the first section has to serve a negative value.
 */
#include "runtime/vb/FormatNumber.h"

#include <QList>
#include <cmath>

namespace vb::format {

namespace {

/// One piece of a number pattern section.
struct Item {
    enum class Kind { Literal, Zero, Hash, Point, Percent };
    Kind kind;
    QString text;  // for literals
};

// A parsed section. `fractionPlaces` counts the "0" and "#" items after the point, and render
// relies on that count matching the fraction digits it is given.
struct Section {
    QList<Item> items;
    bool grouping = false;
    bool percent = false;
    int fractionPlaces = 0;
};

/// Splits the pattern at ";" outside quotes and escapes.
QList<QString> splitSections(QStringView pattern) {
    // The list starts with one empty section, so sections[0] exists even for an empty pattern.
    QList<QString> sections{QString()};
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('"')) quoted = !quoted;
        if (!quoted && c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            // The backslash is kept along with its character because parseSection reads the escape
            // again. Taking both at once also stops an escaped quote from opening a quoted
            // stretch.
            sections.last() += c;
            sections.last() += pattern[++i];
            continue;
        }
        if (!quoted && c == QLatin1Char(';')) sections.append(QString());
        else sections.last() += c;
    }
    return sections;
}

Section parseSection(QStringView text) {
    Section section;
    bool afterPoint = false;
    bool seenDigit = false;
    const auto addLiteral = [&](QString literal) {
        if (!section.items.isEmpty() && section.items.last().kind == Item::Kind::Literal)
            section.items.last().text += literal;
        else
            section.items.append({Item::Kind::Literal, std::move(literal)});
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"')) {
            const qsizetype end = text.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype stop = end < 0 ? text.size() : end;
            addLiteral(text.mid(i + 1, stop - i - 1).toString());
            i = stop;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < text.size()) addLiteral(QString(text[++i]));
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            section.items.append({c == QLatin1Char('0') ? Item::Kind::Zero : Item::Kind::Hash, {}});
            if (afterPoint) ++section.fractionPlaces;
            seenDigit = true;
        } else if (c == QLatin1Char('.') && !afterPoint) {
            section.items.append({Item::Kind::Point, {}});
            afterPoint = true;
        } else if (c == QLatin1Char(',') && seenDigit && !afterPoint) {
            section.grouping = true;  // a comma among the whole-number places groups digits
        } else if (c == QLatin1Char('%')) {
            section.items.append({Item::Kind::Percent, {}});
            section.percent = true;
        } else {
            addLiteral(QString(c));
        }
    }
    return section;
}

QString groupDigits(const QString& digits, const QLocale& locale) {
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // Counts the digits still to come: in "1234567" separators go before the "2" and the "5",
        // giving 1,234,567 with a comma separator. The test on `i` keeps "123" from starting with
        // one.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += locale.groupSeparator();
        grouped += digits[i];
    }
    return grouped;
}

/// Whole-number digits and fraction digits of |value| rounded half away from zero.
void splitRounded(double magnitude, int fractionPlaces, QString& whole, QString& fraction) {
    const double scale = std::pow(10.0, fractionPlaces);
    const double scaled = std::round(magnitude * scale);
    QString digits = QString::number(scaled, 'f', 0);
    // Pads so that at least one whole digit remains. For 0.05 with two places the scaled text is
    // "5", which becomes "005" and splits into "0" and "05".
    if (digits.size() <= fractionPlaces) digits = QString(fractionPlaces - digits.size() + 1, QLatin1Char('0')) + digits;
    whole = digits.left(digits.size() - fractionPlaces);
    fraction = digits.right(fractionPlaces);
    // A zero whole part is emptied so that "#" places show nothing; a "0" place supplies its own
    // zero in render.
    if (whole == QLatin1String("0")) whole.clear();
}

QString render(const Section& section, double magnitude, const QLocale& locale) {
    QString whole, fraction;
    // The percent factor is applied before rounding and only once, however many "%" signs the
    // section has.
    splitRounded(section.percent ? magnitude * 100.0 : magnitude, section.fractionPlaces, whole, fraction);

    // Without a point this stays past the last item, so every digit place counts as a whole-number
    // place.
    qsizetype pointAt = section.items.size();
    for (qsizetype i = 0; i < section.items.size(); ++i)
        if (section.items[i].kind == Item::Kind::Point) pointAt = i;
    QList<qsizetype> wholePlaces;
    for (qsizetype i = 0; i < pointAt; ++i) {
        const Item::Kind kind = section.items[i].kind;
        if (kind == Item::Kind::Zero || kind == Item::Kind::Hash) wholePlaces.append(i);
    }

    // Each whole-number place gets one digit from the right; the leftmost place takes the rest.
    QList<QString> placeText(section.items.size());
    // Counts the digits not yet placed. "00" of 1234 puts "4" in the right place and "123" in the
    // left; "000-0000" of 5551234 gives "555-1234".
    qsizetype remaining = whole.size();
    for (qsizetype k = wholePlaces.size() - 1; k >= 0; --k) {
        const qsizetype item = wholePlaces[k];
        if (k == 0) {
            placeText[item] = whole.left(remaining);
        } else if (remaining > 0) {
            placeText[item] = whole.mid(--remaining, 1);
        }
        if (placeText[item].isEmpty() && section.items[item].kind == Item::Kind::Zero)
            placeText[item] = QStringLiteral("0");
    }
    // Grouping comes after the zeros are filled in, so "0,000" of 7 is joined as "0007" and
    // written as "0,007" with a comma separator. All digits move to the first place, so literals
    // between the places follow the whole number.
    if (section.grouping && !wholePlaces.isEmpty()) {
        QString joined;
        for (qsizetype item : wholePlaces) joined += placeText[item];
        for (qsizetype item : wholePlaces) placeText[item].clear();
        placeText[wholePlaces.first()] = groupDigits(joined, locale);
    }

    QString out;
    int fractionIndex = 0;
    for (qsizetype i = 0; i < section.items.size(); ++i) {
        const Item& item = section.items[i];
        switch (item.kind) {
        case Item::Kind::Literal:
            out += item.text;
            break;
        case Item::Kind::Point:
            if (wholePlaces.isEmpty()) out += whole;  // ".00" still shows the whole number
            // The point is written even if no fraction digit follows: "0.##" of 1 gives "1." in a
            // locale with a decimal point.
            out += locale.decimalPoint();
            break;
        case Item::Kind::Percent:
            out += QLatin1Char('%');
            break;
        case Item::Kind::Zero:
        case Item::Kind::Hash:
            if (i < pointAt) {
                out += placeText[i];
            } else {
                // The index stays in range because `fraction` has exactly one digit for each place
                // after the point.
                const QChar digit = fraction[fractionIndex];
                // A "#" place shows nothing when only zeros follow.
                const bool trailingZeros = fraction.mid(fractionIndex).count(QLatin1Char('0')) == fraction.size() - fractionIndex;
                if (item.kind == Item::Kind::Zero || !trailingZeros) out += digit;
                ++fractionIndex;
            }
            break;
        }
    }
    return out;
}

// Repeats the scaling that render uses, so the sign agrees with the digits shown: -0.004 under
// "0.00" scales to 0.4, rounds to 0 and is written "0.00".
bool roundsToZero(double magnitude, const Section& section) {
    const double scale = std::pow(10.0, section.fractionPlaces) * (section.percent ? 100.0 : 1.0);
    return std::round(magnitude * scale) == 0.0;
}

}  // namespace

QString formatNumber(double value, QStringView pattern, const QLocale& locale) {
    const QList<QString> sections = splitSections(pattern);
    const double magnitude = std::fabs(value);
    // A negative section gets no automatic minus and must show the sign itself: "0;(0)" of -5
    // gives "(5)". An empty one falls back to the first section with a minus in front.
    if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty())
        return render(parseSection(sections[1]), magnitude, locale);
    // Only an exact zero comes here; a small value that merely rounds to zero keeps the section of
    // its sign.
    if (value == 0 && sections.size() >= 3 && !sections[2].isEmpty())
        return render(parseSection(sections[2]), magnitude, locale);
    const Section section = parseSection(sections[0]);
    const QString text = render(section, magnitude, locale);
    // No sign in front of a value that shows as zero.
    return value < 0 && !roundsToZero(magnitude, section) ? QLatin1Char('-') + text : text;
}

}  // namespace vb::format
