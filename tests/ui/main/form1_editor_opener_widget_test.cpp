// The program's task-editor opener: each request opens a task editor beside the main window,
// a new task only while no editor is open; a saved editor rewrites its row through the main
// window (editor::EditorHost), which is installed while the window lives.

#include "ListsFixture.h"

#include "ui/main/TaskEditorOpener.h"

#include "ui/editor/EditorHost.h"
#include "ui/editor/Form2.h"

#include "runtime/dao/Recordset.h"
#include "runtime/os/MessageBoxes.h"
#include "storage/StorageState.h"
#include "texts/InterfaceTexts.h"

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

// A later start names another task database while an editor holds a draft. A stored task's
// draft belongs to the database in use: "No" to discarding it keeps the draft and that database
// (the switch is given up), and the draft still saves there. A new task's draft belongs to no
// database yet: it stays open through the switch and saves into the database named.
TEST_F(EditorOpener, ALaterStartsSwitchGivesWayToAKeptDraftAndTakesANewTasksDraftAlong) {
    const qint32 task = addTask(TaskRow::daily(QStringLiteral("8"), 0, at(0, 0)).set(QStringLiteral("SoundType"), qint16(1)),
                                QStringLiteral("Pills"), at(10, 0));
    Form1& window = load();
    registry::Scoped<mainwindow::TaskEditorWindows> realEditors{std::make_shared<mainwindow::TaskEditorOpener>()};
    const schedtest::TaskDatabase named;
    const QString inUse = gDatabasePath;
    const auto draftOf = [](qint32 id, const QString& note) {
        mainwindow::taskEditorWindows().openTaskEditor(id, false, false);
        Form2* editor = Form2::openEditors().last();
        editor->fdNote->setPlainText(note);
        return QPointer<Form2>(editor);
    };
    const auto notesIn = [](const dao::Database& database) {
        QStringList notes;
        dao::Recordset rows = database.OpenRecordset(QStringLiteral("SELECT Note FROM Tasks ORDER BY ID"));
        for (; !rows.Eof(); rows.MoveNext()) notes << rows.Value(u"Note").toString();
        rows.Close();
        return notes;
    };

    QPointer<Form2> stored = draftOf(task, QStringLiteral("Pills, edited"));
    boxes->answers = {os::msgbox::vbNo};
    window.OpenDatabaseNamedByLaterStart(named.path());
    ASSERT_EQ(boxes->shown.size(), 1);
    EXPECT_EQ(boxes->shown[0].prompt, lggEditorDatabaseClosing);
    EXPECT_EQ(gDatabasePath, inUse) << "the switch is given up";
    EXPECT_FALSE(gNotConnected);
    ASSERT_FALSE(stored.isNull());
    EXPECT_TRUE(stored->isVisible());
    stored->bnSave->click();
    EXPECT_EQ(db.taskValue(task, QStringLiteral("Note")).toString(), QStringLiteral("Pills, edited"));
    EXPECT_TRUE(notesIn(named.database()).isEmpty());
    if (stored) stored->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    boxes->shown.clear();
    QPointer<Form2> fresh = draftOf(0, QStringLiteral("Call the plumber"));
    window.OpenDatabaseNamedByLaterStart(named.path());
    EXPECT_TRUE(boxes->shown.isEmpty()) << "nothing to discard";
    EXPECT_EQ(gDatabasePath, named.path());
    ASSERT_FALSE(fresh.isNull());
    EXPECT_TRUE(fresh->isVisible());
    fresh->bnSave->click();
    EXPECT_TRUE(boxes->shown.isEmpty()) << qPrintable(boxes->shown.isEmpty() ? QString() : boxes->shown[0].prompt);
    EXPECT_EQ(notesIn(named.database()), QStringList{QStringLiteral("Call the plumber")});
    EXPECT_TRUE(reports->reports.isEmpty()) << qPrintable(reports->reports.join(QStringLiteral("\n")));
}

}  // namespace
}  // namespace maintest
