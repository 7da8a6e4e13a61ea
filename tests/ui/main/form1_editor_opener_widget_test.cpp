// The program's task-editor opener: each request opens a task editor beside the main window,
// a new task only while no editor is open; a saved editor rewrites its row through the main
// window (editor::EditorHost), which is installed while the window lives.

#include "ListsFixture.h"

#include "ui/main/TaskEditorOpener.h"

#include "ui/editor/EditorHost.h"
#include "ui/editor/Form2.h"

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

}  // namespace
}  // namespace maintest
