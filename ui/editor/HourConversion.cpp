/*
 * Converts hour items between their 24-hour and 12-hour texts; both directions build the 12-hour
 * text with TwelveHourItemText, which lets To24Hour find the hour by comparison.
 */
#include "ui/editor/HourConversion.h"

namespace editor {

QString HourItem(int hour, const QString& suffix) {
    return QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0')) + suffix;
}

QString TwelveHourItemText(int hour12, const QString& suffix) {
    return HourItem(hour12 == 0 ? 12 : hour12, suffix);
}

TwelveHourItem To12Hour(const QString& item24, const QString& suffix) {
    const int hour = item24.left(2).toInt();
    return {hour >= 12 ? 1 : 0, TwelveHourItemText(hour % 12, suffix)};
}

std::optional<QString> To24Hour(int amPm, const QString& item12, const QString& suffix) {
    for (int hour12 = 0; hour12 < 12; ++hour12) {
        if (item12 != TwelveHourItemText(hour12, suffix)) continue;
        // "12:00" matches at hour12 0, giving "00:00" for AM and "12:00" for PM.
        return HourItem(amPm == 0 ? hour12 : hour12 + 12, suffix);
    }
    return std::nullopt;
}

}  // namespace editor
