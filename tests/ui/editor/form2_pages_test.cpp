// The pages' own behaviour: the kind switch with its lead-time units and options, Check All,
// the mirrored hour boxes, the action switches, the mail settings choice, the port box, the
// test send, the sound and the object, the clock, closing and relabelling.

#include "tests/ui/editor/EditorDriving.h"
#include "tests/ui/editor/EditorFixture.h"

#include "runtime/controls/CheckBoxArray.h"
#include "runtime/controls/DatePicker.h"
#include "runtime/controls/OptionButtonArray.h"
#include "runtime/controls/VbComboBox.h"
#include "core/PreferenceState.h"
#include "runtime/os/MessageBoxes.h"
#include "runtime/vb/Settings.h"
#include "texts/InterfaceTexts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QCoreApplication>

namespace editortest {
namespace {

using schedtest::at;
using schedtest::TaskRow;

// One editor runs through the whole table, so each row sets its own kind, unit and value before it
// switches. The unit carries over by its position in the list: a position the new kind still has
// is kept, and one past its end becomes 0.
TEST_F(EditorTest, TheKindSwitchOffersTheKindsUnitsAndKeepsWhatStillFits) {
    Form2* e = open();
    // Columns are the kind and unit position before the switch, the kind after it, then the
    // expected number of units and the expected position. In {4, 4, 2, 3, 0} the new kind has
    // three units, position 4 is gone, and the choice goes to the first unit, not to the last.
    const struct {
        int from, fromUnit, to, units, unit;
    } cases[] = {
        {5, 4, 0, 1, 0},  // months do not exist for hourly: minutes
        {0, 0, 4, 5, 0},
        {3, 3, 4, 5, 3},  // weeks stay weeks
        {4, 4, 2, 3, 0},
        {1, 1, 5, 5, 1},
    };
    // The kind has to be chosen before the unit, because it decides how many units there are to
    // choose from.
    for (const auto& c : cases) {
        e->cmbType->userChoose(c.from);
        e->cmbBeforeType->userChoose(c.fromUnit);
        e->cmbBeforeValue->userChoose(3);
        e->cmbType->userChoose(c.to);
        EXPECT_EQ(e->cmbBeforeType->listCount(), c.units) << c.from << " to " << c.to;
        EXPECT_EQ(e->cmbBeforeType->listIndex(), c.unit) << c.from << " to " << c.to;
        EXPECT_EQ(e->cmbBeforeValue->text(), QStringLiteral("3"));  // three months may become three minutes
    }
    // A repeating kind offers options 0 and 1 only; a chosen option 2 to 4 falls back to 0.
    e->cmbType->userChoose(5);
    // Option 3 exists on the one-time kind only, so the switch to kind 2 has to drop it. If it
    // stayed chosen, the editor would hold an option whose button is disabled.
    e->opPlanned->button(3)->click();
    e->cmbType->userChoose(2);
    EXPECT_EQ(e->opPlanned->chosen(), 0);
    EXPECT_FALSE(e->opPlanned->button(3)->isEnabled());
    EXPECT_FALSE(e->opPlanned->button(2)->isVisibleTo(e));
    EXPECT_TRUE(e->frmStartEnd->isVisibleTo(e));
    EXPECT_FALSE(e->bnCheckAll->isHidden());
    // Option 1 exists on both sides of the switch, so it must survive, unlike option 3 above. The
    // value 6 - 1 is kind 5, the one-time kind.
    e->opPlanned->button(1)->click();
    e->cmbType->userChoose(6 - 1);
    EXPECT_EQ(e->opPlanned->chosen(), 1);
    EXPECT_TRUE(e->opPlanned->button(2)->isVisibleTo(e));
    EXPECT_FALSE(e->frmStartEnd->isVisibleTo(e));
    EXPECT_TRUE(e->bnCheckAll->isHidden());
    // Each option enables its own pickers; the start options use none.
    const struct {
        // The lead column is expected of the lead-time unit box, the specified column of the date
        // picker and the hour box of the specified time. The kind is still 5 here, the one that
        // offers options 2 to 4.
        int option;
        bool lead, specified;
    } options[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, false, false}, {4, false, false}};
    for (const auto& o : options) {
        e->opPlanned->button(o.option)->click();
        EXPECT_EQ(e->cmbBeforeType->isEnabled(), o.lead) << o.option;
        EXPECT_EQ(e->DTPicker2->isEnabled(), o.specified) << o.option;
        EXPECT_EQ(e->cmbPHours12->isEnabled(), o.specified) << o.option;
    }
    // The yearly kind shows months and years for its period, hourly the hours.
    e->cmbType->userChoose(4);
    EXPECT_TRUE(e->cmbStartYear->isVisibleTo(e));
    EXPECT_FALSE(e->DTPicker3->isVisibleTo(e));
    e->cmbType->userChoose(0);
    EXPECT_TRUE(e->GroupBox11->isVisibleTo(e));
    EXPECT_FALSE(e->cmbStartYear->isVisibleTo(e));
}

// The two hour grids are two views of one set of hours, so a change made through either must show
// in both and in the summary.
TEST_F(EditorTest, CheckAllSetsEveryBoxOfTheKindAndTheHourListsMirrorEachOther) {
    Form2* e = open();
    e->cmbType->userChoose(1);
    e->bnCheckAll->click();
    for (int hour = 0; hour < 24; ++hour) {
        EXPECT_EQ(e->chHours->value(hour), 1);
        EXPECT_EQ(e->chHours12->value(hour), 1);
    }
    // Hour 23 is the last of the grid and the minute is the 7 the editor opened with, which reads
    // 11:07 PM.
    EXPECT_TRUE(e->summaryText().contains(QStringLiteral("11:07 PM")));
    e->bnUncheckAll->click();
    // With no hour ticked there is nothing to describe, and the summary is empty instead of half a
    // sentence.
    EXPECT_TRUE(e->summaryText().isEmpty());
    // Boxes are numbered by the hour of the day in the 12-hour grid as well, so box 13 is 1 PM and
    // ticks value 13 of the other grid.
    e->chHours12->box(13)->click();
    EXPECT_EQ(e->chHours->value(13), 1);
    EXPECT_TRUE(e->summaryText().contains(QStringLiteral("Every day at 1:07 PM")));
    // On a one-time kind the commands are hidden and change nothing.
    e->cmbType->userChoose(5);
    // The method is called directly because its button is hidden on this kind. Minute 8 is the one
    // checked since minute 7 is ticked by default and would prove nothing.
    e->CheckAll(true);
    EXPECT_EQ(e->chMinutes->value(8), 0);
}

// The arrow keys move the focus within a grid of boxes as it shows: Left and Right to the box
// before and after, Up and Down a row, from the morning's hours to the afternoon's too; at
// the grid's edge the focus stays in it. Space still ticks the box with the focus.
TEST_F(EditorTest, TheArrowKeysMoveWithinTheGridsOfBoxes) {
    Form2* e = open();
    e->activateWindow();
    // Keyboard focus exists only in an active window. Without this wait focusWidget() could be
    // null, and the key presses below would have no target.
    ASSERT_TRUE(QTest::qWaitForWindowActive(e));
    // Each row gives the kind whose page shows the grid, the box to start from, the keys, and the
    // box that must end with the focus. The row widths follow from the cases. Minutes stand ten to
    // a row, so four Downs and five Rights lead from 0 to 45. Hours stand six to a row, so 7 goes
    // down to 13. Days stand eight to a row: 1, 9, 17, 25, then Left to 24. Months stand four to a
    // row: 12, 8, 4, then Left to 3.
    const struct {
        const char* name;
        int kind;
        controls::CheckBoxArray* boxes;
        int from;
        QList<Qt::Key> keys;
        int to;
    } cases[] = {
        {"minute 45 from 0", 0, e->chMinutes, 0, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down,
                                                   Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}, 45},
        {"up a row", 0, e->chMinutes, 45, {Qt::Key_Up}, 35},
        {"left off a row's start", 0, e->chMinutes, 30, {Qt::Key_Left}, 29},
        {"right off a row's end", 0, e->chMinutes, 9, {Qt::Key_Right}, 10},
        {"up at the top", 0, e->chMinutes, 4, {Qt::Key_Up}, 4},
        {"down at the foot", 0, e->chMinutes, 55, {Qt::Key_Down}, 55},
        {"left at the first", 0, e->chMinutes, 0, {Qt::Key_Left}, 0},
        {"right at the last", 0, e->chMinutes, 59, {Qt::Key_Right}, 59},
        {"a morning hour down to the afternoon", 1, e->chHours12, 7, {Qt::Key_Down}, 13},
        {"days of the month", 3, e->chDays, 1, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Left}, 24},
        {"weekdays", 2, e->chWeekdays, 1, {Qt::Key_Down, Qt::Key_Right}, 6},
        {"months", 4, e->chMonths, 12, {Qt::Key_Up, Qt::Key_Up, Qt::Key_Left}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The kind comes first because a box on a hidden page cannot take the focus. The pending
        // events are then handled so that the page is laid out before the keys arrive.
        e->cmbType->userChoose(c.kind);
        QCoreApplication::processEvents();
        QCheckBox* box = c.boxes->box(c.from);
        box->setFocus(Qt::TabFocusReason);
        // Each key goes to the widget that has the focus at that moment, not to the starting box,
        // since the key before it may have moved the focus.
        for (const Qt::Key key : c.keys) QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(QApplication::focusWidget(), c.boxes->box(c.to))
            << "the focus is on " << qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
    // The tick is compared with its earlier state, not with a fixed value, so the check does not
    // depend on what box 45 held. The last case left the editor on kind 4, hence the return to
    // kind 0 to show the minutes.
    const int before = e->chMinutes->value(45);
    e->cmbType->userChoose(0);
    e->chMinutes->box(45)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(e->chMinutes->box(45), Qt::Key_Space);
    EXPECT_NE(e->chMinutes->value(45), before);
}

// Switching a part off must only disable its controls. What they hold stays, so that switching it
// on again brings the user's choice back.
TEST_F(EditorTest, TheEndSwitchTheNthWeekdayAndTheIntervalWord) {
    Form2* e = open();
    e->cmbType->userChoose(3);
    e->chEnd->click();
    e->DTPicker4->userChoose(at(2026, 5, 1));
    // One switch governs both forms of the end, the date picker and the month and year boxes,
    // whichever of them the kind shows.
    EXPECT_TRUE(e->cmbEndYear->isEnabled());
    e->chEnd->click();
    EXPECT_FALSE(e->DTPicker4->isEnabled());
    EXPECT_FALSE(e->cmbEndYear->isEnabled());
    EXPECT_EQ(e->DTPicker4->value().datePart(), at(2026, 5, 1));
    // The weekday rule replaces the days of the month: the day boxes go dead, yet day 10, ticked
    // by default, keeps its tick.
    e->chTheWeekDay->click();
    EXPECT_FALSE(e->chDays->box(10)->isEnabled());
    EXPECT_EQ(e->chDays->value(10), 1);
    EXPECT_TRUE(e->cmbMWeekDay->isEnabled());
    // The word beside the interval follows the number chosen: position 1 takes the plural,
    // position 0 the singular.
    e->cmbMInterval->userChoose(1);
    EXPECT_EQ(e->Label24->text(), lggIntervalMonths);
    e->cmbMInterval->userChoose(0);
    EXPECT_EQ(e->Label24->text(), lggIntervalMonth);
    // The button sets the minutes alone. The hour stays at 14 from the test's clock, which is why
    // the summary says 2:00 PM, and the first Sunday is what the weekday boxes hold without being
    // touched.
    e->bnMMinutesZero->click();
    EXPECT_EQ(e->cmbMMinutes->text(), QStringLiteral("00"));
    EXPECT_TRUE(e->summaryText().contains(QStringLiteral("Every month on the first Sunday at 2:00 PM")));
}

// Message, program and e-mail behave like one choice that may also be empty. Switching one on
// takes the others off and disables their fields, but leaves the contents alone.
TEST_F(EditorTest, TheActionSwitchesExcludeEachOtherAndKeepTheirValues) {
    Form2* e = open();
    e->fdNote->setPlainText(QStringLiteral("kept"));
    e->chEnableTask->click();
    EXPECT_FALSE(e->chEnableMessage->isChecked());
    EXPECT_FALSE(e->fdNote->isEnabled());
    EXPECT_EQ(e->fdNote->toPlainText(), QStringLiteral("kept"));
    EXPECT_TRUE(e->fdObjectPath->isEnabled());
    EXPECT_FALSE(e->txtServer->isEnabled());
    // Button 1 stands for a folder, which can only be shown and not run, so the other choice moves
    // to 1 and its button 0 is disabled.
    e->opFileFolder->button(1)->click();
    EXPECT_TRUE(e->opRunExplorer->value(1));
    EXPECT_FALSE(e->opRunExplorer->button(0)->isEnabled());
    // Going back to a file makes running possible again but does not choose it: the value stays at
    // 1 until the user changes it.
    e->opFileFolder->button(0)->click();
    EXPECT_TRUE(e->opRunExplorer->button(0)->isEnabled());
    EXPECT_TRUE(e->opRunExplorer->value(1));
    e->chEnableEmail->click();
    EXPECT_FALSE(e->chEnableTask->isChecked());
    EXPECT_FALSE(e->fdObjectPath->isEnabled());
    EXPECT_TRUE(e->txtServer->isEnabled());
    EXPECT_TRUE(e->txtPassword->isEnabled());  // authentication is on in the preferences
    e->chAuthentication->click();
    EXPECT_FALSE(e->txtPassword->isEnabled());
    // Switching off the only action that is on leaves none, which is action type 0. The editor
    // does not turn another one on in its place.
    e->chEnableEmail->click();
    EXPECT_FALSE(e->txtServer->isEnabled());
    EXPECT_EQ(editor::ActionType(e->actionSettings()), 0);
}

TEST_F(EditorTest, TheMailSettingsChoiceFillsTheBoxesAndAnEditMakesThemTheTasksOwn) {
    // The row says it uses the default settings and yet holds a server of its own. That shows
    // which source fills the boxes: the preferences while choice 0 is on, the row's fields when
    // choice 1 is clicked.
    const qint32 id = db->add(TaskRow::once(at(2026, 3, 12, 9, 0))
                                  .set(QStringLiteral("AcionType"), qint16(3))
                                  .set(QStringLiteral("SoundType"), qint16(1))
                                  .set(QStringLiteral("EmailDefaultSettings"), true)
                                  .set(QStringLiteral("EmailSMTPServer"), QStringLiteral("own.example.net"))
                                  .set(QStringLiteral("EmailPriority"), qint16(7)));
    Form2* e = open(id);
    EXPECT_EQ(e->opEmail->chosen(), 0);
    EXPECT_EQ(e->txtServer->text(), QStringLiteral("smtp.example.com"));
    e->opEmail->button(1)->click();
    EXPECT_EQ(e->txtServer->text(), QStringLiteral("own.example.net"));
    EXPECT_EQ(e->txtPort->text(), QStringLiteral("25"));            // a Null port
    EXPECT_EQ(e->cmbPriority->listIndex(), 0);                      // a code the list lacks
    EXPECT_FALSE(e->chAuthentication->isChecked());
    // Back on the defaults the boxes hold the preferences again. The edit then moves the choice to
    // 1 without loading the row's fields, so the server stays smtp.example.com and does not become
    // own.example.net. Loading them would overwrite the text just typed.
    e->opEmail->button(0)->click();
    e->txtFrom->setText(QStringLiteral("edited@example.com"));
    EXPECT_EQ(e->opEmail->chosen(), 1);
    EXPECT_EQ(e->txtFrom->text(), QStringLiteral("edited@example.com"));
    EXPECT_EQ(e->txtServer->text(), QStringLiteral("smtp.example.com"));
    e->cmbMailFormat->userChoose(0);
    EXPECT_EQ(e->opEmail->chosen(), 1);
}

TEST_F(EditorTest, ThePortBoxTakesFiveDigitsAndIsNormalisedWhenLeft) {
    Form2* e = open();
    e->chEnableEmail->click();
    e->txtPort->clear();
    e->txtPort->setFocus();
    // The letters are dropped and typing stops at five digits: of 0, 0, 8, 0, 1, 2, 3 the box
    // keeps 00801.
    QTest::keyClicks(e->txtPort, QStringLiteral("0a0b80123"));
    EXPECT_EQ(e->txtPort->text(), QStringLiteral("00801"));
    // Validation rewrites the text as a number, so 00801 becomes 801, and an empty box becomes 25.
    // It is called directly, so no change of focus is needed.
    e->txtPort_Validate();
    EXPECT_EQ(e->txtPort->text(), QStringLiteral("801"));
    e->txtPort->setText(QString());
    e->txtPort_Validate();
    EXPECT_EQ(e->txtPort->text(), QStringLiteral("25"));
}

// An editor deleted while it shows (its owner closed, the program ending) loses the focus as it
// goes: the port box that held it says its editing finished, and nothing of the editor may answer
// then. A sanitizer build fails on the member call; here the port left as typed shows it.
TEST_F(EditorTest, AnEditorDeletedWithTheFocusInThePortBoxRunsNoHandlerAsItGoes) {
    const QPointer<Form2> e = open();
    e->chEnableEmail->click();
    e->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(e));
    e->txtPort->setFocus();
    // The leading zeros matter: the handler that runs when the box is left would turn 0080 into
    // 80, and that change of text is what the list below would catch. The text is set before the
    // connection so that it is not recorded itself.
    e->txtPort->setText(QStringLiteral("0080"));
    ASSERT_TRUE(e->txtPort->hasFocus());
    QStringList portTexts;
    // This object is the connection's context. Declared after the list, it is destroyed before it,
    // so the connection ends while the list still exists.
    QObject watching;
    QObject::connect(e->txtPort, &QLineEdit::textChanged, &watching,
                     [&portTexts](const QString& text) { portTexts << text; });
    delete e.data();
    EXPECT_TRUE(portTexts.isEmpty()) << qPrintable(portTexts.join(QStringLiteral(", ")));
    EXPECT_EQ(reports->windowsShown, 0);
}

// The checks run before anything is handed over: first the server, then the port. A refusal shows
// its message and leaves the hand-over idle with no request made.
TEST_F(EditorTest, TheTestSendHandsOverWhatTheBoxesShowOrSaysWhyItCannot) {
    Form2* e = open();
    e->chEnableEmail->click();
    e->txtMessage->setPlainText(QStringLiteral("Test body"));
    e->txtSubject->setText(QStringLiteral(" Hi "));
    // A server of blanks counts as missing.
    e->txtServer->setText(QStringLiteral("   "));
    e->cmbTest->click();
    EXPECT_EQ(boxes->shown.last().prompt, lggSpecifySMTPServer);
    EXPECT_TRUE(mail.testRequests.isEmpty());
    e->txtServer->setText(QStringLiteral("smtp.example.com"));
    // 70000 still fits the five digits of the box but lies above 65535, the highest port there is.
    e->txtPort->setText(QStringLiteral("70000"));
    e->cmbTest->click();
    EXPECT_EQ(boxes->shown.last().prompt, lggSpecifyPort);
    EXPECT_EQ(mail.state(), mail::MailHandOver::State::Idle);
    e->txtPort->setText(QStringLiteral("587"));
    e->cmbTest->click();
    ASSERT_EQ(mail.testRequests.size(), 1);
    const mail::MailRequest& sent = mail.testRequests[0];
    EXPECT_EQ(sent.server, QStringLiteral("smtp.example.com"));
    EXPECT_EQ(sent.port, 587);
    // The subject goes out as typed, with its blanks at both ends.
    EXPECT_EQ(sent.subject, QStringLiteral(" Hi "));
    EXPECT_EQ(sent.message, QStringLiteral("Test body"));
    EXPECT_EQ(sent.priority, 1);
    EXPECT_TRUE(sent.authentication);
    // The outer optional tells whether an answer has come, the inner one whether that answer holds
    // a password. The answer may arrive later through the callback, so events are turned until the
    // outer one is set.
    std::optional<std::optional<QString>> password;
    sent.password.resolve([&password](const std::optional<QString>& given) { password = given; });
    ASSERT_TRUE(testsupport::turnUntil([&password] { return password.has_value(); }));
    EXPECT_EQ(*password, QStringLiteral("preference secret"));
    // While that send is not finished, another test is refused.
    const qsizetype shownBefore = boxes->shown.size();
    e->cmbTest->click();
    EXPECT_EQ(boxes->shown.size(), shownBefore + 1);
    EXPECT_EQ(boxes->shown.last().prompt, lggCannotSendMail);
    EXPECT_EQ(mail.testRequests.size(), 1);
}

// The sound half checks that the user's own file is remembered apart from the box that shows it.
// The object half covers the chooser's answers and a test that cannot succeed.
TEST_F(EditorTest, TheSoundChoiceAndTheObjectsChooserAndTest) {
    Form2* e = open();
    e->opSound->button(0)->click();
    EXPECT_EQ(e->fdDefaultSound->text(), QString());
    EXPECT_FALSE(e->bnPlay->isEnabled());
    e->opSound->button(2)->click();
    EXPECT_EQ(e->fdDefaultSound->text(), QString());
    EXPECT_TRUE(e->bnDefaultSound->isEnabled());
    host.soundAnswer = QStringLiteral("/home/user/bell.wav");
    e->bnDefaultSound->click();
    EXPECT_EQ(e->fdDefaultSound->text(), QStringLiteral("/home/user/bell.wav"));
    // Choice 1 puts the default sound into the same box. Returning to choice 2 must bring back the
    // file picked before, so that path cannot live in the box alone.
    e->opSound->button(1)->click();
    EXPECT_EQ(e->fdDefaultSound->text(), gDefaultSound);
    e->opSound->button(2)->click();
    EXPECT_EQ(e->fdDefaultSound->text(), QStringLiteral("/home/user/bell.wav"));
    e->bnPlay->click();
    EXPECT_TRUE(sound->calls.contains(QStringLiteral("open /home/user/bell.wav tune")));

    e->chEnableTask->click();
    host.fileAnswer = QString();
    e->bnSelectObject->click();  // cancelled: nothing changes
    EXPECT_EQ(e->fdObjectPath->text(), QString());
    e->opFileFolder->button(1)->click();
    // A chosen folder is stored with a slash at its end. The root already is that slash and must
    // not become two.
    dialogs->folderAnswer = QStringLiteral("/home/user/Reports");
    e->bnSelectObject->click();
    EXPECT_EQ(e->fdObjectPath->text(), QStringLiteral("/home/user/Reports/"));
    dialogs->folderAnswer = QStringLiteral("/");
    e->bnSelectObject->click();
    EXPECT_EQ(e->fdObjectPath->text(), QStringLiteral("/"));
    // A test that fails says why.
    e->fdObjectPath->setText(QStringLiteral("/nowhere/at/all/"));
    e->bnTaskTest->click();
    // The list must hold something before last() may be called on it. The wording of the message
    // is left open, only that there is one.
    ASSERT_FALSE(boxes->shown.isEmpty());
    EXPECT_FALSE(boxes->shown.last().prompt.isEmpty());
    EXPECT_TRUE(launcher->shownInFileManager.isEmpty());
}

TEST_F(EditorTest, TheSummaryFollowsTheClockOncePerNewMinuteAndTheActiveBoxAtOnce) {
    Form2* e = open();
    e->cmbType->userChoose(0);
    const QString before = e->summaryText();
    EXPECT_TRUE(before.contains(QStringLiteral("Tue, 10-Mar-26, 2:07 PM")));
    clock->set(at(2026, 3, 10, 17, 7, 40));  // whole hours later, the same minute of the hour
    // The timer's handler is called directly, so the test moves the clock itself and waits for no
    // real time.
    e->Timer1_Timer();
    EXPECT_NE(e->summaryText(), before);
    EXPECT_TRUE(e->summaryText().contains(QStringLiteral("5:07 PM")));
    e->chActive->setFocus();
    // No timer call follows the key, so the new ending of the summary has to come from the box's
    // own change.
    QTest::keyClick(e->chActive, Qt::Key_Space);
    EXPECT_TRUE(e->summaryText().endsWith(lggReminderIsNotActive));
    EXPECT_TRUE(e->CurrentDateTime->text().startsWith(QStringLiteral("Tue, 10-Mar-26, ")));
}

// The test's clock stands at 14:07:30, which en_US shows as 2:07:30 PM and de_DE as 14:07:30. The
// region is set before each editor is opened.
TEST_F(EditorTest, TheClockShowsTheTimeWithSecondsInTheLocalesForm) {
    useRegion(usEnglish());
    EXPECT_TRUE(open()->CurrentDateTime->text().endsWith(QStringLiteral(", 2:07:30 PM")));
    useRegion(german());
    const QString german24 = open()->CurrentDateTime->text();
    EXPECT_TRUE(german24.endsWith(QStringLiteral(", 14:07:30"))) << german24.toStdString();
}

TEST_F(EditorTest, SeveralEditorsCanBeOpenAndEachClosesWithoutWriting) {
    Form2* first = open();
    Form2* second = open();
    EXPECT_TRUE(Form2::isAnyOpen());
    EXPECT_EQ(Form2::openEditors().size(), 2);
    QTest::keyClick(first, Qt::Key_Escape);
    // A closed editor is deleted through a deferred delete, which waits for the event loop.
    // Sending those events by hand makes the deletion happen here, before the list of open editors
    // is compared.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Form2::openEditors(), QList<Form2*>{second});
    second->fdNote->setPlainText(QStringLiteral("still open"));
    // Hour 21 lies after the clock's 14:07, so the one-time task is still ahead when it is saved.
    second->cmbOHours->userChoose(21);
    second->bnSave->click();
    // The one row comes from the second editor's save, so the first one, closed with Escape, wrote
    // nothing.
    EXPECT_EQ(taskCount(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Form2::isAnyOpen());
    // The placement was kept under the editor's own section.
    EXPECT_FALSE(vb::GetSetting(QStringLiteral("Quillaby"), QStringLiteral("ReminderOptions"),
                                QStringLiteral("MainLeft")).isEmpty());
}

// Relabelling fills the lists anew with the current texts. That must neither move a choice nor
// count as an edit by the user, which would switch the mail choice from 0 to 1.
TEST_F(EditorTest, RelabellingKeepsTheKindItsUnitsEveryValueAndTheMailChoice) {
    const qint32 id = db->add(TaskRow::hourly(QStringLiteral("5"), at(2026, 1, 1))
                                  .lead(0, 20)
                                  .set(QStringLiteral("AcionType"), qint16(1))
                                  .set(QStringLiteral("SoundType"), qint16(1))
                                  .set(QStringLiteral("EmailDefaultSettings"), true));
    Form2* e = open(id);
    const QString kind = describeKind(e);
    const QString action = describeAction(e);
    const QString before = lggHourly;
    lggHourly = QStringLiteral("Stündlich");
    e->Relabel();
    EXPECT_EQ(e->cmbType->list(0), QStringLiteral("Stündlich"));
    // Six kinds and one unit show that the old entries were replaced and not added to.
    EXPECT_EQ(e->cmbType->listCount(), 6);
    EXPECT_EQ(e->cmbBeforeType->listCount(), 1);
    EXPECT_EQ(e->opEmail->chosen(), 0);
    EXPECT_EQ(describeKind(e), kind);
    EXPECT_EQ(describeAction(e), action);
    // The text is a global that other tests read too, so it has to be put back. The checks above
    // are EXPECTs, which let the test run on to this line even when one fails.
    lggHourly = before;
    e->bnSave->click();
    EXPECT_TRUE(taskValue(id, "EmailDefaultSettings").toBool());
    EXPECT_EQ(taskValue(id, "BeforeType").toInteger(), 0);
}

}  // namespace
}  // namespace editortest
