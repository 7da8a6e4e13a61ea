#include "ui/main/StatusClock.h"

#include "core/mCommonValues.h"
#include "runtime/os/LocaleInfo.h"
#include "runtime/os/Services.h"

#include <QLocale>
#include <QTime>

namespace mainwindow {

QString StatusClockText(vb::VbDate now) {
    QString format = os::services().locale().timeFormatWithoutSeconds();
    // The locale's time form without seconds, with the seconds put after the minutes.
    if (const qsizetype minutes = format.indexOf(QStringLiteral("mm")); minutes >= 0)
        format.insert(minutes + 2, QStringLiteral(":ss"));
    const QTime time(vb::Hour(now), vb::Minute(now), vb::Second(now));
    return mCommon::ReportDateTimeFormat(now, 1) + QStringLiteral(", ") + QLocale().toString(time, format);
}

}  // namespace mainwindow
