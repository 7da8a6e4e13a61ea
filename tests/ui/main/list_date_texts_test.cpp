// The lists' date texts made once per day, minute and whole text must read exactly as the
// common date format does, for every date a fill may meet one after another.

#include "ui/main/ListDateTexts.h"

#include "core/mCommonValues.h"
#include "runtime/os/LocaleInfo.h"
#include "runtime/os/Services.h"

#include <gtest/gtest.h>

namespace {

using vb::DateTimeSerial;
using vb::VbDate;

using LocaleScope = os::ScopedService<os::LocaleInfo, &os::Services::setLocale>;

TEST(ListDateTexts, EveryTextIsTheCommonFormatWhateverWasAskedBefore) {
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
        LocaleScope scope(std::make_shared<os::QtLocaleInfo>(locale));
        mainwindow::ListDateTexts dates;
        const VbDate asked[] = {
            DateTimeSerial(2025, 1, 15, 9, 30, 0),
            DateTimeSerial(2025, 1, 15, 9, 30, 59),  // the same minute: the same text
            DateTimeSerial(2025, 1, 15, 9, 31, 0),   // the next minute
            DateTimeSerial(2025, 1, 16, 9, 30, 0),   // the same time on the next day
            DateTimeSerial(2024, 1, 15, 9, 30, 0),   // the same day and time a year before
            DateTimeSerial(2025, 1, 15, 0, 0, 0),    // midnight
            DateTimeSerial(1899, 12, 29, 23, 59, 30),  // before the serial epoch
            DateTimeSerial(1899, 12, 30, 0, 0, 30),
            DateTimeSerial(2025, 1, 15, 9, 30, 1),   // a minute met before, asked again
        };
        for (const VbDate date : asked) {
            for (const qint16 style : {qint16(0), qint16(-1), qint16(1), qint16(-2)}) {
                EXPECT_EQ(dates.text(date, style), mCommon::ReportDateTimeFormat(date, style))
                    << locale.name().toStdString() << " " << date.serialSeconds() << " style " << style;
            }
        }
    }
}

}  // namespace
