#pragma once
// The two forms of an hour picker's item: the 24-hour text ("00" .. "23", or with the start
// and end suffixes ":00" and ":59") and the 12-hour text ("12", "01" .. "11", with the same
// suffix) with an AM/PM choice (0 AM, 1 PM). The conversions are exact inverses.

#include <QString>
#include <optional>

namespace editor {

struct TwelveHourItem {
    int amPm = 0;  ///< 0 AM, 1 PM
    QString text;  ///< "12", "01" .. "11", followed by the suffix
};

/// The two-digit hour text with `suffix` (empty, ":00" or ":59").
QString HourItem(int hour, const QString& suffix = {});
/// The 12-hour item of hour 0..23: 0 is "12" AM, 12 is "12" PM, 13 is "01" PM.
QString TwelveHourItemText(int hour12, const QString& suffix = {});

/// The 12-hour form of a 24-hour item; the hour is its first two characters.
TwelveHourItem To12Hour(const QString& item24, const QString& suffix);
/// The 24-hour item of a 12-hour item and AM/PM index (any index but 0 is PM); nothing when
/// the 12-hour text is none of the twelve items.
std::optional<QString> To24Hour(int amPm, const QString& item12, const QString& suffix);

}  // namespace editor
