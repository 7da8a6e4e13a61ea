#pragma once
// Number patterns of Format ("00", "#,##0", "0.00%", "positive;negative;zero").

#include <QLocale>
#include <QString>
#include <QStringView>

namespace vb::format {

QString formatNumber(double value, QStringView pattern, const QLocale& locale);

}  // namespace vb::format
