#pragma once
// Date patterns of Format ("dd-mmm-yy", "mm/dd/yy hh:nn:ss", "yyyymmdd", "h:nn AM/PM").

#include "runtime/vb/VbDate.h"

#include <QLocale>
#include <QString>
#include <QStringView>

namespace vb::format {

/// True when the pattern has date or time parts and no digit places ("0", "#").
bool looksLikeDatePattern(QStringView pattern);

QString formatDate(VbDate date, QStringView pattern, const QLocale& locale);

}  // namespace vb::format
