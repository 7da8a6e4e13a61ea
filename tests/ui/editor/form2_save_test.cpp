// Saving: the checks and the month-end question before anything is written, the stored row
// and the lists after it, the check over all tasks in the minute of the last check, the row
// that vanished meanwhile, and that one task is stored once whatever happens after storing.

#include "tests/ui/editor/EditorDriving.h"
#include "tests/ui/editor/EditorFixture.h"

#include "core/ProgramState.h"
#include "runtime/controls/CheckBoxArray.h"
#include "runtime/controls/DatePicker.h"
#include "runtime/controls/OptionButtonArray.h"
#include "runtime/controls/VbComboBox.h"
#include "runtime/os/MessageBoxes.h"
#include "runtime/registry/Registry.h"
#include "runtime/vb/VbError.h"
#include "scheduler/TaskRecord.h"
#include "storage/DatabaseAvailability.h"
#include "storage/DatabaseIdentity.h"
#include "storage/StorageState.h"
#include "texts/InterfaceTexts.h"
#include "ui/editor/EditorValidation.h"
#include "tests/support/OtherConnection.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <chrono>
#include <functional>

namespace editortest {
namespace {

using schedtest::at;
using schedtest::TaskRow;

TEST_F(EditorTest, AFailedCheckShowsItsMessageAndWritesNothing) {
    Form2* editor = open();
    editor->fdNote->setPlainText(QStringLiteral("   "));
    editor->bnSave->click();
    ASSERT_EQ(boxes->shown.size(), 1);
    EXPECT_EQ(boxes->shown[0].prompt, lggEmptyMessage);
    EXPECT_EQ(boxes->shown[0].style, os::msgbox::vbExclamation);
    EXPECT_EQ(taskCount(), 0);
    EXPECT_TRUE(editor->isVisible());
    // A weekly task with no weekday: the boxes decide, not the summary.
    editor->fdNote->setPlainText(QStringLiteral("ok"));
    editor->cmbType->userChoose(2);
    editor->bnUncheckAll->click();
    editor->bnSave->click();
    EXPECT_EQ(boxes->shown.last().prompt, lggEmptyEventDate);
    EXPECT_EQ(taskCount(), 0);
}

// A refused save takes the user to the field to mend: its page shows and it holds the focus,
// from whichever page Save was pressed.
TEST_F(EditorTest, ARefusedSaveShowsThePageOfTheFieldToMendAndFocusesIt) {
    Form2* editor = open();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    editor->fdNote->setPlainText(QStringLiteral("Call Anna"));
    const auto sendMail = [editor] {
        editor->chEnableEmail->setChecked(true);
        editor->opEmail->button(1)->click();  // settings of its own, each filled in
        editor->txtServer->setText(QStringLiteral("smtp.example.com"));
        editor->txtPort->setText(QStringLiteral("587"));
        editor->txtFrom->setText(QStringLiteral("me@example.com"));
        editor->txtTo->setText(QStringLiteral("you@example.com"));
        editor->txtMessage->setPlainText(QStringLiteral("Hello"));
    };
    const struct {
        const char* name;
        std::function<void()> set;
        QWidget* page;
        QWidget* field;
    } cases[] = {
        {"a message of blanks", [editor] { editor->fdNote->setPlainText(QStringLiteral(" ")); },
         editor->TabControlPage1, editor->fdNote},
        {"a weekly task without a weekday",
         [editor] {
             editor->cmbType->userChoose(scheduler::ttWeekly);
             editor->bnUncheckAll->click();
         },
         editor->TabControlPage1, editor->chWeekdays->box(1)},
        {"a daily task that ended yesterday",
         [editor] {
             editor->cmbType->userChoose(scheduler::ttDaily);
             editor->chEnd->setChecked(true);
             editor->DTPicker4->userChoose(vb::DateSerial(2026, 3, 9));
         },
         editor->TabControlPage1, editor->DTPicker4->dateEdit()},
        {"a file to open without its path", [editor] { editor->chEnableTask->setChecked(true); },
         editor->TabControlPage2, editor->fdObjectPath},
        {"an e-mail without a server",
         [editor, sendMail] {
             sendMail();
             editor->txtServer->clear();
         },
         editor->TabControlPage2, editor->txtServer},
        {"an e-mail without a recipient",
         [editor, sendMail] {
             sendMail();
             editor->txtTo->clear();
         },
         editor->TabControlPage2, editor->txtTo},
        {"a selected sound without its file",
         [editor] { editor->opSound->button(2)->click(); },
         editor->TabControlPage2, editor->bnDefaultSound},
        {"no action at all", [editor] { editor->chEnableMessage->setChecked(false); editor->opSound->button(0)->click(); },
         editor->TabControlPage1, editor->chEnableMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        // Save is pressed from the other page.
        editor->TabControl1->setCurrentWidget(c.page == editor->TabControlPage1 ? editor->TabControlPage2
                                                                                : editor->TabControlPage1);
        editor->bnSave->setFocus();
        const qsizetype shown = boxes->shown.size();
        editor->bnSave->click();
        ASSERT_EQ(boxes->shown.size(), shown + 1);
        EXPECT_EQ(taskCount(), 0);
        EXPECT_EQ(editor->TabControl1->currentWidget(), c.page);
        EXPECT_TRUE(c.field->hasFocus()) << "the focus is on "
                                          << (QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "nothing");
        // Back to a task that saves but for the case's fault.
        editor->cmbType->userChoose(scheduler::ttOnce);
        editor->chEnd->setChecked(false);
        editor->chEnableMessage->setChecked(true);
        editor->fdNote->setPlainText(QStringLiteral("Call Anna"));
        editor->opSound->button(1)->click();
    }
}

TEST_F(EditorTest, TheMonthEndQuestionCanCancelTheSave) {
    Form2* editor = open();
    editor->fdNote->setPlainText(QStringLiteral("Rent"));
    editor->cmbType->userChoose(3);
    editor->chDays->box(10)->click();
    editor->chDays->box(1)->click();
    editor->chDays->box(31)->click();
    boxes->answers.push_back(os::msgbox::vbCancel);
    editor->bnSave->click();
    ASSERT_EQ(boxes->shown.size(), 1);
    EXPECT_EQ(boxes->shown[0].prompt, editor::MonthEndQuestion(QStringLiteral("31")));
    EXPECT_EQ(boxes->shown[0].style, os::msgbox::vbOKCancel | os::msgbox::vbExclamation);
    EXPECT_EQ(taskCount(), 0);
    editor->bnSave->click();  // OK this time
    EXPECT_EQ(taskCount(), 1);
    EXPECT_EQ(taskValue(lastTaskId(), "Line").toString(), QStringLiteral("1|31"));
}

TEST_F(EditorTest, ATaskSavedForThePresentMinuteFiresOnce) {
    // The scheduler checked 14:07 already; a one-time task for 14:07 fires at the save.
    Form2* editor = open();
    editor->fdNote->setPlainText(QStringLiteral("Now"));
    editor->bnSave->click();
    EXPECT_EQ(db->count(QStringLiteral("TasksShow")), 1);
    EXPECT_EQ(db->count(QStringLiteral("TasksLog")), 1);
    EXPECT_EQ(taskCount(), 0);  // fired and done
    // An hourly task at minute 7, saved twice in the same minute, fires once.
    Form2* hourly = open();
    hourly->fdNote->setPlainText(QStringLiteral("Every hour"));
    hourly->cmbType->userChoose(0);
    hourly->bnSave->click();
    const qint32 id = lastTaskId();
    ASSERT_NE(id, 0);
    EXPECT_EQ(db->count(QStringLiteral("TasksShow")), 2);
    open(id)->bnSave->click();
    EXPECT_EQ(db->count(QStringLiteral("TasksShow")), 2);
    EXPECT_EQ(db->count(QStringLiteral("TasksLog")), 2);
}

TEST_F(EditorTest, AfterTheRowIsStoredASecondSaveChangesItInsteadOfAddingAnother) {
    // The list update fails after the row was stored: the error is reported, the editor
    // stays open and knows the row.
    host.onRecord = [] { vb::Raise(91); };
    Form2* editor = open();
    editor->fdNote->setPlainText(QStringLiteral("First"));
    editor->cmbOHours->userChoose(20);
    editor->bnSave->click();
    EXPECT_EQ(reports->windowsShown, 1);
    ASSERT_TRUE(editor->isVisible());
    const qint32 id = lastTaskId();
    EXPECT_EQ(editor->pID, id);
    host.onRecord = nullptr;
    editor->fdNote->setPlainText(QStringLiteral("Second"));
    editor->bnSave->click();
    EXPECT_EQ(taskCount(), 1);
    EXPECT_EQ(taskValue(id, "Note").toString(), QStringLiteral("Second"));
    EXPECT_EQ(host.calls.mid(host.calls.size() - 3),
              (QStringList{"show Once", QStringLiteral("edit %1").arg(id), QStringLiteral("select Once %1").arg(id)}));
}

TEST_F(EditorTest, OnePressSavesOnceEvenWhenItComesAgainDuringAQuestion) {
    Form2* editor = open();
    editor->fdNote->setPlainText(QStringLiteral("Rent"));
    editor->cmbType->userChoose(4);
    editor->cmbYDays->userChoose(30);
    // While the month-end question waits, the same button is pressed again.
    class PressingAgain : public testsupport::FakeMessageBoxes {
    public:
        Form2* editor = nullptr;
        int show(QWidget* owner, const QString& prompt, int style, const QString& title) override {
            editor->bnSave_Click();
            return FakeMessageBoxes::show(owner, prompt, style, title);
        }
    };
    auto pressing = std::make_shared<PressingAgain>();
    pressing->editor = editor;
    os::services().setMessageBoxes(pressing);
    editor->bnSave->click();
    EXPECT_EQ(pressing->shown.size(), 1);
    EXPECT_EQ(taskCount(), 1);
}

TEST_F(EditorTest, AnEditedRowThatVanishedAsksWhetherToSaveANewTask) {
    const qint32 id = db->add(TaskRow::daily(QStringLiteral("9"), 0, at(2026, 1, 1)).note(QStringLiteral("Gone"))
                                  .set(QStringLiteral("AcionType"), qint16(1)).set(QStringLiteral("SoundType"), qint16(1)));
    Form2* editor = open(id);
    db->database().Execute(QStringLiteral("DELETE FROM Tasks"));
    boxes->answers.push_back(os::msgbox::vbYes);
    editor->bnSave->click();
    ASSERT_EQ(boxes->shown.size(), 1);
    EXPECT_EQ(boxes->shown[0].prompt, lggCantSaveReminder);
    EXPECT_EQ(boxes->shown[0].style, os::msgbox::vbYesNo | os::msgbox::vbExclamation | os::msgbox::vbDefaultButton2);
    EXPECT_EQ(taskCount(), 0);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->pID, 0);
    EXPECT_EQ(editor->cmbType->listIndex(), 5);
    EXPECT_TRUE(host.calls.isEmpty());
    editor->cmbOHours->userChoose(20);  // later today: it does not fire at once
    editor->bnSave->click();
    EXPECT_EQ(taskCount(), 1);
    // Answered No (the default), the editor closes without writing.
    const qint32 second = lastTaskId();
    const QPointer<Form2> other = open(second);
    ASSERT_FALSE(other.isNull());
    db->database().Execute(QStringLiteral("DELETE FROM Tasks"));
    other->bnSave->click();
    EXPECT_EQ(taskCount(), 0);
    EXPECT_TRUE(other.isNull() || !other->isVisible());
}

TEST_F(EditorTest, AKindChangeMovesTheEntryToTheOtherListAndKeepsTheID) {
    const qint32 id = db->add(TaskRow::once(at(2026, 3, 11, 9, 0)).set(QStringLiteral("AcionType"), qint16(1))
                                  .set(QStringLiteral("SoundType"), qint16(1)).note(QStringLiteral("move")));
    Form2* editor = open(id);
    editor->cmbType->userChoose(1);
    editor->bnSave->click();
    EXPECT_EQ(taskValue(id, "Type").toInteger(), 1);
    EXPECT_EQ(host.calls, (QStringList{"show Regular", QStringLiteral("add %1").arg(id),
                                       QStringLiteral("select Regular %1").arg(id)}));
    ASSERT_EQ(host.removed.size(), 1);
    EXPECT_EQ(host.removed[0].list, scheduler::TaskList::Once);
    EXPECT_EQ(host.removed[0].taskId, id);
    ASSERT_FALSE(host.entries.isEmpty());
    const editor::TaskListEntry& entry = host.entries.last();
    EXPECT_EQ(entry.kindName, lggDaily);
    EXPECT_EQ(entry.icon, 1);
    EXPECT_EQ(entry.entryText, QStringLiteral("move"));
    EXPECT_EQ(entry.reminderText, lggExactly2);
    EXPECT_FALSE(entry.scheduleText.isEmpty());
}

TEST_F(EditorTest, ReadOnlyModeDisablesSaveAndTheCommandRefusesAnyway) {
    gReadOnly = true;
    Form2* editor = open();
    EXPECT_FALSE(editor->bnSave->isEnabled());
    editor->fdNote->setPlainText(QStringLiteral("x"));
    editor->bnSave_Click();
    EXPECT_EQ(taskCount(), 0);
    EXPECT_TRUE(boxes->shown.isEmpty());
}

/// `editor` (on a new task) made a one-time e-mail task at 20:00 with the preferences' mail
/// settings and `password`.
Form2* asNewEmailTask(Form2* editor, const QString& password) {
    editor->cmbOHours->userChoose(20);
    editor->chEnableEmail->click();
    editor->txtMessage->setPlainText(QStringLiteral("Report due"));
    editor->txtPassword->setText(password);
    return editor;
}

TEST_F(EditorTest, TheTasksPasswordGoesToTheSecretStoreNeverIntoTheRow) {
    save(asNewEmailTask(open(), QStringLiteral("hunter2")));
    const qint32 id = lastTaskId();
    const QString reference = taskValue(id, "EmailPassword").toString();
    EXPECT_TRUE(reference.startsWith(
        QStringLiteral("secret-store:Databases/%1/").arg(storage::ReadDatabaseIdentity(db->database()))))
        << reference.toStdString();
    EXPECT_EQ(secrets->secretNamedBy(reference), QStringLiteral("hunter2"));
    Form2* reopened = open(id);
    EXPECT_EQ(reopened->txtPassword->text(), QStringLiteral("hunter2"));
    EXPECT_EQ(reopened->txtPassword->echoMode(), QLineEdit::Password);
    // Without a readable secret the box is empty, and saving it unchanged keeps the reference.
    secrets->available = false;
    Form2* locked = open(id);
    EXPECT_EQ(locked->txtPassword->text(), QString());
    save(locked);
    EXPECT_EQ(taskValue(id, "EmailPassword").toString(), reference);
    secrets->available = true;
    // Cleared, the row holds nothing and the secret goes.
    Form2* clearing = open(id);
    clearing->txtPassword->clear();
    save(clearing);
    EXPECT_TRUE(taskValue(id, "EmailPassword").isNull());
    EXPECT_TRUE(secrets->secrets.isEmpty());
}

TEST_F(EditorTest, OnlyATaskThatSendsEmailKeepsAPassword) {
    // A message task: the mail boxes hold the preferences' settings, password included.
    Form2* message = open();
    message->cmbOHours->userChoose(20);
    message->fdNote->setPlainText(QStringLiteral("Call back"));
    EXPECT_EQ(message->txtPassword->text(), QStringLiteral("preference secret"));
    save(message);
    EXPECT_TRUE(taskValue(lastTaskId(), "EmailPassword").isNull());
    EXPECT_TRUE(secrets->secrets.isEmpty());

    // An e-mail task turned into a message task lets go of its password.
    save(asNewEmailTask(open(), QStringLiteral("hunter2")));
    const qint32 id = lastTaskId();
    ASSERT_EQ(secrets->secrets.size(), 1);
    Form2* changed = open(id);
    changed->chEnableMessage->click();
    changed->fdNote->setPlainText(QStringLiteral("No mail after all"));
    save(changed);
    EXPECT_EQ(taskValue(id, "AcionType").toInteger(), 1);
    EXPECT_TRUE(taskValue(id, "EmailPassword").isNull());
    EXPECT_TRUE(secrets->secrets.isEmpty());
}

TEST_F(EditorTest, AnUnchangedPasswordIsNotWrittenAgainARefusedOneIsToldAndSavesNothing) {
    save(asNewEmailTask(open(), QStringLiteral("hunter2")));
    const qint32 id = lastTaskId();
    const QString reference = taskValue(id, "EmailPassword").toString();
    Form2* editor = open(id);
    // The keyring refuses writes now (an unlock prompt dismissed); reads still answer.
    secrets->refuseWrites = true;
    editor->txtSubject->setText(QStringLiteral("Changed subject"));
    save(editor);
    EXPECT_EQ(reports->windowsShown, 0);
    EXPECT_EQ(taskValue(id, "EmailSubject").toString(), QStringLiteral("Changed subject"));
    EXPECT_EQ(taskValue(id, "EmailPassword").toString(), reference);
    EXPECT_EQ(secrets->secretNamedBy(reference), QStringLiteral("hunter2"));

    // A new password the keyring refuses: the user is told, and nothing is written.
    Form2* changed = open(id);
    changed->txtPassword->setText(QStringLiteral("new secret"));
    changed->txtSubject->setText(QStringLiteral("Subject with the new password"));
    save(changed);
    EXPECT_EQ(reports->windowsShown, 0);
    ASSERT_EQ(boxes->shown.size(), 1);
    EXPECT_EQ(boxes->shown[0].prompt, lggTaskPasswordNotStored);
    EXPECT_TRUE(changed->isVisible());
    EXPECT_FALSE(changed->isSaving());
    EXPECT_TRUE(changed->bnSave->isEnabled()) << "the user may try again";
    EXPECT_EQ(taskValue(id, "EmailSubject").toString(), QStringLiteral("Changed subject"));
    EXPECT_EQ(taskValue(id, "EmailPassword").toString(), reference);
    EXPECT_EQ(secrets->secretNamedBy(reference), QStringLiteral("hunter2"));
}

// The secret store answers a save's password only later (a keyring prompt left open): the editor
// shows that it saves, and what follows the answer finds out first whether the save is still
// wanted, in the database it belongs to.
class SaveWaitingForTheKeyring : public EditorTest {
protected:
    /// An e-mail task saved before, opened again with a new password and Save pressed while
    /// the keyring holds its answer back.
    Form2* savingNewPassword() {
        save(asNewEmailTask(open(), QStringLiteral("hunter2")));
        task = lastTaskId();
        stored = taskValue(task, "EmailPassword").toString();
        Form2* editor = open(task);
        editor->txtPassword->setText(QStringLiteral("new secret"));
        editor->txtSubject->setText(QStringLiteral("Changed subject"));
        secrets->holdAnswers = true;
        editor->bnSave->click();
        testsupport::settleSecrets();
        return editor;
    }
    /// The keyring answers now.
    void keyringAnswers() {
        secrets->holdAnswers = false;
        secrets->answerHeld();
        testsupport::settleSecrets();
    }
    qint32 task = 0;
    QString stored;
};

// A prompt nobody answers: the save is given up at the store's bound, the user is told, and no
// late answer writes anything.
TEST_F(SaveWaitingForTheKeyring, AnAnswerThatNeverComesGivesTheSaveUpAndTellsTheUser) {
    secrets->setAnswerBound(std::chrono::milliseconds(200));
    Form2* editor = savingNewPassword();
    ASSERT_TRUE(testsupport::turnUntil([this] { return !boxes->shown.isEmpty(); }));
    EXPECT_EQ(boxes->shown[0].prompt, lggTaskPasswordNotStored);
    EXPECT_FALSE(os::secretRequestOpen()) << "no question waits for it any more";
    EXPECT_FALSE(editor->isSaving());
    EXPECT_TRUE(editor->bnSave->isEnabled()) << "the user may try again";
    keyringAnswers();
    EXPECT_EQ(boxes->shown.size(), 1);
    EXPECT_TRUE(taskValue(task, "EmailSubject").isNull());
    EXPECT_EQ(taskValue(task, "EmailPassword").toString(), stored);
    EXPECT_EQ(reports->windowsShown, 0);
}

TEST_F(SaveWaitingForTheKeyring, TheEditorShowsThatItSavesAndSavesOnceTheAnswerComes) {
    const QPointer<Form2> editor = savingNewPassword();
    EXPECT_TRUE(editor->isSaving());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(editor->bnSave->isEnabled());
    EXPECT_TRUE(taskValue(task, "EmailSubject").isNull()) << "nothing written before the answer";
    EXPECT_EQ(db->workspace().TransactionDepth(), 0) << "no transaction waits for the keyring";
    editor->bnSave->click();  // a second press while it saves does nothing
    keyringAnswers();
    EXPECT_EQ(taskValue(task, "EmailSubject").toString(), QStringLiteral("Changed subject"));
    EXPECT_EQ(secrets->secretNamedBy(taskValue(task, "EmailPassword").toString()), QStringLiteral("new secret"));
    EXPECT_EQ(secrets->secrets.size(), 1) << "the secret the row named before goes";
    EXPECT_EQ(secrets->asked.filter(QStringLiteral("write")).size(), 2) << "one write per save";
    EXPECT_TRUE(editor == nullptr || !editor->isVisible()) << "a stored task closes its editor";
}

TEST_F(SaveWaitingForTheKeyring, CancelOrClosingGivesTheSaveUpAndWritesNothing) {
    struct Case {
        const char* user;
        bool closes;
    };
    const Case cases[] = {{"presses Cancel", false}, {"closes the window", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        QPointer<Form2> editor = savingNewPassword();
        if (c.closes) editor->close();
        else editor->bnCancel->click();
        if (!c.closes) {
            EXPECT_TRUE(editor->isVisible()) << "Cancel stops the saving, the edits stay";
            EXPECT_FALSE(editor->isSaving());
            EXPECT_TRUE(editor->bnSave->isEnabled());
            EXPECT_EQ(editor->txtSubject->text(), QStringLiteral("Changed subject"));
        }
        keyringAnswers();
        EXPECT_TRUE(taskValue(task, "EmailSubject").isNull());
        EXPECT_EQ(taskValue(task, "EmailPassword").toString(), stored);
        EXPECT_EQ(secrets->secrets.keys(), QStringList{stored.mid(QStringLiteral("secret-store:").size())})
            << "the secret written for the save given up goes again";
        EXPECT_TRUE(boxes->shown.isEmpty());
        EXPECT_EQ(reports->windowsShown, 0);
        if (editor != nullptr) editor->close();
        db->database().Execute(QStringLiteral("DELETE FROM Tasks"));
        secrets->secrets.clear();
    }
}

/// Records what a user's command is told when it meets the database unavailable.
class RecordingRefusals final : public QObject {
public:
    RecordingRefusals() {
        connect(&storage::availability(), &storage::DatabaseAvailability::commandRefused, this,
                [this](const QString& text) { refused << text; });
    }
    QStringList refused;
};

// While another program holds the file, Save says why and keeps the editor and its text, however
// the user pressed it: a click, its access key (whose click comes from a timer after the key) or
// Enter. Once the file is free, the same press saves.
TEST_F(EditorTest, SaveWhileAnotherProgramHoldsTheFileSaysWhyHoweverItIsPressed) {
    registry::Scoped<ErrTrap::PassingTrouble> trouble{std::make_shared<storage::DatabaseTrouble>()};
    auto refusals = std::make_shared<RecordingRefusals>();
    gDatabasePath = db->path();
    const struct {
        const char* how;
        std::function<void(Form2&)> press;
    } ways[] = {
        {"a click", [](Form2& editor) { QTest::mouseClick(editor.bnSave, Qt::LeftButton); }},
        {"its access key",
         [](Form2& editor) {
             const QKeySequence keys = QKeySequence::mnemonic(editor.bnSave->text());
             ASSERT_FALSE(keys.isEmpty()) << qPrintable(editor.bnSave->text());
             QTest::keyClick(&editor, keys[0].key(), keys[0].keyboardModifiers());
         }},
        {"Enter",
         [](Form2& editor) {
             editor.cmbType->setFocus();
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        storage::availability().reset();
        refusals->refused.clear();
        const QPointer<Form2> editor(open());
        editor->fdNote->setPlainText(QStringLiteral("held"));
        const auto press = [&] {
            editor->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
            way.press(*editor);
        };
        {
            testsupport::OtherConnection other(db->path());
            ASSERT_TRUE(other.run("BEGIN IMMEDIATE"));
            press();
            EXPECT_TRUE(testsupport::turnUntil([&] { return !refusals->refused.isEmpty(); }));
            EXPECT_EQ(refusals->refused, QStringList{lggDatabaseBusyNow.arg(db->path())});
            EXPECT_EQ(editor->pID, 0) << "nothing stored";
            EXPECT_TRUE(editor->isVisible()) << "the editor stays, for Save to be tried again";
            EXPECT_EQ(editor->fdNote->toPlainText(), QStringLiteral("held"));
            ASSERT_TRUE(other.run("ROLLBACK"));
        }
        // Tried again once the file is free, the same press saves and closes the editor.
        press();
        EXPECT_TRUE(testsupport::turnUntil([&] { return editor.isNull() || !editor->isVisible(); }));
        EXPECT_EQ(refusals->refused.size(), 1);
    }
    EXPECT_EQ(reports->windowsShown, 0) << "no program error";
}

}  // namespace
}  // namespace editortest
