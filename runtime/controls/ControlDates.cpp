/*
 * Converts days between VbDate and QDate through year, month and day, and checks a date against a
 * range.
 */
#include "runtime/controls/ControlDates.h"

#include "runtime/controls/ControlErrors.h"

namespace controls {

QDate toQDate(vb::VbDate date) { return QDate(vb::Year(date), vb::Month(date), vb::Day(date)); }

vb::VbDate fromQDate(QDate date) { return vb::DateSerial(date.year(), date.month(), date.day()); }

vb::VbDate firstPickerDate() { return vb::DateSerial(kFirstPickerYear, 1, 1); }

vb::VbDate lastPickerDate() { return vb::DateSerial(kLastPickerYear, 12, 31); }

void requireDayInRange(vb::VbDate date, vb::VbDate first, vb::VbDate last) {
    // Whole days are compared: 18:00 on the last day still passes when last is that day at
    // midnight.
    if (date.datePart() < first.datePart() || date.datePart() > last.datePart()) raiseDateOutOfRange();
}

}  // namespace controls
