// Check-box and option-button arrays: addressed by index, and their change handling runs when
// code changes a value, not when code sets the value a member holds already.

#include "runtime/controls/CheckBoxArray.h"
#include "runtime/controls/ControlErrors.h"
#include "runtime/controls/OptionButtonArray.h"
#include "runtime/vb/VbError.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Works check-box and option-button arrays from code and through simulated clicks, gathering the
// indexes the click signal reports and comparing the whole list afterwards, so the number and the
// order of events are tested together. Calls with a bad index go through raisedNumber, which turns
// a thrown VbError into its number and gives 0 when the call returns normally, so a missing error
// fails the comparison.
int raisedNumber(const std::function<void()>& call) {
    try {
        call();
    } catch (const vb::VbError& e) {
        return e.number();
    }
    return 0;
}

TEST(CheckBoxArrayTest, CodeAndUserChangesRaiseClickOnceAndTheSameValueRaisesNothing) {
    QWidget parent;
    controls::CheckBoxArray days(1, 31, &parent, QStringLiteral("chDays"));
    QList<int> clicks;
    QObject::connect(&days, &controls::CheckBoxArray::click, [&](int index) { clicks << index; });
    EXPECT_EQ(days.first(), 1);
    EXPECT_EQ(days.last(), 31);
    EXPECT_EQ(days.box(31)->objectName(), QStringLiteral("chDays(31)"));
    days.setValue(15, 1);
    // Must add nothing to clicks; otherwise the list below would be 15, 15, 3, 15.
    days.setValue(15, 1);
    EXPECT_EQ(days.value(15), 1);
    days.box(3)->click();
    days.setValue(15, 0);
    EXPECT_EQ(clicks, (QList<int>{15, 3, 15}));
    EXPECT_EQ(raisedNumber([&] { days.setValue(0, 1); }), controls::err::kNoSuchMember);
    EXPECT_EQ(raisedNumber([&] { days.value(32); }), controls::err::kNoSuchMember);
}

TEST(OptionButtonArrayTest, StartsWithNoChoiceAndRaisesClickOnlyForTheOptionThatBecomesChosen) {
    QWidget parent;
    controls::OptionButtonArray options(5, &parent, QStringLiteral("opPlanned"));
    QList<int> clicks;
    QObject::connect(&options, &controls::OptionButtonArray::click, [&](int index) { clicks << index; });
    EXPECT_EQ(options.chosen(), -1);
    options.setValue(2);
    options.setValue(2);
    // Option 2 loses the choice here without an event, so the list ends 2, 4.
    options.button(4)->click();
    EXPECT_EQ(options.chosen(), 4);
    EXPECT_FALSE(options.value(2));
    EXPECT_EQ(clicks, (QList<int>{2, 4}));
    // A handler may choose again; the events nest.
    QObject::connect(&options, &controls::OptionButtonArray::click, [&](int index) {
        // The nested setValue(0) reports index 0, which fails this test, so the recursion ends
        // after one step and option 0 stays chosen.
        if (index == 3) options.setValue(0);
    });
    options.setValue(3);
    EXPECT_EQ(options.chosen(), 0);
    EXPECT_EQ(raisedNumber([&] { options.setValue(5); }), controls::err::kNoSuchMember);
}

}  // namespace
