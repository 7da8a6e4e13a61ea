// Closing the main window: the close box hides it with the notice; the Exit command and the
// desktop's end request unload it and run the shutdown, which always finishes and compacts
// only a writable database that the user was let into.

#include "MainWindowFixture.h"

#include "ui/main/Form5.h"
#include "ui/main/MainWindowState.h"
#include "ui/main/mMainWindow.h"

#include "runtime/controls/ReportColumn.h"
#include "runtime/controls/ReportList.h"
#include "runtime/controls/StatusBar.h"
#include "runtime/os/UserInput.h"
#include "runtime/vb/Settings.h"
#include "storage/UserMessages.h"
#include "tests/support/OtherConnection.h"
#include "texts/InterfaceTexts.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <sys/stat.h>

namespace maintest {
namespace {

// Compaction writes a new file and puts it in the old one's place, so a changed inode number at
// the same path shows that it ran, and an equal number shows that the file was left alone. Size or
// content would not tell the two apart reliably.
ino_t inodeOf(const QString& path) {
    struct stat info = {};
    ::stat(path.toLocal8Bit().constData(), &info);
    return info.st_ino;
}

QString setting(const QString& section, const QString& key) {
    return vb::GetSetting(mRegSettings::kProgramTitle, section, key, QStringLiteral("<none>"));
}

class Closing : public MainWindowTest {};

TEST_F(Closing, ExitSavesTheWindowAndCompactsAWritableDatabase) {
    Form1& window = load();
    // The number has to be read before the command, because the shutdown replaces the file while
    // executeCommand is still running.
    const ino_t before = inodeOf(db.path());
    window.executeCommand(10109);
    EXPECT_TRUE(mMain::ClosingDone());
    EXPECT_FALSE(gDatabaseOpen);
    EXPECT_FALSE(window.tmrCheck.isActive());
    EXPECT_FALSE(window.Timer1.isActive());
    EXPECT_TRUE(window.Timer22.isActive()) << "the tray watchdog runs until the process ends";
    EXPECT_NE(inodeOf(db.path()), before) << "the compacted copy took the file's place";
    EXPECT_TRUE(sound->calls.contains(QStringLiteral("stop tune")));
    // Removing the tray icon has to be the last thing asked of the tray; a later call would show
    // up here as the last entry instead.
    EXPECT_EQ(tray->calls.last(), QStringLiteral("remove"));
    // The four lists save their layouts under separate keys, so a list left out of the saving is
    // named in the failure.
    for (const char* key : {"TasksShow", "TasksOnce", "TasksRegular", "TasksLog"})
        EXPECT_NE(setting(mRegSettings::kPreferencesSection, QString::fromLatin1(key)), QStringLiteral("<none>")) << key;
    EXPECT_NE(setting(QStringLiteral("Main"), QStringLiteral("MainWidth")), QStringLiteral("<none>"));
    EXPECT_TRUE(reports->reports.isEmpty());
}

// refusalName uses the value as an index into its table of names, so a new entry here needs its
// name at the same position there.
enum class Refusal { AccessReadOnly, FileReadOnly, LoginRefused, NotConnected };

std::string refusalName(const ::testing::TestParamInfo<Refusal>& info) {
    static const char* const names[] = {"AccessReadOnly", "FileReadOnly", "LoginRefused", "NotConnected"};
    return names[int(info.param)];
}

class NoCompaction : public MainWindowTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(NoCompaction, TheFileIsLeftAsItWas) {
    // The states are set before load(), so the window comes up with them. The two read-only cases
    // also set gReadOnly beside the flag that gives the reason, and a refused login goes through
    // mMain's own setter.
    switch (GetParam()) {
    case Refusal::AccessReadOnly: gAccessReadOnly = gReadOnly = true; break;
    case Refusal::FileReadOnly: gDatabaseReadOnly = gReadOnly = true; break;
    case Refusal::LoginRefused: mMain::SetLoginRefused(true); break;
    case Refusal::NotConnected: gNotConnected = true; break;
    }
    Form1& window = load();
    const ino_t before = inodeOf(db.path());
    window.Unload(Form1::UnloadMode::SessionEnd);
    EXPECT_TRUE(mMain::ClosingDone());
    // Only the compaction is left out: the shutdown still reports that it is done and the database
    // is still closed.
    EXPECT_EQ(inodeOf(db.path()), before);
    EXPECT_FALSE(gDatabaseOpen);
}

INSTANTIATE_TEST_SUITE_P(Refusals, NoCompaction,
                         ::testing::Values(Refusal::AccessReadOnly, Refusal::FileReadOnly, Refusal::LoginRefused,
                                           Refusal::NotConnected),
                         refusalName);

// Ctrl+Q, the tray's Exit and log-off while another program holds the file: the program ends
// at once, asks nothing and tells nothing, and the file is left as it was.
struct HeldExit {
    const char* name;
    Form1::UnloadMode mode;
    // Chooses the event that Unload runs under: a Ctrl+Q key press for the Exit command, a timer
    // event for a log-off that no key or click started.
    bool userInput;
};

class ExitWhileHeld : public MainWindowTest, public ::testing::WithParamInterface<HeldExit> {};

TEST_P(ExitWhileHeld, EndsWithoutAWordAndLeavesTheFile) {
    Form1& window = load();
    const ino_t before = inodeOf(db.path());
    testsupport::OtherConnection other(db.path());
    // SQLite's exclusive transaction keeps other connections from writing, so both the shutdown's
    // own writes and the compaction meet the lock. It is held until ROLLBACK below, after the
    // whole shutdown has run.
    ASSERT_TRUE(other.run("BEGIN EXCLUSIVE"));
    {
        const QKeyEvent key(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier);
        const QEvent timer(QEvent::Timer);
        // The delivery marks the event as the one being handled for as long as it lives. It points
        // at key or timer, so both are declared before it and outlive it, and the inner block ends
        // it before the results are checked.
        const os::EventDelivery delivery(nullptr, GetParam().userInput ? static_cast<const QEvent*>(&key) : &timer);
        window.Unload(GetParam().mode);
    }
    EXPECT_TRUE(mMain::ClosingDone());
    EXPECT_TRUE(boxes->shown.isEmpty()) << "no box asks the user to try again";
    EXPECT_TRUE(reports->reports.isEmpty());
    EXPECT_FALSE(gDatabaseOpen);
    ASSERT_TRUE(other.run("ROLLBACK"));
    EXPECT_EQ(inodeOf(db.path()), before) << "a file held by another program is not compacted";
}

// The two cases differ in the unload mode as well as in the event, yet must end alike: a wait or a
// question that is allowed under user input would show up in the first one only.
INSTANTIATE_TEST_SUITE_P(Ends, ExitWhileHeld,
                         ::testing::Values(HeldExit{"ExitCommand", Form1::UnloadMode::FromCode, true},
                                           HeldExit{"LogOff", Form1::UnloadMode::SessionEnd, false}),
                         [](const ::testing::TestParamInfo<HeldExit>& info) { return std::string(info.param.name); });

/// A storage message host that fails when the compaction shows its busy pointer.
class FailingPointer final : public storage::UserMessages {
public:
    void showMessage(const QString&, Icon) override {}
    bool askYesNo(const QString&) override { return false; }
    void showBalloon(const QString&, const QString&, int) override {}
    // Only switching the pointer on raises the error. Switching it off does nothing, so a clean-up
    // that restores the pointer cannot add a second failure to the one being tested.
    void setBusyPointer(bool busy) override {
        if (busy) vb::Raise(5, QStringLiteral("the pointer failed"));
    }
    QString freeSpaceText(const QString&) override { return {}; }
    void reportSkippedData(const QString&) override {}
};

TEST_F(Closing, AFailingStepIsReportedAndTheShutdownStillFinishes) {
    Form1& window = load();
    // A plain widget stands in for the editor: mMain::isLoad finds a window by its object name,
    // which the assertion below confirms before the test relies on it.
    QWidget editor;
    editor.setObjectName(QStringLiteral("Form2"));
    editor.show();
    ASSERT_TRUE(mMain::isLoad(QStringLiteral("Form2")));
    // Installed after load(), so that only the shutdown meets the failing host; the scoped
    // registration ends with the test.
    registry::Scoped<storage::UserMessages> failing{std::make_shared<FailingPointer>()};
    window.Unload(Form1::UnloadMode::FromCode);
    // Exactly one report: the failing step is told once, and the steps after it, unloading the
    // editor and closing the database, add none of their own.
    ASSERT_EQ(reports->reports.size(), 1);
    EXPECT_TRUE(reports->reports.first().contains(QStringLiteral("mMain.Closing")));
    EXPECT_FALSE(editor.isVisible()) << "the other windows were unloaded after the failure";
    EXPECT_FALSE(gDatabaseOpen);
    EXPECT_TRUE(mMain::ClosingDone());
}

TEST_F(Closing, TheCloseBoxHidesTheWindowAndShowsTheNoticeUntilItIsTurnedOff) {
    Form1& window = load();
    mMain::MainFormShow();
    // "x" is read as 0, the same as no choice made, so the notice still appears. Only a stored "1"
    // suppresses it.
    vb::SaveSetting(mRegSettings::kProgramTitle, QStringLiteral("WhenClose"), QStringLiteral("ShowAgain"), QStringLiteral("x"));
    // close() takes the way of the window's close box and hides the window, where Unload() would
    // run the shutdown; ClosingDone() therefore stays false.
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(gMainFormVisible);
    EXPECT_FALSE(mMain::ClosingDone());
    ASSERT_NE(gForm5, nullptr) << "a value that is no number counts as 0";
    EXPECT_EQ(gForm5->Label1->text(), lggWhenClosed);
    // The tick is stored as soon as the box is clicked, before OK is pressed.
    gForm5->chDontShowAgain->click();
    EXPECT_EQ(setting(QStringLiteral("WhenClose"), QStringLiteral("ShowAgain")), QStringLiteral("1"));
    gForm5->bnOK_Click();
    // OK is what sends the greeting balloon. Its text is cut to the first 255 characters, so a
    // longer greeting loses its end.
    ASSERT_EQ(tray->balloons.size(), 1);
    EXPECT_EQ(tray->balloons.first().text, lggHello.left(255));
    mMain::MainFormShow();
    window.close();
    // A null pointer here shows two things: OK destroyed the first notice, and the stored "1" kept
    // the second close from opening another.
    EXPECT_EQ(gForm5, nullptr);
}

TEST_F(Closing, WithoutANotificationAreaTheCloseBoxMinimizesAndTheNoticeSaysSo) {
    // Both services are switched off before load(), so the window already starts without a tray
    // icon to come back from. Hiding it on close would leave the user no way to reach it.
    tray->available = false;
    notifications->available = false;  // what no service takes goes to the status bar
    Form1& window = load();
    mMain::MainFormShow();
    window.close();
    EXPECT_TRUE(window.isMinimized());
    EXPECT_TRUE(window.isVisible()) << "the window stays reachable from the taskbar";
    ASSERT_NE(gForm5, nullptr);
    EXPECT_EQ(gForm5->Label1->text(), lggWhenClosedMinimized);
    // The greeting that explains the tray icon's clicks does not follow: there is no icon.
    gForm5->bnOK_Click();
    EXPECT_TRUE(notifications->messages.isEmpty());
    EXPECT_FALSE(window.StatusBar->findPane(0)->isVisible()) << window.StatusBar->findPane(0)->text().toStdString();
}

TEST_F(Closing, TheConfiguredTrayClickShowsAndHidesTheWindow) {
    load();
    // With action type 0 only the single click counts. Click action 0 toggles the window and 1
    // opens the editor for a new task, and a changed action takes effect at the next click without
    // a reload.
    gIconActionType = 0;
    gIconClickAction = 0;
    tray->click(os::TrayClick::Single);
    EXPECT_TRUE(gMainFormVisible);
    tray->click(os::TrayClick::Double);
    EXPECT_TRUE(gMainFormVisible) << "a double click does nothing while a single click is configured";
    tray->click(os::TrayClick::Single);
    EXPECT_FALSE(gMainFormVisible);
    gIconClickAction = 1;
    tray->click(os::TrayClick::Single);
    EXPECT_EQ(log.last(), QStringLiteral("openTaskEditor(0,0,0)"));
}

TEST_F(Closing, TheListsKeepTheirColumnsAndSavedLayouts) {
    Form1& window = load();
    QStringList once;
    for (int position = 0; position < window.repTasksOnce->columnCount(); ++position)
        once.append(window.repTasksOnce->column(position).caption());
    EXPECT_EQ(once, (QStringList{QString(), lggReminderType, lggEventTime, lggPlannedTime, lggNextOccurrence, lggActive}));
    EXPECT_EQ(window.repTasksShow->columnCount(), 28);
    // A column's position is not its item index: positions 3 and 4 show items 4 and 3. Code that
    // takes a cell's value by the position of its column would read the neighbour's.
    EXPECT_EQ(window.repTasksShow->column(3).itemIndex(), 4);
    EXPECT_EQ(window.repTasksShow->column(4).itemIndex(), 3);
    int hidden = 0;
    for (int position = 0; position < window.repTasksShow->columnCount(); ++position)
        hidden += !window.repTasksShow->column(position).isVisible();
    // Of the 28 columns 23 are hidden, which leaves 5 in view. The hidden ones still count in
    // columnCount() and in the positions.
    EXPECT_EQ(hidden, 23);
    EXPECT_EQ(window.repTasksLog->columnCount(), 5);
    EXPECT_EQ(window.repTasksRegular->column(7).itemIndex(), 4);
    // A layout saved for one list comes back to that list only.
    window.repTasksLog->column(2).setWidth(333);
    const QString layout = window.repTasksLog->saveLayout();
    vb::SaveSetting(mRegSettings::kProgramTitle, mRegSettings::kPreferencesSection, QStringLiteral("TasksLog"), layout);
    // Saved layouts are read while a window loads, so a second window is needed to see them. Only
    // the TasksLog key was given the width 333, and the due list must not pick it up.
    Form1 second;
    second.Load();
    EXPECT_EQ(second.repTasksLog->column(2).width(), 333);
    EXPECT_NE(second.repTasksShow->column(2).width(), 333);
}

}  // namespace
}  // namespace maintest
