#pragma once
// The text of the status bar's clock: the abbreviated weekday, the medium date and the time
// with seconds in the system's form ("Mon, 14-May-07, 9:05:31 AM").

#include "runtime/vb/VbDate.h"

#include <QString>

namespace mainwindow {

QString StatusClockText(vb::VbDate now);

}  // namespace mainwindow
