// The drop-down list, the date picker and the month calendar: "nothing selected", silent
// filling, change handling on every setting from code, and the range rules.

#include "runtime/controls/ControlErrors.h"
#include "runtime/controls/DatePicker.h"
#include "runtime/controls/MonthView.h"
#include "runtime/controls/VbComboBox.h"
#include "runtime/vb/VbError.h"

#include "tests/runtime/controls/QtPrinting.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLocale>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

using controls::DatePicker;
using controls::MonthView;
using controls::VbComboBox;

// Gives the number of the VbError that the call throws, or 0 when it returns normally. Exceptions
// of other types are not caught and fail the test.
int raisedNumber(const std::function<void()>& call) {
    try {
        call();
    } catch (const vb::VbError& e) {
        return e.number();
    }
    return 0;
}

class ComboTest : public ::testing::Test {
protected:
    // The handler is connected before the list is filled, so an event raised by addItem would land
    // in the log. Each text is the hour in two digits, which makes the index equal to the hour:
    // "07" is item 7.
    void SetUp() override {
        QObject::connect(&hours, &VbComboBox::click, [this] { log << QStringLiteral("hours %1").arg(hours.listIndex()); });
        for (int hour = 0; hour < 24; ++hour) hours.addItem(QStringLiteral("%1").arg(hour, 2, 10, QChar(u'0')));
    }
    VbComboBox hours;
    QStringList log;
};

TEST_F(ComboTest, FillingSelectsNothingAndRaisesNothing) {
    EXPECT_EQ(hours.listCount(), 24);
    EXPECT_EQ(hours.listIndex(), -1);
    EXPECT_EQ(hours.text(), QString());
    EXPECT_TRUE(log.isEmpty());
    hours.setListIndex(3);
    // Clearing takes the selection from 3 to -1 without an event, so the log keeps its single
    // entry.
    hours.clear();
    EXPECT_EQ(hours.listIndex(), -1);
    EXPECT_EQ(log, QStringList{"hours 3"});
}

TEST_F(ComboTest, EverySettingFromCodeRunsTheHandlerAlsoForTheSameItem) {
    hours.setListIndex(5);
    hours.setListIndex(5);
    hours.setText(QStringLiteral("07"));
    // Taking the selection away counts as a setting too and is logged as "hours -1".
    hours.setListIndex(-1);
    EXPECT_EQ(log, (QStringList{"hours 5", "hours 5", "hours 7", "hours -1"}));
    hours.setText(QStringLiteral("23"));
    EXPECT_EQ(hours.text(), QStringLiteral("23"));
}

TEST_F(ComboTest, AValueNoItemHoldsRaisesAndChangesNothing) {
    hours.setListIndex(2);
    // The calls sit just outside what is allowed: indexes run from -1, nothing selected, to 23, so
    // -2 and 24 raise. Texts must match an item exactly, so "7" does not find "07", and an empty
    // text does not clear the selection as -1 does.
    const struct {
        std::function<void()> call;
        int error;
    } cases[] = {
        {[this] { hours.setListIndex(24); }, controls::err::kInvalidPropertyValue},
        {[this] { hours.setListIndex(-2); }, controls::err::kInvalidPropertyValue},
        {[this] { hours.setText(QStringLiteral("7")); }, controls::err::kTextNotInList},
        {[this] { hours.setText(QString()); }, controls::err::kTextNotInList},
        {[this] { hours.list(24); }, controls::err::kInvalidPropertyValue},
    };
    for (const auto& c : cases) EXPECT_EQ(raisedNumber(c.call), c.error);
    EXPECT_EQ(hours.listIndex(), 2);
    EXPECT_EQ(log, QStringList{"hours 2"});
}

TEST_F(ComboTest, TheUsersChoiceRunsTheHandlerAndHandlersNest) {
    VbComboBox twelve;
    for (const char* text : {"12", "01", "02"}) twelve.addItem(QString::fromLatin1(text));
    QObject::connect(&twelve, &VbComboBox::click, [&] {
        log << QStringLiteral("twelve %1").arg(twelve.listIndex());
        hours.setListIndex(twelve.listIndex());  // a conversion sets the other list
        log << QStringLiteral("twelve done");
    });
    twelve.show();
    twelve.comboBox()->setFocus();
    // With nothing selected, the down key chooses the first item, index 0. The setting inside the
    // handler runs the other list's handler to its end before "twelve done" is logged.
    QTest::keyClick(twelve.comboBox(), Qt::Key_Down);
    EXPECT_EQ(log, (QStringList{"twelve 0", "hours 0", "twelve done"}));
    twelve.userChoose(0);  // the user picks the selected item again
    // Choosing the same item again adds the same three entries, 3 + 3 = 6.
    EXPECT_EQ(log.size(), 6);
}

TEST(DatePickerTest, TheRangeLimitsCodeAndUserAndEverySettingRunsTheHandler) {
    DatePicker picker;
    // The C locale fixes the English day and month names, so the displayed text does not depend on
    // the machine's language.
    picker.dateEdit()->setLocale(QLocale::c());
    picker.setRange(vb::DateSerial(2000, 1, 1), vb::DateSerial(2030, 12, 31));
    int changes = 0;
    QObject::connect(&picker, &DatePicker::change, [&] { ++changes; });

    const vb::VbDate stored = vb::DateTimeSerial(2012, 3, 5, 14, 30);
    picker.setValue(stored);
    picker.setValue(stored);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(picker.value(), stored);
    EXPECT_EQ(picker.displayText(), QStringLiteral("Mon, 05-Mar-12"));

    // One minute before the first day and the first moment after the last one. Both must raise and
    // leave value and event count as they were.
    const vb::VbDate outside[] = {vb::DateTimeSerial(1999, 12, 31, 23, 59), vb::DateSerial(2031, 1, 1)};
    for (vb::VbDate date : outside) {
        EXPECT_EQ(raisedNumber([&] { picker.setValue(date); }), controls::err::kDateOutOfRange);
    }
    EXPECT_EQ(picker.value(), stored);
    EXPECT_EQ(changes, 2);
    picker.setValue(vb::DateTimeSerial(2030, 12, 31, 23, 59));  // both ends count whole days
    picker.setValue(vb::DateSerial(2000, 1, 1));
    EXPECT_EQ(changes, 4);

    // The user changes the date and keeps the time.
    picker.setValue(stored);
    // The date given has no time of its own, so the 14:30 can come only from the value set before.
    // That setting and this choice bring the count from 4 to 6.
    picker.userChoose(vb::DateSerial(2013, 1, 1));
    EXPECT_EQ(picker.value(), vb::DateTimeSerial(2013, 1, 1, 14, 30));
    EXPECT_EQ(changes, 6);
    EXPECT_EQ(picker.dateEdit()->minimumDate(), QDate(2000, 1, 1));
    EXPECT_EQ(picker.dateEdit()->maximumDate(), QDate(2030, 12, 31));

    // Narrowing the range moves the value without an event.
    picker.setRange(vb::DateSerial(2020, 1, 1), vb::DateSerial(2030, 12, 31));
    // The value of 2013 lies before the new range and moves to its first day, still with its time
    // of 14:30.
    EXPECT_EQ(picker.value(), vb::DateTimeSerial(2020, 1, 1, 14, 30));
    EXPECT_EQ(changes, 6);
}

TEST(DatePickerTest, ANewPickerOffersTheWholeRangeOfDates) {
    DatePicker picker;
    // No setRange is called, so both ends of the calendar must be accepted from the start; an
    // error from either call would fail the test.
    picker.setValue(vb::DateSerial(100, 1, 1));
    picker.setValue(vb::DateSerial(9999, 12, 31));
    EXPECT_EQ(picker.value(), vb::DateSerial(9999, 12, 31));
}

TEST(MonthViewTest, DatesOnlyEverySettingRunsTheHandlerAndTheWeekStartsAsTold) {
    MonthView calendar;
    int changes = 0;
    QObject::connect(&calendar, &MonthView::selChange, [&] { ++changes; });
    // The time of 14:07 is dropped, so the next call sets the same day again, and it still counts
    // as a second event.
    calendar.setValue(vb::DateTimeSerial(2024, 2, 29, 14, 7));
    calendar.setValue(vb::DateSerial(2024, 2, 29));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(calendar.value(), vb::DateSerial(2024, 2, 29));
    EXPECT_EQ(calendar.calendar()->selectedDate(), QDate(2024, 2, 29));

    // Built from a count of seconds to lie exactly one second before the earliest date.
    const vb::VbDate beforeFirst = vb::VbDate::fromSerialSeconds(vb::DateSerial(100, 1, 1).serialSeconds() - 1);
    EXPECT_EQ(raisedNumber([&] { calendar.setValue(beforeFirst); }), controls::err::kDateOutOfRange);
    EXPECT_EQ(changes, 2);

    calendar.userChoose(vb::DateSerial(2024, 3, 1));
    EXPECT_EQ(calendar.value(), vb::DateSerial(2024, 3, 1));
    EXPECT_EQ(changes, 3);

    // The two numberings differ: Visual Basic counts from Sunday as 1 to Saturday as 7, Qt from
    // Monday as 1 to Sunday as 7. Sunday, 1 here and 7 there, is the case a plain subtraction gets
    // wrong. The 8 tried below is the first number past the range.
    const struct {
        int vbDay;
        Qt::DayOfWeek qtDay;
    } days[] = {{vb::vbSunday, Qt::Sunday}, {vb::vbMonday, Qt::Monday}, {vb::vbSaturday, Qt::Saturday}};
    for (const auto& d : days) {
        calendar.setFirstDayOfWeek(d.vbDay);
        EXPECT_EQ(calendar.calendar()->firstDayOfWeek(), d.qtDay);
        EXPECT_EQ(calendar.firstDayOfWeek(), d.vbDay);
    }
    EXPECT_EQ(raisedNumber([&] { calendar.setFirstDayOfWeek(8); }), controls::err::kInvalidPropertyValue);
}

TEST(MonthViewTest, GettingTheFocusIsReported) {
    QWidget window;
    auto* calendar = new MonthView(&window);
    auto* other = new QDateEdit(&window);
    other->move(0, 300);
    window.show();
    window.activateWindow();
    // Widgets get keyboard focus only in an active window, so the test stops here if activation
    // fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The focus is put elsewhere first, because a widget that has it already receives no focus
    // event from setFocus().
    other->setFocus();
    int focused = 0;
    QObject::connect(calendar, &MonthView::gotFocus, [&] { ++focused; });
    calendar->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused > 0; }, 2000));
}

}  // namespace
