#pragma once
// The main window on a real task database, offscreen, with the desktop services, the clock,
// the error-report window and the windows built elsewhere replaced by recorders.

#include "tests/scheduler/support/TaskDatabase.h"
#include "tests/support/FakeOsServices.h"
#include "tests/support/ManualClock.h"
#include "tests/support/ScriptedPopupPresenter.h"
#include "tests/support/TempDir.h"

#include "ui/main/Form1.h"
#include "ui/main/NoticeWindow.h"
#include "ui/main/StandingNotices.h"
#include "ui/main/OccurrenceEntries.h"
#include "ui/main/WindowOpeners.h"

#include "app/DatabaseSession.h"
#include "app/mRegSettings.h"
#include "core/ErrTrap.h"
#include "core/ErrorReportHost.h"
#include "core/ProgramState.h"
#include "runtime/controls/ReportList.h"
#include "runtime/controls/ReportRecords.h"
#include "runtime/controls/StatusBar.h"
#include "runtime/os/ProgramFolder.h"
#include "runtime/os/Services.h"
#include "runtime/registry/Registry.h"
#include "storage/OwedFacts.h"
#include "storage/DatabaseAvailability.h"
#include "storage/StorageState.h"
#include "texts/mLanguageEng.h"

#include <QLabel>
#include <QStringList>
#include <gtest/gtest.h>

namespace maintest {

using schedtest::TaskRow;

/// A due reminder or history row by its ID.
inline scheduler::OccurrenceKey dueRow(qint32 id) { return scheduler::OccurrenceKey::row(id); }

/// The entries of the due list or the history; nullptr for a task list.
inline const mainwindow::OccurrenceEntries* occurrences(const controls::ReportList& list) {
    return dynamic_cast<const mainwindow::OccurrenceEntries*>(&list.entries());
}
/// The ID of the row an entry stands for: a task's in the task lists, a due or history row's in
/// the others.
inline qint32 idOf(const controls::ReportList& list, int entry) {
    if (const mainwindow::OccurrenceEntries* rows = occurrences(list)) return qint32(rows->keyAt(entry).id);
    return qint32(list.entries().keyOf(entry));
}
/// The ID of the row that row `row` of the list shows.
inline qint32 idAt(const controls::ReportList& list, int row) { return idOf(list, list.rowEntry(row)); }
/// The entry that stands for the row `id`; -1 for none.
inline int entryOf(const controls::ReportList& list, qint32 id) {
    const mainwindow::OccurrenceEntries* rows = occurrences(list);
    return (rows != nullptr ? rows->find(dueRow(id)) : list.entries().find(id)).value_or(-1);
}
/// The IDs of the rows the list shows, from the top.
inline QList<qint32> shownTags(const controls::ReportList& list) {
    QList<qint32> tags;
    for (int row = 0; row < list.rowCount(); ++row) tags.append(idAt(list, row));
    return tags;
}

/// What the windows built elsewhere were asked to do, in order, in one log.
struct CallLog {
    QStringList calls;
    void add(const QString& call) { calls.append(call); }
    QString last() const { return calls.isEmpty() ? QString() : calls.last(); }
};

class RecordingReminders final : public mainwindow::ReminderHandling {
public:
    explicit RecordingReminders(CallLog& log) : log_(log) {}
    void UpdatePopups() override { ++passes; }
    void CloseAllReminders() override { log_.add(QStringLiteral("CloseAllReminders")); }
    void TasksShowOKFromTab() override { log_.add(QStringLiteral("TasksShowOKFromTab")); }
    void TaskShowOK(const scheduler::OccurrenceKey& reminder) override {
        log_.add(QStringLiteral("TaskShowOK(%1)").arg(textOf(reminder)));
    }
    void PopupMenuLater0(bool ok, const QWidget*) override { log_.add(QStringLiteral("PopupMenuLater0(%1)").arg(ok)); }
    void RemindLaterAt(const scheduler::OccurrenceKey& reminder, vb::VbDate time, bool each) override {
        log_.add(QStringLiteral("RemindLaterAt(%1,%2,%3)").arg(textOf(reminder)).arg(time.toStorageText()).arg(each));
    }
    void EditTask(bool once) override { log_.add(QStringLiteral("EditTask(%1)").arg(once)); }
    void MakeCopy(bool once) override { log_.add(QStringLiteral("MakeCopy(%1)").arg(once)); }
    void DeleteTask(bool once) override { log_.add(QStringLiteral("DeleteTask(%1)").arg(once)); }
    void TasksLogDelete() override { log_.add(QStringLiteral("TasksLogDelete")); }
    void TasksLogDeleteAll() override { log_.add(QStringLiteral("TasksLogDeleteAll")); }
    void TasksLogReactivate() override { log_.add(QStringLiteral("TasksLogReactivate")); }
    int passes = 0;

private:
    /// A due row by its ID, an owed reminder as "owed" and its ID.
    static QString textOf(const scheduler::OccurrenceKey& reminder) {
        return (reminder.isOwed() ? QStringLiteral("owed ") : QString()) + QString::number(reminder.id);
    }
    CallLog& log_;
};

class RecordingWindows final : public mainwindow::TaskEditorWindows,
                               public mainwindow::AccessWindows,
                               public mRegSettings::OptionsWindowHost {
public:
    explicit RecordingWindows(CallLog& log) : log_(log) {}
    void openTaskEditor(qint32 id, bool reactivate, bool copy) override {
        log_.add(QStringLiteral("openTaskEditor(%1,%2,%3)").arg(id).arg(reactivate).arg(copy));
    }
    void closeEditorsForDatabaseChange() override { log_.add(QStringLiteral("closeEditorsForDatabaseChange")); }
    void closeUnchangedEditors() override { log_.add(QStringLiteral("closeUnchangedEditors")); }
    void bindKeptEditorsToDatabaseInUse() override { log_.add(QStringLiteral("bindKeptEditorsToDatabaseInUse")); }
    /// The login window's answer: false as when the user cancels it.
    bool loginAnswer = true;
    bool login() override { return loginAnswer; }
    void openAbout() override { log_.add(QStringLiteral("openAbout")); }
    bool isOptionsWindowLoaded() const override { return false; }
    void openOptionsWindow(bool later) override { log_.add(QStringLiteral("openOptionsWindow(%1)").arg(later)); }

private:
    CallLog& log_;
};

/// Records the error reports instead of showing the program-error window.
class RecordingReportHost final : public ErrTrap::ErrorReportHost {
public:
    explicit RecordingReportHost(QString folder) : folder_(std::move(folder)) {}
    QString dataFolder() const override { return folder_; }
    void showErrorWindow(bool) override { reports.append(ErrTrap::GetErrorText()); }
    QStringList reports;

private:
    QString folder_;
};

class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest() {
        ErrTrap::reset();
        mLanguageEng::lngEng();
        mRegSettings::IniPreferences();
        folders->documentsFolder = documents.path();
        os::setProgramFolder(testsupport::resourceDir());
        gDatabasePath = db.path();
        gNotConnected = false;
        gReadOnly = gDatabaseReadOnly = gAccessReadOnly = false;
        gStartupTime = kStart.toMinute();
        gPreviousRunTime = vb::DateAdd(vb::Interval::Day, -1, gStartupTime);
        gCheckTime = vb::VbDate();
        gStartupCheckPending = false;
        storage::availability().reset();
    }
    ~MainWindowTest() override {
        delete mainwindow::NoticeWindow::shown();
        mainwindow::StandingNotices::instance().clear();
        delete gForm1;
        gForm1 = nullptr;
        os::setProgramFolder(QString());
    }

    Form1& load() {
        gForm1 = new Form1;
        gForm1->CommandBars1->setPopupPresenter(menus);
        gForm1->Load();
        return *gForm1;
    }
    /// No notification area and no notification service: a warning is listed in the notice
    /// window.
    void withoutDesktopServices() {
        tray->available = false;
        tray->shown = false;
        notifications->available = false;
    }
    /// The notice the status bar shows; empty for none.
    static QString notice() {
        const controls::StatusBarPane* pane = gForm1->StatusBar->findPane(0);
        return pane != nullptr && pane->isVisible() ? pane->text() : QString();
    }
    /// The whole text of the notice, its tooltip.
    static QString noticeText() {
        const controls::StatusBarPane* pane = gForm1->StatusBar->findPane(0);
        return pane != nullptr && pane->isVisible() ? pane->label()->toolTip() : QString();
    }
    /// Moves the clock and runs one scheduler tick.
    void tickAt(vb::VbDate now) {
        clock.set(now);
        gForm1->tmrCheck_Timer();
    }
    static vb::VbDate at(int hour, int minute, int second = 0) {
        return vb::DateTimeSerial(2025, 1, 15, hour, minute, second);
    }
    /// A message task (the note says which) added to the database.
    qint32 addTask(TaskRow row, const QString& note, vb::VbDate lastTime = {}) {
        row.note(note).set(QStringLiteral("AcionType"), qint16(1));
        if (!lastTime.isZero()) row.set(QStringLiteral("LastTime"), lastTime);
        return db.add(row);
    }

    static inline const vb::VbDate kStart = vb::DateTimeSerial(2025, 1, 15, 10, 0, 20);

    testsupport::TempDir documents;
    std::shared_ptr<testsupport::FakeSpecialFolders> folders = std::make_shared<testsupport::FakeSpecialFolders>();
    os::ScopedService<os::SpecialFolders, &os::Services::setSpecialFolders> foldersInstalled{folders};
    std::shared_ptr<testsupport::FakeTrayIcon> tray = std::make_shared<testsupport::FakeTrayIcon>();
    os::ScopedService<os::TrayIcon, &os::Services::setTrayIcon> trayInstalled{tray};
    std::shared_ptr<testsupport::FakeNotifications> notifications = std::make_shared<testsupport::FakeNotifications>();
    os::ScopedService<os::DesktopNotifications, &os::Services::setNotifications> notificationsInstalled{notifications};
    std::shared_ptr<testsupport::FakeSoundDevice> sound = std::make_shared<testsupport::FakeSoundDevice>();
    os::ScopedService<os::SoundDevice, &os::Services::setSound> soundInstalled{sound};
    std::shared_ptr<testsupport::FakeLauncher> launcher = std::make_shared<testsupport::FakeLauncher>();
    os::ScopedService<os::Launcher, &os::Services::setLauncher> launcherInstalled{launcher};
    std::shared_ptr<testsupport::FakeMessageBoxes> boxes = std::make_shared<testsupport::FakeMessageBoxes>();
    os::ScopedService<os::MessageBoxes, &os::Services::setMessageBoxes> boxesInstalled{boxes};
    std::shared_ptr<testsupport::FakeLocale> locale = std::make_shared<testsupport::FakeLocale>();
    os::ScopedService<os::LocaleInfo, &os::Services::setLocale> localeInstalled{locale};
    testsupport::ManualClock clock{kStart};
    registry::Scoped<vb::Clock> clockInstalled{clock};
    std::shared_ptr<RecordingReportHost> reports = std::make_shared<RecordingReportHost>(documents.path());
    registry::Scoped<ErrTrap::ErrorReportHost> reportsInstalled{reports};
    registry::Scoped<ErrTrap::PassingTrouble> troubleInstalled{std::make_shared<storage::DatabaseTrouble>()};
    // What a test leaves owed stays with it, and so does the database session's state.
    registry::Scoped<storage::OwedFacts> owedInstalled{std::make_shared<storage::OwedFacts>()};
    registry::Scoped<session::DatabaseSession> sessionInstalled{std::make_shared<session::DatabaseSession>()};
    CallLog log;
    std::shared_ptr<RecordingReminders> reminders = std::make_shared<RecordingReminders>(log);
    registry::Scoped<mainwindow::ReminderHandling> remindersInstalled{reminders};
    std::shared_ptr<RecordingWindows> windows = std::make_shared<RecordingWindows>(log);
    registry::Scoped<mainwindow::TaskEditorWindows> editorInstalled{std::shared_ptr<mainwindow::TaskEditorWindows>(windows)};
    registry::Scoped<mainwindow::AccessWindows> accessInstalled{std::shared_ptr<mainwindow::AccessWindows>(windows)};
    registry::Scoped<mRegSettings::OptionsWindowHost> optionsInstalled{
        std::shared_ptr<mRegSettings::OptionsWindowHost>(windows)};
    std::shared_ptr<testsupport::ScriptedPopupPresenter> menus = std::make_shared<testsupport::ScriptedPopupPresenter>();
    schedtest::TaskDatabase db;
};

}  // namespace maintest
