#pragma once
// The main window: it lives from the start procedure to the shutdown, shown or hidden in the
// notification area, and holds the program's timers (status clock, backup and trim minutes,
// tray watchdog, scheduler tick), the tray icon and its menu, the toolbar, the status bar, the
// tab strip with the four lists, the five desktop-popup places and the command dispatcher.
//
// The class is split over files by responsibility; other parts of the window add files of
// their own rather than rewrite these:
//   Form1.h               the class: controls, the operations other windows call, handlers
//   Form1.cpp             building the controls; the program-wide window pointers
//   Form1Load.cpp         Form_Load (independent steps), FillAll and FillAll2
//   Form1CommandBars.cpp  AddButton, the toolbar and its images, the tray menu's bar,
//                         ROSwitch, the preferences view
//   Form1Commands.cpp     the command dispatcher (the table is ui/main/CommandTable.h)
//   Form1Tray.cpp         the tray icon, its clicks and the show, sound and privacy toggles
//   Form1Timers.cpp       the four timers' handlers (their logic: app/DatabaseSession.h,
//                         MinuteCounters.h)
//   Form1Close.cpp        the close box, the window state, the unload
//   Form1Help.cpp         help, About, web and support commands, the file choosers
//   Form1Database.cpp     the create and open database commands (the options window's)
//   Form1DatabaseFile.cpp the window's side of the database session: what it tells shown, the
//                         login of a database it connected
//   Form1Lists.cpp        the four lists' columns and saved layouts, UpdateTabs, the Active
//                         toggle of the task lists
//   Form1ListRows.cpp     the due reminders and the history: RunShowAndLog, their reloads and
//                         the history filter (TasksShowLog); the pass's changes to the lists;
//                         the reads another program's hold kept back (readWhatWaited)
//   Form1TaskRows.cpp     the one-time and repeating lists: FillTasks, AddRecord, EditRecord,
//                         and the editor's host (editor::EditorHost)
//   Form1ListEvents.cpp   the lists' events: the Active check box, double clicks, the context
//                         menus, the struck-through planned times
//   Form1Search.cpp       the search bar: finding, filtering and showing all rows again
//   Form1Relabel.cpp      the captions again after a change of language (their tables:
//                         MainWindowCaptions.h)
//   Form1Keys.cpp         the keys of the window (their table: MainWindowKeys.h)
// The rows themselves are built without widgets (OccurrenceRows.h, TaskRows.h).
// Windows that other parts build (editor, login, About, reminder handling) are reached
// through ui/main/WindowOpeners.h.

#include "ui/editor/EditorHost.h"
#include "ui/main/ReadsWaiting.h"

#include "app/mRegSettings.h"
#include "runtime/controls/CommandBars.h"
#include "runtime/controls/DesktopPopups.h"
#include "runtime/controls/ImageList.h"
#include "runtime/os/TrayIcon.h"
#include "runtime/registry/Registry.h"
#include "scheduler/TaskLists.h"
#include "storage/DatabaseAvailability.h"
#include "storage/NoticeKey.h"

#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTabBar;
class Form5;
class Form77;

namespace controls {
class OptionButtonArray;
class ReportList;
}
namespace mail {
class MailService;
}
namespace scheduler {
class ListChanges;
}
namespace session {
class DatabaseSession;
struct Notice;
}
namespace mainwindow {
class ListDateTexts;
struct ListRow;
class OccurrenceEntries;
class OddRows;
class StoredPreviews;
class TaskEntries;
struct KeyBinding;
struct OccurrenceFields;
}

class Form1 : public QMainWindow, public editor::EditorHost, public mRegSettings::PreferencesView {
    Q_OBJECT

public:
    /// How the window is being closed (the QueryUnload modes that matter here).
    enum class UnloadMode { CloseBox = 0, FromCode = 1, SessionEnd = 2 };

    /// Builds the controls, hidden; the window loads (Form_Load) on its first use.
    Form1();
    ~Form1() override;

    /// Runs Form_Load once: the first use of the window (mMain::MainFormShow/MainFormHide).
    void Load();
    bool isLoaded() const { return loaded_; }

    // --- Controls --------------------------------------------------------------------------
    std::unique_ptr<controls::CommandBars> CommandBars1;
    /// The toolbar (program-wide gToolbar of the command bars).
    controls::CommandBar* Toolbar = nullptr;
    /// The status bar of CommandBars1: pane 1 "Today:", pane 2 the clock.
    controls::StatusBar* StatusBar = nullptr;
    QTabBar* TabControl1 = nullptr;
    /// The page under the tabs: the list of the selected tab.
    QStackedWidget* Picture1 = nullptr;
    /// The row above the lists where the search bar's controls go (hidden while it is off).
    QWidget* SearchBar = nullptr;
    /// The search bar: its mode (0 "Search", 1 "Filter"), the text, find previous and next,
    /// apply the filter and show all rows again.
    controls::OptionButtonArray* opSearch = nullptr;
    QLineEdit* fdSearch = nullptr;
    QPushButton* bnSearchUp = nullptr;
    QPushButton* bnSearchDown = nullptr;
    QPushButton* bnFilter = nullptr;
    QPushButton* bnShowAll = nullptr;
    controls::ReportList* repTasksShow = nullptr;
    controls::ReportList* repTasksOnce = nullptr;
    controls::ReportList* repTasksRegular = nullptr;
    controls::ReportList* repTasksLog = nullptr;
    /// The five desktop-popup places, 0 to 4.
    controls::DesktopPopups PopupControl1{5};
    /// Images by key: small ones for menus, lists and popups, large ones for the toolbar.
    controls::ImageList ImageSysSmall;
    controls::ImageList ImageSysLarge;
    /// The program's window font (every window copies it, mCommon::SetFormFont).
    QLabel* lblFontContainer = nullptr;
    QTimer Timer1;    ///< 1000 ms: status clock
    QTimer Timer2;    ///< 60000 ms: backup minutes and hourly trim
    QTimer Timer22;   ///< 3000 ms: tray watchdog
    QTimer tmrCheck;  ///< 1000 ms: scheduler tick, switched on by FillAll

    // --- Operations the program calls ------------------------------------------------------
    /// Start-up fill: catch-up, the four lists, the first pass, then the scheduler tick on.
    /// Nothing while no database is connected or the access mode is read-only; a database that
    /// cannot be written gets its lists and popups, and the user is told that nothing is
    /// recorded, without the catch-up. Each step runs even when an earlier one failed (the
    /// failure is reported); the tick is always on after.
    void FillAll();
    /// Refill after a change of language: the lists and popups anew, without the catch-up.
    void FillAll2();
    /// After a change of language: sets again every caption the window took from the interface
    /// texts at load (the lists' columns by position, the toolbar's commands by ID except the
    /// fixed "Search", the tabs, the status bar's label), then refills the lists (FillAll2).
    /// Menus are built when they open and need nothing.
    void Relabel();
    /// Shows the list of the tab and narrows the commands 1003-1006 to it.
    void UpdateTabs(qint32 pIndex);
    /// Enables the commands 1003-1006 that apply to the shown list and have a row to act on.
    void updateRowCommands();
    /// gReadOnly := gDatabaseReadOnly Or gAccessReadOnly Or the file cannot be written now.
    void ROSwitch();
    /// Adds a control to a bar (every toolbar button and menu item goes through here).
    controls::CommandBarControl& AddButton(controls::CommandBarControls& Controls, controls::ControlType ControlType,
                                           int ID, const QString& Caption, bool BeginGroup, int pIconId);
    /// The list of a tab index (0 due reminders, 1 one-time, 2 repeating, 3 history).
    controls::ReportList* listOfTab(int index) const;
    /// Gives the keyboard to the list shown, where the next key acts on its rows.
    void focusShownList();
    controls::ReportList* list(scheduler::TaskList which) const;

    // Tray icon and toggles.
    void AddIcon();
    void ModifyIcon();
    void RestoreHide();
    void EnableSound();
    void EnablePrivateProtection();
    /// Fills the tray icon's menu (built anew before every showing).
    void PopupMenuTray(QMenu& menu);
    /// The same, for the desktop or a Qt signal, which no error may leave: a failing fill is
    /// passed over (the tray icon's menu and the window's own menu of its commands).
    void fillTrayMenu(QMenu& menu);
    /// The image of the tray icon and of its balloons: "Privacy" or "OK".
    QString trayImageKey() const;

    // Commands.
    void AddNew();
    void OpenHelp();
    void OpenAbout();
    void OpenMail();
    void OpenWeb();
    void OpenFeedback();
    /// The options window (on its remind-later page when `laterPage`); nothing until the
    /// options window is installed (mRegSettings::OptionsWindowHost).
    void OpenOptions(bool laterPage);
    QString SelectDefaultSound() override;
    QString SelectFileObject(const QString& DefPath) override;
    /// Asks for a new database file and makes a new, empty task database there the one in
    /// use; needs full access. Reports its own errors.
    void CreateReminderDatabase();
    /// Asks for an existing database file and makes it the one in use, after its login;
    /// needs full access. Reports its own errors.
    void OpenReminderDatabase();
    /// Makes the database at the whole `path` that a later start named the one in use, as
    /// the open command does (after its login; needs full access); nothing when it is in use
    /// already. Reports its own errors.
    void OpenDatabaseNamedByLaterStart(const QString& path);
    /// The steps after another database was connected, or after full access was gained: its
    /// preferences, the access mode's restrictions, the lists and the tick, and the read-only
    /// notice.
    void showConnectedDatabase();
    /// The same after the preferences were read.
    void showConnectedLists();
    /// A notice in the status bar (a message the desktop could not show); the empty text
    /// takes it away.
    void showStatusNotice(const QString& text);
    /// The database could not be connected because another program held it (at the start, or
    /// when it was to be taken into use): the window shows, and the tick connects it once it
    /// is free.
    void waitForDatabase();
    /// The same without telling the user again (who was told when the wait began).
    void keepWaitingForDatabase();
    /// The minute's look at the database's path (session::DatabaseSession::watchDatabaseFile).
    bool watchDatabaseFile();
    /// Toggles Active of the selected task of the one-time or the repeating list.
    void ToggleActive(bool isOnce);
    /// Unloads the window, which ends the program (the Exit command, log-off).
    void Unload(UnloadMode mode);
    bool isUnloading() const { return unloading_; }
    /// The shutdown's steps for the mail service: its timer stops and its connection closes,
    /// then the mail-sending window unloads.
    void stopMail();
    void UnloadMailWindow();

    // The lists' rows.
    /// Fills the one-time and the repeating list anew, a row for every task. While another
    /// program holds the file they keep their rows, and are filled at the first tick that finds
    /// it free (the status bar tells the wait meanwhile).
    void FillTasks();
    /// Reloads the due-reminder list (`pLog` false) or the history by gHistoryShowMode; while
    /// another program holds the file, as FillTasks.
    void UpdateTasksShowAndLogList(bool pLog);
    /// Adds the due reminders `ids` (rows another copy of the program had recorded) to the
    /// due-reminder list.
    void ListDueRows(const QList<qint32>& ids);
    /// The rows of the due-reminder list and of the history, as their lists keep them.
    mainwindow::OccurrenceEntries& dueEntries() const { return *dueEntries_; }
    mainwindow::OccurrenceEntries& historyEntries() const { return *historyEntries_; }
    /// The rows of the one-time or the repeating list, as the list keeps them.
    mainwindow::TaskEntries& taskEntries(scheduler::TaskList which) const;
    /// Removes every record of the four lists and shows them empty.
    void emptyLists();
    /// The due reminder's row was found damaged when the list took it in (since the list's last
    /// fill) and that was reported: whoever reads the row again need not report it twice.
    bool isReportedOddDueRow(qint32 id) const { return reportedOddDueRows_.contains(id); }
    /// Applies a history filter: reloads the history (while a writable database is connected)
    /// and keeps the choice (1 to 6 also in the preferences).
    void TasksShowLog(qint16 pMode);

    // The search bar. A list is named by its control name ("repTasksShow" .. "repTasksLog").
    /// Shows the search bar, or hides it and removes every list's filter.
    void ChangeSearch();
    /// Shows the rows of the list whose preview matches the search text, hides the others.
    void AddFilter(const QString& sReport);
    /// Shows every row of the list again (in the due-reminder list only the messages).
    void ShowAllRecords(const QString& sReport);
    /// Selects the next (previous) row whose preview matches the search text.
    void SearchDown(const QString& sReport);
    void SearchUp(const QString& sReport);
    /// The list's filter is removed: its rows shown again, its flag and text cleared.
    void RemoveFilter(int tab);

    // editor::EditorHost
    void showTaskList(scheduler::TaskList list) override;
    void AddRecord(const editor::TaskListEntry& entry) override;
    void EditRecord(const editor::TaskListEntry& entry) override;
    void selectTask(scheduler::TaskList list, qint32 taskId) override;
    /// Removes every row of the task from the one-time or the repeating list.
    void removeTaskRows(scheduler::TaskList list, qint32 taskId) override;
    /// Rebuilds a list's visible rows after its records changed.
    void Populate(scheduler::TaskList list) override;

    /// Adds the record of a new due-reminder row (`pLog` false) or history row (`pLog` true),
    /// hidden while the list's filter does not match it. Does not repopulate.
    void RunShowAndLog(const scheduler::OccurrenceRow& row, bool pLog);
    /// Sets the next-occurrence column (text and date) of the first repeating-list row of the
    /// task; nothing when the list holds none.
    void setNextOccurrence(qint32 taskId, const QString& text, vb::VbDate date);

    // What the database session tells of the database's state.
    /// A user's command met the unavailable database: `text` says so and what to do, at once.
    void refuseCommand(const QString& text);
    /// Whether the database can be written changed: the commands that write follow it.
    void writableChanged();

    // mRegSettings::PreferencesView
    void setCommandBarToolTipsShown(bool shown) override;
    void setToolbarCaptionsShown(bool shown) override;
    void setStatusBarShown(bool shown) override;
    void recalcLayout() override;

    // --- Handlers --------------------------------------------------------------------------
    void CommandBars1_Execute(controls::CommandBarControl* Control);
    /// The dispatcher's work for one command ID (the toolbar, a menu or a test).
    void executeCommand(int id);
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer22_Timer();
    void tmrCheck_Timer();
    void trayIcon_Click(os::TrayClick click);
    void TabControl1_SelectedChanged(int index);
    void repTasksOnce_ItemCheck(int Row, int Item);
    void repTasksRegular_ItemCheck(int Row, int Item);
    void repTasksOnce_RowDblClick(int Row, int Item);
    void repTasksRegular_RowDblClick(int Row, int Item);
    /// A right click on a list (`Row` -1: on its empty area).
    void repTasksOnce_RowRClick(int Row, int Item);
    void repTasksRegular_RowRClick(int Row, int Item);
    void repTasksShow_RowRClick(int Row, int Item);
    void repTasksLog_RowRClick(int Row, int Item);
    /// The selection of a list changed, or its rows were rebuilt.
    void rowSelection_Changed();
    /// The history menu: with the row commands when `pOnRow`, always the time filters.
    void LogClicked(bool pOnRow);
    void opSearch_Click(int Index);
    void fdSearch_KeyPress(int KeyAscii);
    void bnSearchDown_Click();
    void bnSearchUp_Click();
    void bnFilter_Click();
    void bnShowAll_Click();
    /// A key of the window's table was pressed.
    void key_Press(const mainwindow::KeyBinding& binding);
    /// A key of `command`: carried out while the command is enabled; refused with the reason
    /// while the database cannot be used and the command had something to act on.
    void pressCommandKey(int command);

signals:
    /// Sound or private protection was switched from the tray (an open options window shows it).
    void traySwitchesChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    /// The toolbar's name in the interface language.
    void titleToolbar();
    /// Lets go of the database in use and connects the one at `path` (a missing file is made
    /// only for the open command, not for a path a command line named), with its login.
    void takeDatabaseIntoUse(const QString& path, bool fromCommandLine);
    void buildControls();
    void buildSearchBar();
    /// The search bar's captions, in the language of the interface texts.
    void setSearchBarCaptions();
    void connectListEvents();
    void taskItemCheck(bool isOnce, int row);
    void taskRowMenu(bool isOnce, int row);
    /// Sets the task's Active and its row's next occurrence; false when the task is gone.
    bool setTaskActive(scheduler::TaskList which, int entry, bool active);
    void addTaskRow(const editor::TaskListEntry& entry, mainwindow::ListDateTexts& dates, mainwindow::OddRows& odd);
    /// Puts the task's row into list `which`: its entry is rewritten where it has one there.
    void writeTaskRow(scheduler::TaskList which, const mainwindow::ListRow& row, mainwindow::ListDateTexts& dates);
    controls::ReportList* listNamed(const QString& sReport) const;
    /// For every entry of the list, whether its preview matches the search bar's text.
    std::vector<bool> matchingEntries(const controls::ReportList& list, const QString& text) const;
    /// The same, waiting a moment at most for the file where the match reads it; nothing when
    /// another program held it (told: storage::readUnlessHeld).
    std::optional<std::vector<bool>> matchesUnlessHeld(const controls::ReportList& list, const QString& text) const;
    /// The list shows the entries that `matches` marks and hides the others.
    static void showMatching(controls::ReportList& list, const std::vector<bool>& matches);
    /// Selects the next (previous) row of the list that matches `text`, the keyboard in the search
    /// field where `focusField`; a file that its match reads held by another program changes
    /// nothing and the find waits (searchWaits).
    void search(const QString& sReport, bool down, const QString& text, bool focusField);
    /// The filter of the list of tab `tab` set to `text`; false when the file its match reads
    /// was held (nothing changed).
    bool filterList(int tab, const QString& text);
    /// What met the file held is read again once it may be read (the scheduler tick).
    void readWhatWaited();
    /// A search of the bar meets the file held: the bar shows what the list shows meanwhile.
    void searchWaits(const mainwindow::WaitingSearch& search);
    void runWaitingSearch(const mainwindow::WaitingSearch& search);
    /// Adds the entry of a due-list (`log` false) or history row at hand, hidden while the
    /// list's filter does not match it; what is odd is noted in `odd`.
    void addOccurrence(bool log, const mainwindow::OccurrenceFields& fields, mainwindow::OddRows& odd);
    void setSearchFieldNotFound(bool notFound);
    void focusSearchField();
    void Form_Load();
    bool Form_QueryUnload(UnloadMode mode);
    void Form_Unload();
    void Form_Resize();
    void showCloseNotice();
    // What the database session tells (Form1DatabaseFile.cpp).
    void connectSession();
    /// A pass's changes to the lists, after its commit.
    void applyListChanges(const scheduler::ListChanges& changes);
    /// Owed reminders that are due again.
    void showDueRowsAgain(const QList<scheduler::OccurrenceRow>& rows);
    /// The lists built again from the database (FillAll2 when the reminders are shown anew).
    void rebuildLists(bool remindersAnew);
    void showSessionNotice(const session::Notice& notice);
    void databaseConnectionLost(bool letGo);
    void LoadMenuToolbar();
    void installKeys();
    /// The toolbar's Exit and the program's menu (the tray menu's commands) show where no
    /// notification area offers the tray menu.
    void showTrayCommandsWhereNoTray();
    void loadImages();
    void buildStatusBar();
    void buildTabs();
    void setUpLists();
    void applyLayouts();
    void saveLayouts();
    void startMailService();
    void stopMailService();
    void addCommandStates();
    bool fillBlocked() const;
    /// After a connection from the tick: the login, unless it needs its window, which waits
    /// for the user's next look at the main window.
    void loginFromTick();
    void loginAndShow();
    /// The login that waited for the user, once the main window is active.
    void takeWaitingLogin();
    /// The notice of the state `key`: in the status bar, shown whole (`status`, a few words),
    /// with `text` as its tooltip, and once as a desktop message that says reminders wait.
    void showNotice(const storage::NoticeKey& key, const QString& status, const QString& text);
    /// The same, the desktop message titled `title`.
    void showNotice(const storage::NoticeKey& key, const QString& status, const QString& text, const QString& title);
    /// The state `key` told of is over: its notice goes from the status bar and the notice
    /// window.
    void takeBackNotice(const storage::NoticeKey& key);
    /// Another database is taken into use: nothing said of, or waiting for, the one before
    /// stays (its notice, a login that waited for the user).
    void forgetDatabaseBefore();
    /// The status bar's notice pane shows `shown` with `whole` as its tooltip, `width` pixels wide
    /// (0: as wide as its text).
    void fillNoticePane(const QString& shown, const QString& whole, int width);
    /// Connects the database at gDatabasePath, asks for its login and shows it; false when it
    /// could not be connected. Nothing stays connected after a refused login either. A file
    /// named by a start is not made when it is missing.
    bool connectWithLogin(bool fromCommandLine = false);
    void runFillSteps();

    bool loaded_ = false;
    bool unloading_ = false;
    bool trayWasAvailable_ = false;
    /// The connected database's life: the window calls it at its tick and shows what it tells.
    session::DatabaseSession& session_;
    /// The database is connected but its login needs the login window: the user's next look at
    /// the main window opens it.
    bool loginWaits_ = false;
    /// An automatic backup is due and waits for the database.
    bool backupOwed_ = false;
    /// The state whose notice the status bar shows (none: a message of a moment, or nothing).
    storage::NoticeKey noticeInStatusBar_;
    controls::CommandBarControl* exitButton_ = nullptr;
    controls::CommandBarControl* programMenuButton_ = nullptr;
    qint32 mTrimMinuteCount = 0;
    std::unique_ptr<mail::MailService> mailService_;
    /// The due list's rows that its last fill, or the scheduler since, found damaged.
    QSet<qint32> reportedOddDueRows_;
    /// What was to be read while another program held the file.
    mainwindow::ReadsWaiting readsWaiting_;
    /// The entries of the due list and the history (their lists hold them), and where the
    /// history's preview texts are read.
    mainwindow::OccurrenceEntries* dueEntries_ = nullptr;
    mainwindow::OccurrenceEntries* historyEntries_ = nullptr;
    mainwindow::TaskEntries* onceEntries_ = nullptr;
    mainwindow::TaskEntries* regularEntries_ = nullptr;
    mainwindow::StoredPreviews* historyPreviews_ = nullptr;
    registry::Scoped<editor::EditorHost> editorHostInstalled_{static_cast<editor::EditorHost&>(*this)};
    std::unique_ptr<registry::Scoped<mRegSettings::PreferencesView>> preferencesViewInstalled_;
};

/// The main window (the start procedure creates it; released at shutdown).
extern Form1* gForm1;
/// The hidden mail-sending window, created by the main window's load.
extern Form77* gForm77;
/// The close notice while one is open.
extern Form5* gForm5;
