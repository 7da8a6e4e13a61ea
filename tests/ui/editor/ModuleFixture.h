#pragma once
// The plain modules of the editor under a fixed clock, English interface texts and the en_US
// regional settings (12-hour clock, weeks from Sunday).

#include "tests/runtime/controls/QtPrinting.h"
#include "tests/support/ManualClock.h"

#include "core/ProgramState.h"
#include "runtime/os/LocaleInfo.h"
#include "runtime/os/Services.h"
#include "runtime/registry/Registry.h"
#include "texts/mLanguageEng.h"
#include "ui/editor/EditorSettings.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <memory>

namespace editortest {

class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        mLanguageEng::lngEng();
        previousClock_ = registry::install<vb::Clock>(clock);
        previousLocale_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        os::services().setLocale(std::make_shared<os::QtLocaleInfo>(QLocale(QLocale::English, QLocale::UnitedStates)));
        gFirstDayOfWeek = vb::vbSunday;
    }
    void TearDown() override {
        os::services().reset();
        QLocale::setDefault(previousLocale_);
        registry::install<vb::Clock>(previousClock_);
    }

    /// Tuesday 10 March 2026, 14:07:30.
    static vb::VbDate now() { return vb::DateTimeSerial(2026, 3, 10, 14, 7, 30); }
    static vb::VbDate day(int year, int month, int dayOfMonth) { return vb::DateSerial(year, month, dayOfMonth); }

    /// A schedule of `kind` reminding at the event, active, starting today, nothing ticked.
    static editor::ScheduleSettings schedule(int kind) {
        editor::ScheduleSettings s;
        s.kind = kind;
        s.plannedOption = 0;
        s.beforeType = 0;
        s.beforeValue = 0;
        s.startDate = s.endDate = s.onceDate = s.specifiedDate = now().datePart();
        s.startYear = s.endYear = 2026;
        s.startMonth = s.endMonth = 3;
        return s;
    }

    std::shared_ptr<testsupport::ManualClock> clock = std::make_shared<testsupport::ManualClock>(now());

private:
    std::shared_ptr<vb::Clock> previousClock_;
    QLocale previousLocale_;
};

}  // namespace editortest
