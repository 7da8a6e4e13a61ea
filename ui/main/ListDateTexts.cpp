/*
 * Builds a date's text from two cached parts, the day and the time of day, and caches the joined
 * text by its minute. A miss on the joined text falls back on the two part caches, which ask for a
 * new text only where they hold none. DrawnDateText adds a size limit and an error guard for
 * drawing.
 */
#include "ui/main/ListDateTexts.h"

#include "core/mCommonValues.h"
#include "runtime/os/LocaleInfo.h"
#include "runtime/os/Services.h"
#include "runtime/vb/VbError.h"

#include <QTime>

namespace mainwindow {

namespace {

constexpr int kMinutesPerDay = 24 * 60;
constexpr int kDrawnTextsKept = 4096;
const QString kSeparator = QStringLiteral(", ");

}  // namespace

QString ListDateTexts::text(vb::VbDate date, qint16 style) {
    if (style <= -2) return QString();
    if (style >= 1) return dayText(date);
    const qint64 minute = date.toMinute().serialSeconds() / 60;
    auto found = dateTimes_.constFind(minute);
    if (found == dateTimes_.constEnd()) found = dateTimes_.insert(minute, dayText(date) + kSeparator + timeText(date));
    return *found;
}

// The reference points into days_ and may not outlive the next insert there; text() joins it at
// once.
const QString& ListDateTexts::dayText(vb::VbDate date) {
    const qint64 day = date.serialDay();
    auto found = days_.constFind(day);
    if (found == days_.constEnd()) found = days_.insert(day, mCommon::ReportDateTimeFormat(date.datePart(), 1));
    return *found;
}

const QString& ListDateTexts::timeText(vb::VbDate date) {
    // 18:07:40 is second 65,260 and so minute 1,087, which the division and remainder below turn
    // back into 18:07.
    const int minute = date.secondOfDay() / 60;
    // Made when first needed: the task lists' dates mostly show no time.
    if (times_.empty()) times_.resize(kMinutesPerDay);
    QString& text = times_[size_t(minute)];
    if (text.isEmpty())
        text = os::services().locale().formatTimeWithoutSeconds(QTime(minute / 60, minute % 60));
    return text;
}

QString DrawnDateText(ListDateTexts& dates, vb::VbDate date, qint16 style) {
    if (dates.count() > kDrawnTextsKept) dates = ListDateTexts();
    try {
        return dates.text(date, style);
    } catch (const vb::VbError&) {
        return {};
    }
}

}  // namespace mainwindow
