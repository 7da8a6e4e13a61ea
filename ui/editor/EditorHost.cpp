/*
 * Gives the editor a host to call at any time and sorts task types into the two lists. The
 * fallback host ignores list updates and returns empty paths, which callers read as a cancelled
 * choice. The registry gets a factory for it, so callers need no check for a missing main window.
 */
#include "ui/editor/EditorHost.h"

#include "runtime/registry/Registry.h"

namespace editor {

namespace {

/// The host until a main window installs itself: no list to update, nothing to choose.
class NoMainWindow final : public EditorHost {
public:
    void showTaskList(scheduler::TaskList) override {}
    void AddRecord(const TaskListEntry&) override {}
    void EditRecord(const TaskListEntry&) override {}
    void removeTaskRows(scheduler::TaskList, qint32) override {}
    void Populate(scheduler::TaskList) override {}
    void selectTask(scheduler::TaskList, qint32) override {}
    QString SelectFileObject(const QString&) override { return {}; }
    QString SelectDefaultSound() override { return {}; }
};

}  // namespace

scheduler::TaskList ListOfType(int type) {
    return scheduler::IsOneTimeType(static_cast<qint16>(type)) ? scheduler::TaskList::Once
                                                                : scheduler::TaskList::Regular;
}

EditorHost& editorHost() {
    return registry::get<EditorHost>([] { return std::make_shared<NoMainWindow>(); });
}

}  // namespace editor
