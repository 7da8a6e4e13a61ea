#pragma once
// The main window on a real task database with the program's reminder handling installed:
// due reminders and history entries added as the scheduler writes them, the pass run as the
// tick runs it, and fakes for the clock, sound, launcher, mail service, secret store, screen,
// message boxes and menus. The window itself is the lists' host, as in the program.

#include "tests/support/mail/FakeMailHandOver.h"
#include "tests/ui/main/MainWindowFixture.h"

#include "ui/main/MainWindowState.h"
#include "ui/main/TaskEntries.h"
#include "ui/main/TaskRows.h"
#include "ui/main/mCommonWindows.h"
#include "ui/reminders/ReminderHandler.h"
#include "ui/reminders/mPopup.h"

#include "runtime/controls/DesktopPopups.h"
#include "runtime/controls/ReportList.h"
#include "runtime/dao/Recordset.h"
#include "texts/InterfaceTexts.h"

#include <chrono>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace remindertest {

using maintest::TaskRow;

/// The fields of one TasksShow row to add: a message reminder of task 1 fired now unless set.
class DueRow {
public:
    DueRow& set(const QString& field, const vb::Variant& value) {
        fields_.emplace_back(field, value);
        return *this;
    }
    DueRow& action(int kind) { return set(QStringLiteral("AcionType"), qint16(kind)); }
    DueRow& note(const QString& text) { return set(QStringLiteral("Note"), text); }
    DueRow& type(int kind) { return set(QStringLiteral("Type"), qint16(kind)); }
    DueRow& task(qint32 id) { return set(QStringLiteral("TaskID"), id); }
    DueRow& sound(int kind, const QString& path = {}) {
        set(QStringLiteral("SoundType"), qint16(kind));
        return path.isEmpty() ? *this : set(QStringLiteral("SoundPath"), path);
    }
    const std::vector<std::pair<QString, vb::Variant>>& fields() const { return fields_; }

private:
    std::vector<std::pair<QString, vb::Variant>> fields_;
};

/// Message boxes answered from the queue; `whileAsking` runs while the next box is open (the
/// timers run while a question waits).
class AskingMessageBoxes : public testsupport::FakeMessageBoxes {
public:
    std::function<void()> whileAsking;
    int show(QWidget* owner, const QString& prompt, int style, const QString& title) override {
        if (whileAsking) std::exchange(whileAsking, nullptr)();
        return FakeMessageBoxes::show(owner, prompt, style, title);
    }
};

class ReminderTest : public maintest::MainWindowTest {
protected:
    ReminderTest() {
        gEnableSound = true;
        gEnablePrivateProtection = false;
        gDeleteReminderWarning = true;
        gPopupPosition = 1;
        gPopupAnimation = 0;
        gDefaultSound = QStringLiteral("/sounds/default.mp3");
        gLaterMenuItems = mRegSettings::kDefaultLaterMenuItems;
        gReadOnly = false;
        gReminderWindowTop = gReminderWindowLeft = 0;
        gCurrentReminderID.reset();
        // A pass in one slice, however loaded the machine: the cases look at what a whole pass
        // did (the slices have cases of their own).
        handler->setSlices(std::chrono::hours(1), std::numeric_limits<qsizetype>::max());
    }

    /// Adds a TasksShow row (TaskID 1, Type 5, a message reading "Reminder", no sound, fired at
    /// the start minute, unless the row says otherwise) and returns its ID.
    qint32 addDue(const DueRow& row) const {
        std::vector<std::pair<QString, vb::Variant>> fields = {
            {QStringLiteral("TaskID"), qint32(1)},          {QStringLiteral("Type"), qint16(5)},
            {QStringLiteral("AcionType"), qint16(1)},       {QStringLiteral("Note"), QStringLiteral("Reminder")},
            {QStringLiteral("SoundType"), qint16(0)},       {QStringLiteral("EventTime"), kStart.toMinute()},
            {QStringLiteral("ExecutedTime"), kStart.toMinute()}, {QStringLiteral("Missed"), false}};
        for (const auto& field : row.fields()) {
            auto same = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == field.first; });
            if (same != fields.end()) same->second = field.second;
            else fields.push_back(field);
        }
        QStringList names;
        QStringList marks;
        dao::Params values;
        for (const auto& [name, value] : fields) {
            names << name;
            marks << QStringLiteral("?");
            values.push_back(value);
        }
        db.database().Execute(
            QStringLiteral("INSERT INTO TasksShow (%1) VALUES (%2)").arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            values);
        dao::Recordset rs = db.database().OpenRecordset(QStringLiteral("SELECT MAX(ID) AS Last FROM TasksShow"),
                                                        dao::dbOpenSnapshot);
        return rs.Value("Last").toLong();
    }

    /// Adds a TasksLog row: the message `note` of one-time task `taskId`, fired at the start
    /// minute. Returns its ID.
    qint32 addHistory(const QString& note, qint32 taskId = 1) const {
        db.database().Execute(QStringLiteral("INSERT INTO TasksLog (TaskID, Type, AcionType, Note, SoundType, "
                                             "EventTime, ExecutedTime, Missed) VALUES (?, 5, 1, ?, 0, ?, ?, 0)"),
                              {vb::Variant(taskId), vb::Variant(note), kStart.toMinute(), kStart.toMinute()});
        dao::Recordset rs = db.database().OpenRecordset(QStringLiteral("SELECT MAX(ID) FROM TasksLog"), dao::dbOpenSnapshot);
        return rs.Fields(0).Value().toLong();
    }

    /// The main window with the reminder handling; the mail service is the fake from here on.
    Form1& start() {
        Form1& window = load();
        mail::setHandOver(&mail);
        return window;
    }
    /// The due list shows the rows added meanwhile, and a pass runs (as on a tick).
    void arrive() {
        gForm1->UpdateTasksShowAndLogList(false);
        handler->UpdatePopups();
    }

    controls::DesktopPopup& popup(int place) const { return gForm1->PopupControl1.place(place); }
    bool shown(int place) const { return popup(place).state() != controls::PopupState::Closed; }
    int shownCount() const {
        int n = 0;
        for (int i = 0; i < 5; ++i) n += shown(i);
        return n;
    }
    /// The place that shows reminder `id`, -1 for none.
    int placeOf(qint32 id) const {
        for (int i = 0; i < 5; ++i)
            if (shown(i) && popup(i).tag() == QString::number(id)) return i;
        return -1;
    }
    /// Clicks the first item of the popup whose ID is `itemId`.
    void click(int place, int itemId) const {
        for (int i = 0; i < popup(place).itemCount(); ++i) {
            if (popup(place).item(i).id() != itemId || !popup(place).item(i).isClickable()) continue;
            popup(place).userClick(i);
            return;
        }
        ADD_FAILURE() << "no item " << itemId << " in popup " << place;
    }
    bool dueInList(qint32 id) const { return gForm1->dueEntries().find(maintest::dueRow(id)).has_value(); }
    /// The one-time list's row of task `taskId` as the list draws it; nothing when it has none.
    std::optional<mainwindow::ListRow> onceRow(qint32 taskId) const {
        const mainwindow::TaskEntries& tasks = gForm1->taskEntries(scheduler::TaskList::Once);
        const std::optional<int> entry = tasks.findTask(taskId);
        if (!entry) return std::nullopt;
        return tasks.rowAt(*entry);
    }
    /// How many tasks the one-time list holds, shown or hidden (a task listed twice counts twice).
    int onceTaskCount() const { return gForm1->taskEntries(scheduler::TaskList::Once).taskCount(); }
    /// The one-time list's rows, one per task it holds (shown or hidden), in the order added.
    std::vector<mainwindow::ListRow> onceRows() const {
        const mainwindow::TaskEntries& tasks = gForm1->taskEntries(scheduler::TaskList::Once);
        std::vector<mainwindow::ListRow> rows;
        for (int entry = 0; entry < tasks.count(); ++entry)
            if (tasks.findTask(tasks.taskIdAt(entry)) == entry) rows.push_back(tasks.rowAt(entry));  // a task's entry, not one gone
        return rows;
    }
    bool dueInDatabase(qint32 id) const {
        dao::Recordset rs = db.database().OpenRecordset(QStringLiteral("SELECT COUNT(*) AS N FROM TasksShow WHERE ID = ?"),
                                                        dao::dbOpenSnapshot, {vb::Variant(id)});
        return rs.Value("N").toLong() > 0;
    }
    vb::Variant dueValue(qint32 id, const char* field) const {
        dao::Recordset rs = db.database().OpenRecordset(QStringLiteral("SELECT %1 FROM TasksShow WHERE ID = ?").arg(QLatin1String(field)),
                                                        dao::dbOpenSnapshot, {vb::Variant(id)});
        return rs.Eof() ? vb::Variant() : rs.Fields(0).Value();
    }
    const reminders::DueEntry* entry(qint32 id) const { return handler->Reminder(maintest::dueRow(id)); }
    /// The sounds opened, in order.
    QStringList soundsPlayed() const {
        QStringList played;
        for (const QString& call : sound->calls)
            if (call.startsWith(QStringLiteral("open "))) played << call.mid(5).chopped(5);
        return played;
    }

    std::shared_ptr<reminders::ReminderHandler> handler = std::make_shared<reminders::ReminderHandler>();
    registry::Scoped<mainwindow::ReminderHandling> handlerInstalled{handler};
    std::shared_ptr<AskingMessageBoxes> questions = std::make_shared<AskingMessageBoxes>();
    os::ScopedService<os::MessageBoxes, &os::Services::setMessageBoxes> questionsInstalled{questions};
    std::shared_ptr<testsupport::FakeScreens> screens = std::make_shared<testsupport::FakeScreens>();
    os::ScopedService<os::Screens, &os::Services::setScreens> screensInstalled{screens};
    std::shared_ptr<testsupport::FakeSecretStore> secrets = std::make_shared<testsupport::FakeSecretStore>();
    os::ScopedService<os::SecretStore, &os::Services::setSecrets> secretsInstalled{secrets};
    testsupport::FakeMailHandOver mail;
};

}  // namespace remindertest
