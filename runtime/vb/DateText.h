#pragma once
// Reading a date and time from text, as the language's CDate and IsDate accept it.

#include "runtime/vb/VbDate.h"

#include <QStringView>
#include <optional>

namespace vb {

/// Accepted forms (surrounding blanks ignored):
///   the storage text "yyyy-mm-dd[ hh:nn[:ss]]" (also with "T");
///   "m/d/yyyy" or "m/d/yy" (month first, as the program's locale conversions write it);
///   "d-mmm-yy" or "d mmm yyyy" with an English or the system's month name;
///   any of these followed by a time, or a time alone ("h:nn[:ss]" with an optional AM or PM),
///   which falls on the zero date.
/// Two-digit years follow DateSerial's rule.
std::optional<VbDate> parseDateText(QStringView text);

}  // namespace vb
