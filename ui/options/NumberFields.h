#pragma once
// The input rules of the options window's number fields (backup period, number of copies,
// SMTP port) and the closing-fade slider's scale, without widgets.

#include <QString>
#include <QtGlobal>
#include <optional>

namespace options {

/// What an empty backup period or number of copies (or one whose value is 0) becomes.
inline const QString kZeroNumberText = QStringLiteral("0");
/// What an empty or zero SMTP port becomes.
inline const QString kDefaultPortText = QStringLiteral("25");

/// The digit filter of a typed character: digits pass, and so does every control character
/// (code below 32: backspace, the clipboard shortcuts); everything else is dropped.
bool PassesDigitFilter(QChar typed);

/// The text a number field shows once the focus leaves it: the decimal text of the number the
/// text begins with (leading blanks skipped, leading zeros dropped, anything after the digits
/// dropped), or `replacement` when that number is 0 or missing. Digits of any length are kept
/// as they are, so a number too large for its preference stays visible until it is saved.
QString NormalisedNumberText(const QString& text, const QString& replacement);

/// The value of a normalised number text, when it lies in [lowest, highest].
std::optional<qint32> NumberInRange(const QString& normalisedText, qint32 lowest, qint32 highest);

/// The slider position (0 slow .. 10 fast) of a closing-fade time in milliseconds:
/// (1000 - speed) / 100 rounded to the nearest whole number, halves to the even one, and
/// kept on the slider's scale.
int AnimationSliderPosition(qint16 animationSpeed);
/// The closing-fade time of a slider position: 1000 - 100 * position.
qint16 AnimationSpeedAt(int position);

}  // namespace options
