// An editor belongs to the task database it was opened on: its task's ID names another task in
// another database. Another database taken into use closes the editors, asking only where one
// holds unsaved edits; an editor kept open saves nothing into the other database, and saves
// again once its own is back.

#include "tests/ui/editor/EditorFixture.h"

#include "runtime/controls/OptionButtonArray.h"
#include "runtime/dao/Recordset.h"
#include "runtime/os/MessageBoxes.h"
#include "storage/DatabaseIdentity.h"
#include "storage/StorageState.h"
#include "storage/mLogin.h"
#include "tests/support/TempDir.h"
#include "texts/InterfaceTexts.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QPushButton>

namespace editortest {
namespace {

using schedtest::at;
using schedtest::TaskRow;

/// A one-time message task for tomorrow 09:00, as the editor stores one.
TaskRow taskOfA() {
    return TaskRow::once(at(2026, 3, 11, 9, 0))
        .note(QStringLiteral("Task of A"))
        .set(QStringLiteral("AcionType"), qint16(1))
        .set(QStringLiteral("SoundType"), qint16(1));
}

class EditorDatabaseTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        connectTo(db->workspace(), db->database(), db->path());
    }
    void TearDown() override {
        // The fixture's database closes its own connection; the other one closes here.
        if (!other_.isNothing()) other_.Close();
        gDatabase = {};
        gWorkspace = {};
        EditorTest::TearDown();
    }

    /// Takes `database` into use as the program's connection (the fixture's stays open).
    static void connectTo(const dao::Workspace& workspace, const dao::Database& database, const QString& path) {
        gWorkspace = workspace;
        gDatabase = database;
        gWorkspaceOpen = gDatabaseOpen = true;
        gDatabasePath = path;
        storage::NoteConnected();
    }

    /// A second task database, connected as the program connects one, holding a task with
    /// the ID `taskId` too.
    void switchToOtherDatabase(qint32 taskId) {
        gDatabase = {};
        gWorkspace = {};
        gWorkspaceOpen = gDatabaseOpen = false;
        gDatabasePath = otherFolder_.file(QStringLiteral("other.qlby"));
        ASSERT_TRUE(mLogin::LoginCnn(false));
        other_ = gDatabase;
        other_.Execute(QStringLiteral("INSERT INTO Tasks (ID, Type, Note, Active) VALUES (?, 5, 'Task of B', 1)"),
                       {vb::Variant(taskId)});
    }

    vb::Variant otherNote(qint32 taskId) const {
        dao::Recordset rs = other_.OpenRecordset(QStringLiteral("SELECT Note FROM Tasks WHERE ID = ?"),
                                                 dao::dbOpenSnapshot, {vb::Variant(taskId)});
        const vb::Variant note = rs.Eof() ? vb::Variant() : rs.Value(u"Note");
        rs.Close();
        return note;
    }

    dao::Database other_;

private:
    testsupport::TempDir otherFolder_;
};

TEST_F(EditorDatabaseTest, AnEditorOpenAcrossASwitchWritesNothingIntoTheNewDatabase) {
    const qint32 id = db->add(taskOfA());
    Form2* editor = open(id);
    editor->fdNote->setPlainText(QStringLiteral("Edited in A"));
    switchToOtherDatabase(id);

    editor->bnSave->click();
    ASSERT_EQ(boxes->shown.size(), 1);
    EXPECT_EQ(boxes->shown[0].prompt, lggEditorOtherDatabase.arg(db->path()));
    EXPECT_EQ(otherNote(id).toString(), QStringLiteral("Task of B"));
    EXPECT_EQ(taskValue(id, "Note").toString(), QStringLiteral("Task of A"));
    EXPECT_TRUE(editor->isVisible()) << "the edits stay for the user";
    EXPECT_TRUE(host.calls.isEmpty());

    // Its own database back in use: the same Save stores the edits there.
    connectTo(db->workspace(), db->database(), db->path());
    editor->bnSave->click();
    EXPECT_EQ(taskValue(id, "Note").toString(), QStringLiteral("Edited in A"));
    EXPECT_EQ(otherNote(id).toString(), QStringLiteral("Task of B"));
}

TEST_F(EditorDatabaseTest, AnEditorKeptForAReplacedFileAndThenAcrossASwitchNeverSavesIntoTheOtherDatabase) {
    const qint32 id = db->add(taskOfA());
    Form2* editor = open(id);
    editor->fdNote->setPlainText(QStringLiteral("Edited in A"));
    // The file was let go as replaced, then the user opens another database and keeps the edits.
    editor->keepForReplacedFile();
    boxes->answers = {os::msgbox::vbNo};
    editor->CloseForDatabaseChange();
    ASSERT_TRUE(editor->isVisible());
    switchToOtherDatabase(id);
    editor->bindKeptEditorToDatabaseInUse();  // as the main window does once a database is connected

    editor->bnSave->click();
    EXPECT_EQ(otherNote(id).toString(), QStringLiteral("Task of B"));
    ASSERT_EQ(boxes->shown.size(), 2);
    EXPECT_EQ(boxes->shown[1].prompt, lggEditorOtherDatabase.arg(db->path()));
    EXPECT_TRUE(editor->isVisible()) << "the edits stay for the user";
}

TEST_F(EditorDatabaseTest, ASaveWhoseKeyringAnswersAfterASwitchWritesNothingIntoTheNewDatabaseAndSaysSo) {
    const qint32 id = db->add(taskOfA());
    Form2* editor = open(id);
    editor->chEnableEmail->click();
    editor->opEmail->button(0)->click();  // the preferences' server and addresses
    editor->txtMessage->setPlainText(QStringLiteral("Report due"));
    editor->txtPassword->setText(QStringLiteral("hunter2"));
    editor->fdNote->setPlainText(QStringLiteral("Edited in A"));
    secrets->holdAnswers = true;  // the keyring's prompt stays open
    editor->bnSave->click();
    testsupport::settleSecrets();
    ASSERT_TRUE(editor->isSaving()) << (boxes->shown.isEmpty() ? std::string() : boxes->shown[0].prompt.toStdString());
    switchToOtherDatabase(id);

    secrets->holdAnswers = false;
    secrets->answerHeld();
    testsupport::settleSecrets();
    EXPECT_EQ(otherNote(id).toString(), QStringLiteral("Task of B"));
    dao::Recordset rs = other_.OpenRecordset(QStringLiteral("SELECT EmailPassword FROM Tasks WHERE ID = ?"),
                                             dao::dbOpenSnapshot, {vb::Variant(id)});
    EXPECT_TRUE(rs.Value(u"EmailPassword").isNull()) << "no secret named in the other file";
    rs.Close();
    EXPECT_EQ(taskValue(id, "Note").toString(), QStringLiteral("Task of A"));
    ASSERT_EQ(boxes->shown.size(), 1);
    EXPECT_EQ(boxes->shown[0].prompt, lggEditorOtherDatabase.arg(db->path()));
    EXPECT_TRUE(editor->isVisible()) << "the edits stay for the user";
    EXPECT_FALSE(editor->isSaving());
    EXPECT_EQ(reports->windowsShown, 0);
}

TEST_F(EditorDatabaseTest, ANewDatabaseInPlaceOfTheFileIsAnotherDatabase) {
    const qint32 id = db->add(taskOfA());
    Form2* editor = open(id);
    // The same path, another file (a database created over the old one), connected anew.
    db->database().Execute(QStringLiteral("UPDATE DatabaseIdentity SET Identity = 'another file'"));
    connectTo(db->workspace(), db->database(), db->path());
    editor->bnSave->click();
    ASSERT_EQ(boxes->shown.size(), 1);
    EXPECT_EQ(boxes->shown[0].prompt, lggEditorOtherDatabase.arg(db->path()));
}

TEST_F(EditorDatabaseTest, ADatabaseChangeClosesEditorsAndAsksOnlyWhereEditsWereNotSaved) {
    const qint32 id = db->add(taskOfA());
    Form2* untouched = open(id);
    Form2* discarded = open(id, true);
    Form2* kept = open(id, true);
    for (Form2* edited : {discarded, kept}) edited->fdNote->setPlainText(QStringLiteral("Edited"));
    EXPECT_FALSE(untouched->hasUnsavedEdits());
    EXPECT_TRUE(kept->hasUnsavedEdits());

    boxes->answers = {os::msgbox::vbYes, os::msgbox::vbNo};
    const QPointer<Form2> windows[] = {untouched, discarded, kept};
    for (Form2* editor : {untouched, discarded, kept}) editor->CloseForDatabaseChange();
    ASSERT_EQ(boxes->shown.size(), 2) << "the untouched editor closes without a question";
    EXPECT_EQ(boxes->shown[0].prompt, lggEditorDatabaseClosing);
    EXPECT_EQ(boxes->shown[0].style,
              os::msgbox::vbYesNo | os::msgbox::vbExclamation | os::msgbox::vbDefaultButton2);
    EXPECT_TRUE(windows[0].isNull() || !windows[0]->isVisible());
    EXPECT_TRUE(windows[1].isNull() || !windows[1]->isVisible());
    ASSERT_FALSE(windows[2].isNull());
    EXPECT_TRUE(windows[2]->isVisible()) << "the user chose to keep it";
}

}  // namespace
}  // namespace editortest
