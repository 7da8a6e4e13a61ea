/*
 * Answers clock and calendar questions from the locale service, each call wrapped in
 * ErrTrap::passOn under its own name.
 */
#include "core/mDateTime.h"

#include "core/ErrTrap.h"
#include "runtime/os/LocaleInfo.h"
#include "runtime/os/Services.h"
#include "runtime/vb/Variant.h"

#include <QTime>

namespace mDateTime {

bool Is24Hour() {
    return ErrTrap::passOn("mDateTime.Is24Hour", {},
                           [] { return os::services().locale().uses24HourClock(); });
}

qint32 GetFirstDayOfWeek() {
    return ErrTrap::passOn("mDateTime.GetFirstDayOfWeek", {}, [] {
        const int day = os::services().locale().firstDayOfWeek();  // 1 Monday .. 7 Sunday
        // A day outside the range gives 0, which is no weekday code.
        if (day < 1 || day > 7) return 0;
        // Shifts Monday-first numbering to Sunday-first: Monday 1 gives 2, Saturday 6 gives 7,
        // Sunday 7 wraps to 1.
        return day % 7 + 1;
    });
}

QString GetAM() {
    return ErrTrap::passOn("mDateTime.GetAM", {}, [] { return os::services().locale().amText(); });
}

QString GetPM() {
    return ErrTrap::passOn("mDateTime.GetPM", {}, [] { return os::services().locale().pmText(); });
}

QString FormatTime(const QString& pTime) {
    return ErrTrap::passOn("mDateTime.FormatTime(pTime)", ErrTrap::args(pTime), [&] {
        // Only the hour and minute go on from here, so 9:05:59 is formatted as 9:05.
        const vb::VbDate when = vb::Variant(pTime).toDate();
        return os::services().locale().formatTimeWithoutSeconds(QTime(vb::Hour(when), vb::Minute(when)));
    });
}

}  // namespace mDateTime
