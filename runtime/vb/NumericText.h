#pragma once
// Reading numbers from text the way the language's conversions and Val do.

#include <QStringView>
#include <optional>

namespace vb::numeric {

/// The whole text as a number: surrounding spaces, a sign, thousands commas, a decimal point,
/// an exponent (E or D) and "&H"/"&O" forms are accepted; anything else gives no value.
std::optional<double> parseWholeText(QStringView text);

/// The leading number of the text, ignoring blanks, tabs and line feeds anywhere in it; 0 when
/// the text does not start with a number.
double parseLeadingNumber(QStringView text);

/// Rounds half to even, as the language's Integer and Long conversions do.
double roundHalfEven(double d);

}  // namespace vb::numeric
