/*
 * Cleans and range-checks typed numbers, and converts between fade time and slider position.
 * NumberInRange counts characters before it looks at the value, so leading zeros must already be
 * gone, as NormalisedNumberText leaves them. Only fade times that are multiples of 100 from 0 to
 * 1000 survive the trip through the slider unchanged.
 */
#include "ui/options/NumberFields.h"

#include "runtime/vb/AsciiText.h"

#include <algorithm>
#include <cmath>

namespace options {

namespace {

constexpr int kSlowest = 0;
constexpr int kFastest = 10;
constexpr int kLongestFade = 1000;
constexpr int kFadeStep = 100;
/// More digits than this can only be out of every field's range.
constexpr qsizetype kLongestComparedNumber = 10;

}  // namespace

bool PassesDigitFilter(QChar typed) { return typed.unicode() < 32 || vb::ascii::isDigit(typed); }

QString NormalisedNumberText(const QString& text, const QString& replacement) {
    qsizetype at = 0;
    while (at < text.size() && text.at(at) == QLatin1Char(' ')) ++at;
    while (at < text.size() && text.at(at) == QLatin1Char('0')) ++at;
    qsizetype end = at;
    while (end < text.size() && vb::ascii::isDigit(text.at(end))) ++end;
    // "  0250x" gives "250"; "000" leaves no digits and gives the replacement.
    return end == at ? replacement : text.mid(at, end - at);
}

std::optional<qint32> NumberInRange(const QString& normalisedText, qint32 lowest, qint32 highest) {
    if (normalisedText.isEmpty() || normalisedText.size() > kLongestComparedNumber) return std::nullopt;
    if (!std::all_of(normalisedText.begin(), normalisedText.end(), vb::ascii::isDigit)) return std::nullopt;
    // At most ten digits get here, so the 64-bit conversion cannot overflow.
    const qint64 value = normalisedText.toLongLong();
    if (value < lowest || value > highest) return std::nullopt;
    return static_cast<qint32>(value);
}

int AnimationSliderPosition(qint16 animationSpeed) {
    // A speed of 750 gives 2.5 and so position 2, which AnimationSpeedAt turns into 800.
    const double position = std::nearbyint((kLongestFade - animationSpeed) / double(kFadeStep));
    return static_cast<int>(std::clamp(position, double(kSlowest), double(kFastest)));
}

qint16 AnimationSpeedAt(int position) {
    return static_cast<qint16>(kLongestFade - kFadeStep * std::clamp(position, kSlowest, kFastest));
}

}  // namespace options
