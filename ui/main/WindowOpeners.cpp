#include "ui/main/WindowOpeners.h"

#include "core/ErrTrap.h"
#include "runtime/dao/Recordset.h"
#include "runtime/registry/Registry.h"
#include "runtime/os/MessageBoxes.h"
#include "storage/StorageState.h"
#include "texts/InterfaceTexts.h"

namespace mainwindow {

namespace {

// The close and bind calls keep their inherited empty bodies and closeEditorsForDatabaseSwitch()
// answers true, so a switch of database is not held up.
class NoTaskEditor final : public TaskEditorWindows {
public:
    void openTaskEditor(qint32, bool, bool) override {}
};

/// Without a login window: a start-up mode without a password is entered; a mode that has one
/// cannot be asked for, so the login is refused.
class LoginWithoutWindow final : public AccessWindows {
public:
    bool login() override {
        return ErrTrap::passOn("mMain.NeedPassword(pModeFromMenu,pFullMode)", {}, [] {
            dao::Recordset rs = gDatabase.OpenRecordset(QStringLiteral("SELECT * FROM AccessMode"),
                                                        dao::dbOpenSnapshot);
            // Without a row in AccessMode there is no mode to enter, so the login is refused.
            if (rs.Eof()) return false;
            const vb::Variant defaultIsFull = rs.Value(u"DefaultIsFull");
            // A null DefaultIsFull counts as read-only: ReadOnlyPW is then looked at, and if that
            // is null the login succeeds with gAccessReadOnly true.
            const bool full = !defaultIsFull.isNull() && defaultIsFull.toBool();
            const vb::Variant password =
                rs.Value(full ? QStringView(u"FullPW") : QStringView(u"ReadOnlyPW"));
            rs.Close();
            if (!password.isNull()) return false;
            // Set only on success; a refused login leaves the earlier access mode in place.
            gAccessReadOnly = !full;
            return true;
        });
    }
    void openAbout() override {}
};

/// Without a reminder handling (the program installs ui/reminders' handler): nothing happens.
class NoReminderHandling final : public ReminderHandling {
public:
    void UpdatePopups() override {}
    void CloseAllReminders() override {}
    void TasksShowOKFromTab() override {}
    void TaskShowOK(const scheduler::OccurrenceKey&) override {}
    void PopupMenuLater0(bool, const QWidget*) override {}
    void RemindLaterAt(const scheduler::OccurrenceKey&, vb::VbDate, bool) override {}
    void EditTask(bool) override {}
    void MakeCopy(bool) override {}
    void DeleteTask(bool) override {}
    void TasksLogDelete() override {}
    void TasksLogDeleteAll() override {}
    void TasksLogReactivate() override {}
};

/// Without the options window: the message it would show on its database page.
class DatabaseMessageOnly final : public DatabaseChoice {
public:
    void askForDatabase(bool damaged) override {
        os::MsgBox(damaged ? lggProMess7 : lggDatabaseNotFound, os::msgbox::vbExclamation);
    }
};

}  // namespace

// Looked up at each call, so an implementation installed later is found.
DatabaseChoice& databaseChoice() {
    return registry::get<DatabaseChoice>([] { return std::make_shared<DatabaseMessageOnly>(); });
}

TaskEditorWindows& taskEditorWindows() {
    return registry::get<TaskEditorWindows>([] { return std::make_shared<NoTaskEditor>(); });
}

AccessWindows& accessWindows() {
    return registry::get<AccessWindows>([] { return std::make_shared<LoginWithoutWindow>(); });
}

ReminderHandling& reminderHandling() {
    return registry::get<ReminderHandling>([] { return std::make_shared<NoReminderHandling>(); });
}

}  // namespace mainwindow
