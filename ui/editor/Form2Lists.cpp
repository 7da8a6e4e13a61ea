// The list fillers: the captions of the boxes and the items of the month, year, Nth-weekday,
// hour, minute, day and interval lists, filled once when the window loads.

#include "ui/editor/Form2.h"

#include "ui/editor/HourConversion.h"
#include "ui/editor/ScheduleSummary.h"

#include "core/ErrTrap.h"
#include "core/ProgramState.h"
#include "runtime/controls/CheckBoxArray.h"
#include "runtime/controls/DatePicker.h"
#include "runtime/controls/Mnemonics.h"
#include "runtime/controls/VbComboBox.h"
#include "runtime/vb/Clock.h"
#include "texts/InterfaceTexts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

namespace {

// Pads to at least two digits with a leading zero, so 7 gives "07" and 31 stays "31". Defaults set
// by text, such as "00" or "01", rely on the items having exactly this form.
QString twoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

// Appends both ends of the range and clears nothing first, so a caller that refills a list has to
// empty it beforehand, as fillYearLists does.
void addNumbers(controls::VbComboBox* list, int first, int last) {
    for (int value = first; value <= last; ++value) list->addItem(QString::number(value));
}

}  // namespace

void Form2::IniMinutes() {
    ErrTrap::passOn("Form2.IniMinutes", {}, [&] {
        for (int minute = 0; minute <= 59; ++minute) chMinutes->setCaption(minute, QString::number(minute));
    });
}

void Form2::IniHours() {
    // Both arrays use the 24-hour number as their index and differ only in caption. In chHours12,
    // boxes 0 and 12 both read "12", while box 13 reads "1" because 13 % 12 is 1.
    ErrTrap::passOn("Form2.IniHours", {}, [&] {
        for (int hour = 0; hour <= 23; ++hour) {
            chHours->setCaption(hour, QString::number(hour));
            chHours12->setCaption(hour, QString::number(hour % 12 == 0 ? 12 : hour % 12));
        }
    });
}

void Form2::IniWeekdays() {
    ErrTrap::passOn("Form2.IniWeekdays", {}, [&] {
        // Index k is a position in a week that starts on gFirstDayOfWeek, not a fixed weekday.
        // Code that ticks these boxes has to count from the same first day.
        for (int k = 1; k <= 7; ++k) chWeekdays->setCaption(k, editor::WeekdayName(k, gFirstDayOfWeek));
    });
}

void Form2::IniDays() {
    ErrTrap::passOn("Form2.IniDays", {}, [&] {
        for (int day = 1; day <= 31; ++day) chDays->setCaption(day, QString::number(day));
    });
}

void Form2::IniMonths() {
    ErrTrap::passOn("Form2.IniMonths", {}, [&] {
        for (int month = 1; month <= 12; ++month) chMonths->setCaption(month, editor::MonthName(month));
    });
}

void Form2::IniStartEnd() {
    ErrTrap::passOn("Form2.IniStartEnd", {}, [&] {
        for (controls::VbComboBox* list : {cmbStartMonth, cmbEndMonth}) {
            // Items go in from January, so the list index is the month minus 1; the code that
            // loads dates subtracts 1 for this reason.
            for (int month = 1; month <= 12; ++month) list->addItem(editor::MonthName(month));
        }
        // years_ has to be set before fillYearLists runs, because both the year lists and the date
        // pickers take their limits from it.
        years_ = editor::OfferedYears(vb::Year(vb::Now()));
        fillYearLists();
    });
}

// Rebuilds both year lists from years_ and can run again at any time, as widenYears does when a
// task needs a year that is not offered yet.
void Form2::fillYearLists() {
    for (controls::VbComboBox* list : {cmbStartYear, cmbEndYear}) {
        // The selection is read before the list is emptied and put back after the refill. On the
        // first fill there is none, and the empty text is skipped.
        const QString chosen = list->text();
        list->clear();
        addNumbers(list, years_.first, years_.last);
        if (!chosen.isEmpty()) list->setText(chosen);
    }
    // The start and end date pickers offer the same years as the lists.
    for (controls::DatePicker* picker : {DTPicker3, DTPicker4})
        picker->setRange(vb::DateSerial(years_.first, 1, 1), vb::DateSerial(years_.last, 12, 31));
}

// Extends the offered years so that they include the given one. A year already covered returns
// early and leaves lists and pickers untouched; otherwise years_ changes first, since
// fillYearLists reads it.
void Form2::widenYears(int year) {
    if (years_.contains(year)) return;
    years_ = years_.with(year);
    fillYearLists();
}

// The ordinal list runs from index 0 for the first to 4 for the last, and a monthly task's Day
// column is loaded straight into it. The weekday list is zero-based too, so weekday position k
// sits at index k - 1.
void Form2::IniMWeekDays() {
    ErrTrap::passOn("Form2.IniMWeekDays", {}, [&] {
        for (const QString* ordinal : {&lggFirst, &lggSecond, &lggThird, &lggFourth, &lggLast})
            cmbMWeekDayNumber->addItem(*ordinal);
        for (int k = 1; k <= 7; ++k) cmbMWeekDay->addItem(editor::WeekdayName(k, gFirstDayOfWeek));
    });
}

// Fills each list before selecting from it, and leaves the clock form until every hour list has
// its items.
void Form2::IniOthers() {
    ErrTrap::passOn("Form2.IniOthers", {}, [&] {
        for (int day = 1; day <= 31; ++day) cmbYDays->addItem(twoDigits(day));
        cmbYDays->setText(QStringLiteral("01"));
        for (int minute = 0; minute <= 59; ++minute) cmbDMinutes->addItem(twoDigits(minute));
        cmbDMinutes->setText(QStringLiteral("00"));
        controls::VbComboBox* const minutes[] = {cmbWMinutes, cmbMMinutes, cmbYMinutes, cmbOMinutes, cmbPMinutes};
        for (int minute = 0; minute <= 59; ++minute) {
            for (controls::VbComboBox* list : minutes) list->addItem(twoDigits(minute));
        }
        for (controls::VbComboBox* list : minutes) list->setText(QStringLiteral("00"));
        // The 12-hour pickers and the AM/PM lists first: every hour put into a 24-hour picker
        // while the window loads is converted into them at once.
        for (const ClockGroup& group : clocks_) {
            // Index 0 to 11 is the hour within the half day, and the AM/PM list holds the other
            // half, with AM at index 0 and PM at index 1.
            for (int hour12 = 0; hour12 < 12; ++hour12) group.hours12->addItem(editor::TwelveHourItemText(hour12, group.suffix));
            group.hours12->setListIndex(0);
        }
        // The names fix the order in which the AM/PM lists are filled, whatever the order of
        // clocks_. A group whose name is not listed here would get no AM/PM items.
        for (const char* name : {"M", "W", "Y", "O", "P", "Start", "End"}) {
            for (const ClockGroup& group : clocks_) {
                if (qstrcmp(group.name, name) != 0) continue;
                group.amPm->addItem(gAMText);
                group.amPm->addItem(gPMText);
                group.amPm->setListIndex(0);
            }
        }
        // The item index equals the hour, 0 to 23, so index 0 selects midnight.
        for (const ClockGroup& group : clocks_) {
            for (int hour = 0; hour < 24; ++hour) group.hours24->addItem(editor::HourItem(hour, group.suffix));
            group.hours24->setListIndex(0);
        }
        showClockForm();
        addNumbers(cmbHInterval, 1, 120);
        addNumbers(cmbDInterval, 1, 90);
        addNumbers(cmbWInterval, 1, 20);
        addNumbers(cmbMInterval, 1, 24);
        addNumbers(cmbYInterval, 1, 10);
        for (controls::VbComboBox* list : {cmbHInterval, cmbDInterval, cmbWInterval, cmbMInterval, cmbYInterval})
            list->setText(QStringLiteral("1"));
    });
}

// Switches between the two clocks by visibility alone: both sets of hour lists stay filled and
// keep their selection. nameFields has to follow, because the "Time:" labels must point at the
// hour list that is now visible.
void Form2::showClockForm() {
    Frame2->setVisible(is24Hour_);
    Frame6->setVisible(!is24Hour_);
    Frame7->setVisible(!is24Hour_);
    for (const ClockGroup& group : clocks_) {
        group.hours24->setVisible(is24Hour_);
        group.hours12->setVisible(!is24Hour_);
        group.amPm->setVisible(!is24Hour_);
    }
    nameFields();
}

void Form2::nameFields() {
    // Each label before a field names it: its access key takes the focus there (the hour
    // list of the clock in use for a "Time:").
    const auto hours = [this](controls::VbComboBox* hours24, controls::VbComboBox* hours12) {
        return is24Hour_ ? hours24 : hours12;
    };
    // The first pair is spelled out to give the whole list its element type; the bare braces after
    // it could not be deduced. QWidget* lets combo boxes and the date picker share one loop.
    for (auto [label, field] : {std::pair<QLabel*, QWidget*>{Label13, cmbType}, {Label19, cmbHInterval},
                                {Label17, cmbDInterval}, {Label25, cmbWInterval}, {Label23, cmbMInterval},
                                {Label21, cmbYInterval}, {Label1, cmbDMinutes}, {Label8, cmbYDays},
                                {Label9, hours(cmbWHours, cmbWHours12)}, {Label5, hours(cmbMHours, cmbMHours12)},
                                {Label6, hours(cmbYHours, cmbYHours12)}, {Label10, hours(cmbOHours, cmbOHours12)},
                                {Label11, hours(cmbPHours, cmbPHours12)}, {Label27, DTPicker3}})
        controls::nameField(*label, *field);
}
