#pragma once
// Dates between the language runtime (VbDate) and Qt's date widgets, and the full range of
// dates the pickers offer.

#include "runtime/vb/VbDate.h"

#include <QDate>

namespace controls {

inline constexpr int kFirstPickerYear = 100;
inline constexpr int kLastPickerYear = 9999;

QDate toQDate(vb::VbDate date);
/// The day at midnight.
vb::VbDate fromQDate(QDate date);
vb::VbDate firstPickerDate();
vb::VbDate lastPickerDate();
/// Raises run-time error 35775 unless the day of `date` lies in first..last (both included).
void requireDayInRange(vb::VbDate date, vb::VbDate first, vb::VbDate last);

}  // namespace controls
