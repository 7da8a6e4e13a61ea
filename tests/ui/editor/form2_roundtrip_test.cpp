// Every kind made in the editor, saved, and opened again, under a 12-hour clock with weeks from
// Sunday (en_US) and a 24-hour clock with weeks from Monday (de_DE): the stored row is the
// mapping of the settings, the opened task shows the same settings, and saving it unchanged
// stores the same row.

#include "tests/ui/editor/EditorDriving.h"
#include "tests/ui/editor/EditorFixture.h"

#include "runtime/controls/CheckBoxArray.h"
#include "runtime/controls/DatePicker.h"
#include "runtime/controls/MonthView.h"
#include "runtime/controls/OptionButtonArray.h"
#include "runtime/controls/VbComboBox.h"
#include "runtime/dao/Recordset.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

namespace editortest {
namespace {

using schedtest::at;
using vb::Variant;

/// The fields a save writes, as text ("Null" for Null), without LastTime.
QMap<QString, QString> storedRow(const dao::Database& database, qint32 id) {
    dao::Recordset rs = database.OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID = ?"), dao::dbOpenSnapshot,
                                               {Variant(id)});
    QMap<QString, QString> row;
    for (int index = 0; index < rs.Fields().Count(); ++index) {
        const dao::Field field = rs.Fields(index);
        const QString name = field.Name();
        // Both fields are left out so that two saves of the same settings compare equal even where
        // these two differ.
        if (name == QLatin1String("LastTime") || name == QLatin1String("Created")) continue;
        const Variant value = field.Value();
        // Null becomes a word of its own, which keeps it apart from an empty text.
        row.insert(name, value.isNull() ? QStringLiteral("Null") : value.toString());
    }
    rs.Close();
    return row;
}

// A case lists only the fields that matter for its kind. The rest of the row is covered by
// comparing it whole before and after the second save.
struct KindCase {
    const char* name;
    /// Sets the editor up as the user would, for the regional settings in use.
    std::function<void(Form2*, bool mondayFirst)> make;
    /// The expected fields; "%W" stands for the weekday number of a Friday.
    QMap<QString, QString> expected;
};

const QString kNull = QStringLiteral("Null");

std::vector<KindCase> kindCases() {
    return {
        {"hourly, a lead of 5 minutes, a message",
         [](Form2* e, bool) {
             e->cmbType->userChoose(0);
             // This click takes the default minute off, so that only the four minutes below are
             // stored.
             e->chMinutes->box(7)->click();  // the minute ticked by default
             for (int m : {0, 15, 30, 45}) e->chMinutes->box(m)->click();
             // The interval list starts at 1, so position 1 is stored as 2. The lead value further
             // down starts at 0, so there position 5 is stored as 5.
             e->cmbHInterval->userChoose(1);
             chooseHour(e, Clock::Start, 7);
             e->chEnd->click();
             e->DTPicker4->userChoose(at(2026, 3, 12));
             // The end hour counts in full: 18 is stored as 18:59:00, while the start hour 7 is
             // stored as 07:00:00.
             chooseHour(e, Clock::End, 18);
             e->opPlanned->button(1)->click();
             e->cmbBeforeValue->userChoose(5);
             e->fdNote->setPlainText(QStringLiteral("Stretch"));
         },
         {{"Type", "0"}, {"Line", "0|15|30|45"}, {"Interval", "2"}, {"StartTime", "2026-03-10 07:00:00"},
          {"EndTime", "2026-03-12 18:59:00"}, {"PlannedOptions", "1"}, {"BeforeType", "0"}, {"BeforeValue", "5"},
          {"Minutes", kNull}, {"Time", kNull}, {"Day", kNull}, {"AcionType", "1"}, {"Note", "Stretch"}}},
        {"daily, a program to run",
         [](Form2* e, bool) {
             e->cmbType->userChoose(1);
             // Hour 14 is ticked by default from the test's clock, so this click removes it and
             // leaves 8 and 20.
             clickHourBox(e, 14);
             clickHourBox(e, 8);
             clickHourBox(e, 20);
             e->cmbDMinutes->userChoose(30);
             e->cmbDInterval->userChoose(2);
             e->chEnableTask->click();
             e->fdObjectPath->setText(QStringLiteral("/usr/bin/backup-tool"));
             e->chAskBeforeActionTask->click();
         },
         {{"Type", "1"}, {"Line", "8|20"}, {"Minutes", "30"}, {"Interval", "3"}, {"StartTime", "2026-03-10 00:00:00"},
          {"EndTime", kNull}, {"PlannedOptions", "0"}, {"AcionType", "2"}, {"TaskObjectIsFile", "True"},
          {"TaskActionIsRun", "True"}, {"TaskAskBeforeAction", "True"}, {"TaskObjectPath", "/usr/bin/backup-tool"},
          {"Note", kNull}}},
        {"weekly, an e-mail with the task's own settings",
         [](Form2* e, bool mondayFirst) {
             // Weekday boxes are numbered from the region's first day of the week: Tuesday is the
             // third from Sunday but the second from Monday. The row stores the same positions, so
             // boxes 1 and 7 give 1|7 in both regions although they are different days.
             e->cmbType->userChoose(2);
             e->chWeekdays->box(mondayFirst ? 2 : 3)->click();  // Tuesday, ticked by default
             e->chWeekdays->box(1)->click();
             e->chWeekdays->box(7)->click();
             chooseHour(e, Clock::W, 9);
             e->cmbWMinutes->userChoose(30);
             e->chEnableEmail->click();
             // Editing a mail box makes the settings the task's own, which is why
             // EmailDefaultSettings is expected False with no click on that choice. The sender and
             // user name are not edited here and keep what the preferences filled in.
             e->txtServer->setText(QStringLiteral("mail.example.org"));
             e->txtPort->setText(QStringLiteral("2525"));
             e->txtTo->setText(QStringLiteral("team@example.org"));
             e->txtSubject->setText(QStringLiteral("Weekly"));
             e->txtMessage->setPlainText(QStringLiteral("Report due"));
             e->txtPassword->setText(QStringLiteral("pa55"));
             e->cmbPriority->userChoose(2);
         },
         {{"Type", "2"}, {"Line", "1|7"}, {"Time", "1899-12-30 09:30:00"}, {"Interval", "1"}, {"AcionType", "3"},
          {"EmailDefaultSettings", "False"}, {"EmailSMTPServer", "mail.example.org"}, {"EmailPort", "2525"},
          {"EmailSender", "me@example.com"}, {"EmailRecipient", "team@example.org"}, {"EmailSubject", "Weekly"},
          {"EmailMessage", "Report due"}, {"EmailPriority", "2"}, {"EmailFormat", "1"},
          {"EmailAuthentication", "True"}, {"EmailUserName", "me"}}},
        {"monthly on the last Friday, the default sound only",
         [](Form2* e, bool mondayFirst) {
             e->cmbType->userChoose(3);
             e->chTheWeekDay->click();
             // Position 4 is the last such weekday of the month and is stored as 4. The weekday
             // list counts from 0 while the row counts from 1: Friday is position 4 or 5 here and
             // is stored as 5 or 6, the %W of the expected line.
             e->cmbMWeekDayNumber->userChoose(4);
             e->cmbMWeekDay->userChoose(mondayFirst ? 4 : 5);
             chooseHour(e, Clock::M, 17);
             e->cmbMMinutes->userChoose(0);
             e->chEnableMessage->click();  // no action: the task only plays its sound
         },
         {{"Type", "3"}, {"Line", "%W"}, {"Day", "4"}, {"Time", "1899-12-30 17:00:00"}, {"AcionType", "0"},
          {"SoundType", "1"}}},
        {"yearly on day 29 of February and December until 2040",
         [](Form2* e, bool) {
             e->cmbType->userChoose(4);
             // March is ticked by default from the test's clock and is taken off here. The months
             // are clicked out of order, and the row still holds them ascending only as far as 2
             // and 12 show.
             e->chMonths->box(3)->click();
             e->chMonths->box(2)->click();
             e->chMonths->box(12)->click();
             // Lists that start at 1 are chosen by position, so 28 is day 29, and 11 in the end
             // month below is December. The period is stored by the first day of its months, hence
             // 2040-12-01.
             e->cmbYDays->userChoose(28);
             chooseHour(e, Clock::Y, 7);
             e->cmbYMinutes->userChoose(45);
             e->cmbStartMonth->userChoose(0);
             e->chEnd->click();
             e->cmbEndMonth->userChoose(11);
             e->cmbEndYear->setText(QStringLiteral("2040"));
             e->fdNote->setPlainText(QStringLiteral("Leap"));
         },
         {{"Type", "4"}, {"Line", "2|12"}, {"Day", "29"}, {"Time", "1899-12-30 07:45:00"},
          {"StartTime", "2026-01-01 00:00:00"}, {"EndTime", "2040-12-01 00:00:00"}, {"Interval", "1"}}},
        {"once at a specified time, a folder to show",
         [](Form2* e, bool) {
             e->MonthView1->userChoose(at(2026, 3, 20));
             chooseHour(e, Clock::O, 16);
             e->cmbOMinutes->userChoose(45);
             // The option comes before the date and hour because it is what enables those
             // controls.
             e->opPlanned->button(2)->click();
             e->DTPicker2->userChoose(at(2026, 3, 19));
             chooseHour(e, Clock::P, 12);
             e->cmbPMinutes->userChoose(15);
             e->chEnableTask->click();
             // Choosing a folder also moves the action from running to showing, so TaskActionIsRun
             // is expected False without a click of its own.
             e->opFileFolder->button(1)->click();
             e->fdObjectPath->setText(QStringLiteral("/home/user/Reports/"));
             e->opSound->button(0)->click();
         },
         {{"Type", "5"}, {"Time", "2026-03-20 16:45:00"}, {"Interval", "1"}, {"PlannedOptions", "2"},
          {"SpecifiedTime", "2026-03-19 12:15:00"}, {"StartTime", kNull}, {"EndTime", kNull}, {"Line", kNull},
          {"AcionType", "2"}, {"TaskObjectIsFile", "False"}, {"TaskActionIsRun", "False"}, {"SoundType", "0"}}},
    };
}

class RoundTrip : public EditorTest, public ::testing::WithParamInterface<bool> {
protected:
    // The parameter is true for the German region with weeks from Monday. It is applied after the
    // base has set up and before a test opens its editor.
    void SetUp() override {
        EditorTest::SetUp();
        if (GetParam()) useRegion(german());
    }
};

// The descriptions are taken before the save, since saving closes the editor. They are then
// compared with a second editor that knows only the stored row, so a setting lost in either
// direction shows.
TEST_P(RoundTrip, EachKindIsStoredAsItsMappingAndOpensAgainAsItWasSaved) {
    const bool mondayFirst = GetParam();
    for (const KindCase& c : kindCases()) {
        SCOPED_TRACE(c.name);
        Form2* editor = open();
        ASSERT_NE(editor, nullptr);
        c.make(editor, mondayFirst);
        const QString kind = describeKind(editor);
        const QString action = describeAction(editor);
        const QString summary = editor->summaryText();
        // The guarded pointer turns null if the save deletes the editor, so it can be asked
        // afterwards whether the editor is gone or hidden.
        const QPointer<Form2> closing = editor;
        save(editor);
        // One message is allowed after a save, the one that starts with "For months". Any other
        // ends the test here. The text after it is read only when the check fails, and then the
        // list is not empty.
        ASSERT_TRUE(boxes->shown.isEmpty() || boxes->shown.last().prompt.startsWith(QStringLiteral("For months")))
            << boxes->shown.last().prompt.toStdString();
        EXPECT_FALSE(closing && closing->isVisible());
        const qint32 id = lastTaskId();
        const QMap<QString, QString> row = storedRow(db->database(), id);
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it) {
            QString expected = it.value();
            expected.replace(QStringLiteral("%W"), mondayFirst ? QStringLiteral("5") : QStringLiteral("6"));
            // A name the row lacks gives an empty string. No expected value is empty, so a missing
            // field fails too.
            EXPECT_EQ(row.value(it.key()), expected) << it.key().toStdString();
        }

        Form2* reopened = open(id);
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(describeKind(reopened), kind);
        EXPECT_EQ(describeAction(reopened), action);
        EXPECT_EQ(reopened->summaryText(), summary);
        reopened->bnSave->click();
        // The whole row is compared, which covers the fields the case does not list. The count
        // that follows shows that the second save updated the task and added no other.
        EXPECT_EQ(storedRow(db->database(), id), row);
        EXPECT_EQ(taskCount(), 1);
        // The table is emptied so that the next case again counts one task and finds its own as
        // the last.
        db->database().Execute(QStringLiteral("DELETE FROM Tasks"));
    }
}

// Type 6 is added to the list of kinds for such a task, which gives seven entries where another
// task has six. BasedID and PreviousID form the chain and must come through an ordinary save
// unchanged.
TEST_P(RoundTrip, APostponedTaskKeepsItsKindAndItsChainWhenEdited) {
    const qint32 id = db->add(schedtest::TaskRow::once(at(2026, 3, 11, 9, 30))
                                  .set(QStringLiteral("Type"), qint16(6))
                                  .set(QStringLiteral("BasedID"), qint32(3))
                                  .set(QStringLiteral("PreviousID"), qint32(4))
                                  .set(QStringLiteral("AcionType"), qint16(1))
                                  .set(QStringLiteral("SoundType"), qint16(1)));
    Form2* editor = open(id);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->cmbType->listCount(), 7);
    EXPECT_EQ(editor->cmbType->listIndex(), 6);
    EXPECT_TRUE(editor->pOnce->isVisibleTo(editor));
    EXPECT_EQ(editor->cmbOHours->text(), QStringLiteral("09"));
    editor->bnSave->click();
    EXPECT_EQ(taskValue(id, "Type").toInteger(), 6);
    EXPECT_EQ(taskValue(id, "BasedID").toLong(), 3);
    EXPECT_EQ(taskValue(id, "PreviousID").toLong(), 4);
    // This is the host's whole log up to here, so the save makes these three calls in this order
    // and opening the editor makes none.
    EXPECT_EQ(host.calls, (QStringList{"show Once", QStringLiteral("edit %1").arg(id), QStringLiteral("select Once %1").arg(id)}));
    // Saved as a copy, or changed to once, the chain goes.
    Form2* copy = open(id, true);
    copy->bnSave->click();
    EXPECT_TRUE(taskValue(lastTaskId(), "BasedID").isNull());
    Form2* once = open(id);
    once->cmbType->userChoose(5);
    once->bnSave->click();
    EXPECT_TRUE(taskValue(id, "PreviousID").isNull());
}

INSTANTIATE_TEST_SUITE_P(Regions, RoundTrip, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "de_DE" : "en_US"; });

}  // namespace
}  // namespace editortest
