#pragma once
// The reminder handling in use until the full one is installed: the pass shows each waiting
// reminder message once, as a plain desktop popup with the program's name and the reminder's
// text, in the main window's popup places; the answers to reminders and the row operations do
// nothing yet.

#include "ui/main/WindowOpeners.h"

#include <QSet>

namespace mainwindow {

class BasicReminderPass final : public ReminderHandling {
public:
    void UpdatePopups() override;
    void CloseAllReminders() override;
    void TasksShowOKFromTab() override {}
    void TaskShowOK(qint32) override {}
    void PopupMenuLater0(bool) override {}
    void RemindLaterAt(qint32, vb::VbDate, bool) override {}
    void EditTask(bool) override {}
    void MakeCopy(bool) override {}
    void DeleteTask(bool) override {}
    void TasksLogDelete() override {}
    void TasksLogDeleteAll() override {}
    void TasksLogReactivate() override {}

private:
    /// The TasksShow IDs shown already in this connection.
    QSet<qint32> shown_;
    bool running_ = false;
};

}  // namespace mainwindow
