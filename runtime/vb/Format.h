#pragma once
// The language's Format: numbers and dates written with a pattern.

#include "runtime/vb/Variant.h"

#include <QLocale>
#include <QString>
#include <QStringView>

namespace vb {

/// Writes `value` with `pattern`:
/// - number patterns: "0" and "#" digit places, "." decimal point, "," digit grouping between
///   digit places, "%" percent, up to three sections "positive;negative;zero"; halves round
///   away from zero ("00" of 7 is "07", "#,##0" of 1234.5 is "1,235", "00" of -5 is "-05");
/// - date patterns: d dd ddd dddd, m mm mmm mmmm (minutes right after an hour or before a
///   second), yy yyyy, y (day of year), q, w, ww, h hh, n nn, s ss, AM/PM am/pm A/P a/p AMPM,
///   "/" and ":" as written ("dd-mmm-yy", "mm/dd/yy hh:nn:ss", "yyyymmdd", "hhnn");
/// - named formats: "General Date", "Long Date", "Medium Date", "Short Date", "Long Time",
///   "Medium Time", "Short Time", "General Number", "Fixed", "Standard", "Percent",
///   "Yes/No", "True/False", "On/Off";
/// - text in double quotes and a character after "\" as they stand.
/// An empty pattern gives CStr of the value; Null gives the empty text. Numbers under a date
/// pattern are read as dates, text is read as a number or a date as the pattern needs (text
/// that is neither comes back unchanged). Month and weekday names come from `locale`.
QString Format(const Variant& value, QStringView pattern = {}, const QLocale& locale = QLocale::system());

}  // namespace vb
