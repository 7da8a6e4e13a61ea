#pragma once
// A stand-in for the main window as the task editor reaches it: records every call and answers
// the file choosers as the test says.

#include "ui/editor/EditorHost.h"

#include "runtime/registry/Registry.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace editortest {

class RecordingEditorHost : public editor::EditorHost {
public:
    /// "show Once", "add 3", "edit 3", "select Regular 3", "file <defPath>", "sound".
    QStringList calls;
    QList<editor::TaskListEntry> entries;
    QString fileAnswer;
    QString soundAnswer;
    /// The rows taken out of a list (removeTaskRows), and the lists repopulated, in order.
    struct Removed {
        scheduler::TaskList list;
        qint32 taskId;
    };
    QList<Removed> removed;
    QList<scheduler::TaskList> populated;
    /// Runs inside AddRecord and EditRecord (a test makes the list update fail with it).
    std::function<void()> onRecord;

    void showTaskList(scheduler::TaskList list) override { calls << QStringLiteral("show ") + name(list); }
    void AddRecord(const editor::TaskListEntry& entry) override {
        calls << QStringLiteral("add %1").arg(entry.taskId);
        entries.append(entry);
        if (onRecord) onRecord();
    }
    void EditRecord(const editor::TaskListEntry& entry) override {
        calls << QStringLiteral("edit %1").arg(entry.taskId);
        entries.append(entry);
        if (onRecord) onRecord();
    }
    void removeTaskRows(scheduler::TaskList list, qint32 taskId) override { removed.append({list, taskId}); }
    void Populate(scheduler::TaskList list) override { populated.append(list); }
    void selectTask(scheduler::TaskList list, qint32 taskId) override {
        calls << QStringLiteral("select %1 %2").arg(name(list)).arg(taskId);
    }
    QString SelectFileObject(const QString& defPath) override {
        calls << QStringLiteral("file ") + defPath;
        return fileAnswer;
    }
    QString SelectDefaultSound() override {
        calls << QStringLiteral("sound");
        return soundAnswer;
    }

    static QString name(scheduler::TaskList list) {
        switch (list) {
        case scheduler::TaskList::Once: return QStringLiteral("Once");
        case scheduler::TaskList::Regular: return QStringLiteral("Regular");
        case scheduler::TaskList::Show: return QStringLiteral("Show");
        case scheduler::TaskList::Log: return QStringLiteral("Log");
        }
        return {};
    }

private:
    registry::Scoped<editor::EditorHost> installed_{*this};
};

}  // namespace editortest
