#include "texts/mDateTimeUnits.h"

#include "core/ErrTrap.h"
#include "texts/InterfaceTexts.h"

namespace mDateTime {

QString BeforeConvert(const qint16& count, const qint16& i) {
    return ErrTrap::passOn("mDateTime.BeforeConvert(i)", ErrTrap::args(i), [&] {
        const bool one = count == 1;
        switch (i) {
        case 0: return (one ? lggBeforeSummaryMinute : lggBeforeSummaryMinutes).toLower();
        case 1: return (one ? lggBeforeSummaryHour : lggBeforeSummaryHours).toLower();
        case 2: return (one ? lggBeforeSummaryDay : lggBeforeSummaryDays).toLower();
        case 3: return (one ? lggBeforeSummaryWeek : lggBeforeSummaryWeeks).toLower();
        case 4: return (one ? lggBeforeSummaryMonth : lggBeforeSummaryMonths).toLower();
        default: return QString();
        }
    });
}

}  // namespace mDateTime
