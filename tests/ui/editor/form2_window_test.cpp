// The editor window as a whole: a new task's values, the load of a stored task with the
// handlers its values run, closing, several editors, read-only mode, relabelling.

#include "tests/ui/editor/EditorFixture.h"

#include "core/PreferenceState.h"
#include "core/ProgramState.h"
#include "runtime/controls/CheckBoxArray.h"
#include "runtime/controls/DatePicker.h"
#include "runtime/controls/MonthView.h"
#include "runtime/controls/OptionButtonArray.h"
#include "runtime/controls/VbComboBox.h"
#include "runtime/vb/Settings.h"
#include "storage/StorageState.h"
#include "texts/InterfaceTexts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace editortest {
namespace {

using schedtest::at;
using schedtest::TaskRow;

// Opened without an id, the editor takes the path of a new task. Nothing is clicked or typed
// before the checks, so each value comes from opening alone, with the present time at 14:07 on 10
// March 2026.
TEST_F(EditorTest, ANewTaskIsAOneTimeMessageTaskNowWithTheOtherPagesAtTheCurrentTime) {
    Form2* editor = open();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->windowTitle(), lggReminderSettings);
    EXPECT_EQ(editor->cmbType->listCount(), 6);
    EXPECT_EQ(editor->cmbType->listIndex(), 5);
    // isVisibleTo asks about hidden widgets below the editor only, so the answer does not depend
    // on the window itself being on screen.
    EXPECT_TRUE(editor->pOnce->isVisibleTo(editor));
    EXPECT_FALSE(editor->pHourly->isVisibleTo(editor));
    EXPECT_EQ(editor->MonthView1->value(), at(2026, 3, 10));
    EXPECT_EQ(editor->cmbOHours->text(), QStringLiteral("14"));
    // The minute is compared as text with two digits: minute 7 reads "07".
    EXPECT_EQ(editor->cmbOMinutes->text(), QStringLiteral("07"));
    EXPECT_EQ(editor->opPlanned->chosen(), 0);
    EXPECT_TRUE(editor->chActive->isChecked());
    EXPECT_TRUE(editor->chEnableMessage->isChecked());
    EXPECT_FALSE(editor->chEnableTask->isChecked());
    EXPECT_EQ(editor->opSound->chosen(), 1);
    EXPECT_EQ(editor->fdDefaultSound->text(), gDefaultSound);
    // A new task starts from the mail settings in the preferences; button 0 of opEmail goes with
    // them, while button 1 gives the task settings of its own.
    EXPECT_EQ(editor->txtServer->text(), gEmailSMTPServer);
    EXPECT_EQ(editor->txtPort->text(), QStringLiteral("587"));
    EXPECT_EQ(editor->opEmail->chosen(), 0);
    // The other pages: minute 7, hour 14, Tuesday (box 3 counted from Sunday), day 10, March.
    EXPECT_EQ(editor->chMinutes->value(7), 1);
    // Both hour arrays are indexed by the hour of the 24-hour day, so 14:07 checks box 14 in each.
    EXPECT_EQ(editor->chHours->value(14), 1);
    EXPECT_EQ(editor->chHours12->value(14), 1);
    EXPECT_EQ(editor->chWeekdays->value(3), 1);
    EXPECT_EQ(editor->chDays->value(10), 1);
    EXPECT_EQ(editor->chMonths->value(3), 1);
    EXPECT_EQ(editor->cmbYDays->text(), QStringLiteral("10"));
    // The range spans the whole present hour, from its first minute to its last, so 14:07 lies
    // inside it.
    EXPECT_EQ(editor->cmbStartHours->text(), QStringLiteral("14:00"));
    EXPECT_EQ(editor->cmbEndHours->text(), QStringLiteral("14:59"));
    EXPECT_EQ(editor->cmbStartYear->text(), QStringLiteral("2026"));
    // With no end chosen, the end date's picker stays disabled.
    EXPECT_FALSE(editor->chEnd->isChecked());
    EXPECT_FALSE(editor->DTPicker4->isEnabled());
    EXPECT_FALSE(editor->summaryText().isEmpty());
}

}  // namespace
}  // namespace editortest
