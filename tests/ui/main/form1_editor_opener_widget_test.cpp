// The program's task-editor opener: each request opens a task editor beside the main window,
// a new task only while no editor is open; a saved editor rewrites its row through the main
// window (editor::EditorHost), which is installed while the window lives.

#include "ListsFixture.h"

#include "ui/main/TaskEditorOpener.h"

#include "ui/editor/EditorHost.h"
#include "ui/editor/Form2.h"
#include "ui/main/LaterStart.h"

#include "runtime/dao/Recordset.h"
#include "runtime/controls/VbComboBox.h"
#include "runtime/os/MessageBoxes.h"
#include "scheduler/TaskRecord.h"
#include "storage/StorageState.h"
#include "texts/InterfaceTexts.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace maintest {
namespace {

class EditorOpener : public ListsTest {
protected:
    ~EditorOpener() override {
        for (Form2* editor : Form2::openEditors()) delete editor;
    }
};

TEST_F(EditorOpener, OpensAnEditorPerRequestAndANewTaskOnlyWhileNoneIsOpen) {
    const qint32 task = addTask(TaskRow::daily(QStringLiteral("8"), 0, at(0, 0)).set(QStringLiteral("SoundType"), qint16(1)),
                                QStringLiteral("Pills"), at(10, 0));
    Form1& window = load();
    EXPECT_EQ(&editor::editorHost(), static_cast<editor::EditorHost*>(&window)) << "the main window is the editor's host";
    mainwindow::TaskEditorOpener opener;

    opener.openTaskEditor(task, false, false);
    ASSERT_EQ(Form2::openEditors().size(), 1) << qPrintable(reports->reports.join(QStringLiteral("\n")));
    EXPECT_EQ(Form2::openEditors().first()->pID, task);
    EXPECT_EQ(Form2::openEditors().first()->parentWidget(), &window);

    opener.openTaskEditor(0, false, false);
    EXPECT_EQ(Form2::openEditors().size(), 1) << "no new task while an editor is open";
    opener.openTaskEditor(task, false, true);
    ASSERT_EQ(Form2::openEditors().size(), 2) << "a copy opens beside it";
    EXPECT_TRUE(Form2::openEditors().last()->pCopy);
    EXPECT_TRUE(reports->reports.isEmpty()) << qPrintable(reports->reports.join(QStringLiteral("\n")));
}

// Two editors of one repeating task each make it a one-time task and save: the second still
// knew it as repeating, so its save added the row to the one-time list a second time.
TEST_F(EditorOpener, TwoEditorsThatBothMoveATaskToTheOtherListLeaveItOneRow) {
    const qint32 task = addTask(TaskRow::daily(QStringLiteral("8"), 0, at(0, 0)).set(QStringLiteral("SoundType"), qint16(1)),
                                QStringLiteral("dentist"), at(10, 0));
    Form1& window = load();
    mainwindow::TaskEditorOpener opener;
    opener.openTaskEditor(task, false, false);
    opener.openTaskEditor(task, false, false);
    ASSERT_EQ(Form2::openEditors().size(), 2) << qPrintable(reports->reports.join(QStringLiteral("\n")));
    const QList<QPointer<Form2>> editors{Form2::openEditors().at(0), Form2::openEditors().at(1)};
    for (const QPointer<Form2>& editor : editors) {
        ASSERT_FALSE(editor.isNull());
        editor->cmbType->userChoose(scheduler::ttOnce);
        editor->cmbOHours->userChoose(22);  // later today
        editor->bnSave->click();
    }
    // The entries of the task that a list shows (no filter is on, so none of those still
    // there is hidden).
    const auto rowsOf = [task](const controls::ReportList& list) {
        int rows = 0;
        for (int entry = 0; entry < list.entries().count(); ++entry)
            rows += list.entries().keyOf(entry) == task && list.entries().isShown(entry) ? 1 : 0;
        return rows;
    };
    EXPECT_EQ(db.taskValue(task, QStringLiteral("Type")).toInteger(), scheduler::ttOnce);
    EXPECT_FALSE(taskRowOf(*window.repTasksRegular, task).has_value());
    EXPECT_EQ(rowsOf(*window.repTasksOnce), 1) << "one task, one row";
    EXPECT_TRUE(reports->reports.isEmpty()) << qPrintable(reports->reports.join(QStringLiteral("\n")));
}

/// The notes of the Tasks rows of `database`, by ID.
QStringList notesIn(const dao::Database& database) {
    QStringList notes;
    dao::Recordset rows = database.OpenRecordset(QStringLiteral("SELECT Note FROM Tasks ORDER BY ID"));
    for (; !rows.Eof(); rows.MoveNext()) notes << rows.Value(u"Note").toString();
    rows.Close();
    return notes;
}

// A later start names another task database while an editor holds a draft, and the user says
// "Yes" to opening it. Keeping the draft keeps the database in use too: the switch is given up
// and the draft still saves where it belongs. Discarding it lets the switch go on.
struct DraftCase {
    const char* name;
    bool storedTask;
    int discardAnswer;
};

void PrintTo(const DraftCase& c, std::ostream* os) { *os << c.name; }

class DraftAtALaterStart : public EditorOpener, public ::testing::WithParamInterface<DraftCase> {};

TEST_P(DraftAtALaterStart, TheSwitchIsGivenUpForADraftTheUserKeeps) {
    const DraftCase& c = GetParam();
    const QString named = documents.file(QStringLiteral("named.qlby"));
    ASSERT_TRUE(QFile::copy(db.path(), named));
    const qint32 task = addTask(TaskRow::daily(QStringLiteral("8"), 0, at(0, 0)).set(QStringLiteral("SoundType"), qint16(1)),
                                QStringLiteral("Pills"), at(10, 0));
    load();
    registry::Scoped<mainwindow::TaskEditorWindows> realEditors{std::make_shared<mainwindow::TaskEditorOpener>()};
    const QString inUse = gDatabasePath;
    mainwindow::taskEditorWindows().openTaskEditor(c.storedTask ? task : 0, false, false);
    ASSERT_EQ(Form2::openEditors().size(), 1) << qPrintable(reports->reports.join(QStringLiteral("\n")));
    const QPointer<Form2> editor = Form2::openEditors().first();
    // A daily task stays a task once saved (a one-time one due now would fire at once).
    editor->cmbType->setListIndex(scheduler::ttDaily);
    editor->fdNote->setPlainText(QStringLiteral("Call the plumber"));
    boxes->answers = {os::msgbox::vbYes, c.discardAnswer};

    mainwindow::OfferHandedDatabase(named);
    QStringList prompts;
    for (const auto& shown : boxes->shown) prompts << shown.prompt;
    ASSERT_EQ(prompts.size(), 2) << qPrintable(prompts.join(QStringLiteral("\n")));
    EXPECT_EQ(boxes->shown[1].prompt, lggEditorDraftKeepsDatabase);
    if (c.discardAnswer == os::msgbox::vbYes) {
        EXPECT_EQ(gDatabasePath, named);
        EXPECT_TRUE(editor.isNull() || !editor->isVisible());
    } else {
        EXPECT_EQ(gDatabasePath, inUse) << "the switch is given up";
        EXPECT_FALSE(gNotConnected);
        ASSERT_FALSE(editor.isNull());
        EXPECT_TRUE(editor->isVisible());
        boxes->shown.clear();
        editor->bnSave->click();
        EXPECT_TRUE(boxes->shown.isEmpty()) << qPrintable(boxes->shown.isEmpty() ? QString() : boxes->shown[0].prompt);
        const QStringList saved = c.storedTask ? QStringList{QStringLiteral("Call the plumber")}
                                               : QStringList{QStringLiteral("Pills"), QStringLiteral("Call the plumber")};
        EXPECT_EQ(notesIn(db.database()), saved) << "saved into the database in use";
    }
    EXPECT_TRUE(reports->reports.isEmpty()) << qPrintable(reports->reports.join(QStringLiteral("\n")));
}

INSTANTIATE_TEST_SUITE_P(Drafts, DraftAtALaterStart,
                         ::testing::Values(DraftCase{"StoredTaskKept", true, os::msgbox::vbNo},
                                           DraftCase{"NewTaskKept", false, os::msgbox::vbNo},
                                           DraftCase{"StoredTaskDiscarded", true, os::msgbox::vbYes},
                                           DraftCase{"NewTaskDiscarded", false, os::msgbox::vbYes}),
                         [](const ::testing::TestParamInfo<DraftCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace maintest
