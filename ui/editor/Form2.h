#pragma once
// The task editor: one window per request, to create a task, change a stored one, save a copy
// of one, or schedule a history entry again. Several may be open at once; each keeps its own
// state. Its controls carry their inventory names; what needs no widget (the summary, the
// validation, the row written, the port rules, the password's reference) lives in the plain
// modules beside it.
//
// Opening (the main window's openers):
//
//   if (Form2::isAnyOpen()) return;        // only a new task is refused while one is open
//   auto* editor = new Form2(mainWindow);  // owned by the main window, modeless
//   editor->pID = taskId;                  // 0: a new task; else a Tasks row (a TasksLog row
//   editor->pCopy = copy;                  //   with pReactivate)
//   editor->pReactivate = reactivate;
//   editor->Show();                        // loads and shows; the window deletes itself when
//                                          // it closes, also when its load failed
//
// After a change of the interface language, every editor of openEditors() is relabelled with
// Relabel().

#include "ui/editor/EditorSettings.h"
#include "ui/editor/EditorValidation.h"
#include "ui/editor/EditorYears.h"
#include "ui/editor/TaskStore.h"

#include "runtime/vb/VbDate.h"
#include "storage/DatabaseBinding.h"
#include "storage/TaskPasswords.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QBoxLayout;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpacerItem;
class QTabWidget;
class QTimer;
class QWidget;

namespace scheduler {
struct TaskRecord;
}

namespace editor {
class ClosingRecordset;
}

namespace controls {
class CheckBoxArray;
class DatePicker;
class MonthView;
class OptionButtonArray;
class ScrollingPages;
class VbComboBox;
}  // namespace controls

class Form2 : public QDialog {
    Q_OBJECT

public:
    explicit Form2(QWidget* owner = nullptr);
    ~Form2() override;

    // --- Set by the opener before Show() ----------------------------------------------------
    /// ID of the source row (a Tasks row, or a TasksLog row with pReactivate); 0 a new task.
    /// Once a Save has stored the task, the ID of its row.
    qint32 pID = 0;
    bool pReactivate = false;
    bool pCopy = false;

    /// Runs the load and shows the window. A load that fails is reported and closes the window.
    void Show();
    /// The editors open now, in the order they were opened.
    static QList<Form2*> openEditors();
    static bool isAnyOpen();
    /// Sets every caption again in the interface language now in use and refills the lists
    /// whose items are interface texts, keeping every value, the kind list's items and the
    /// e-mail settings choice.
    void Relabel();

    /// The task database in use is about to be let go (another one is opened or created, or
    /// this one is cleared). An editor without unsaved edits closes; one with them asks whether
    /// to discard them and closes when the user agrees. An editor left open never saves into
    /// another database than the one it was opened on.
    void CloseForDatabaseChange();
    /// Another database is about to be taken into use at the word of a later start. An editor
    /// without unsaved edits closes; one with them asks whether to discard them for the other
    /// database. True when the window closed; false when the user keeps the edits, which keeps
    /// the database in use too.
    bool CloseForDatabaseSwitch();
    /// True when the settings differ from those the window showed once loaded.
    bool hasUnsavedEdits() const;
    /// The file at the database's path was replaced while this editor held unsaved edits: it
    /// stays open, and once the file now there is connected, a Save writes into it.
    void keepForReplacedFile() { keptForReplacedFile_ = true; }
    /// An editor kept for a replaced file now belongs to the database connected in its place.
    void bindKeptEditorToDatabaseInUse();

    /// The summary as built: lines separated by CR LF.
    const QString& summaryText() const { return summary_; }
    /// The settings as the controls show them.
    editor::ScheduleSettings scheduleSettings() const;
    editor::ActionSettings actionSettings() const;

    // --- Controls (inventory) ----------------------------------------------------------------
    QTabWidget* TabControl1;
    QWidget* TabControlPage1;
    QWidget* TabControlPage2;
    QPushButton* bnSave;
    QPushButton* bnCancel;
    QTimer* Timer1;

    // General page
    QLabel* Label13;
    controls::VbComboBox* cmbType;
    QCheckBox* chActive;
    QPushButton* bnCheckAll;
    QPushButton* bnUncheckAll;
    QGroupBox* pHourly;
    QGroupBox* pDaily;
    QGroupBox* pWeekly;
    QGroupBox* pMonthly;
    QGroupBox* pYearly;
    QGroupBox* pOnce;
    // Hourly page
    QLabel* Label19;
    controls::VbComboBox* cmbHInterval;
    QLabel* Label20;
    QGroupBox* Frame1;
    controls::CheckBoxArray* chMinutes;
    // Daily page
    QLabel* Label17;
    controls::VbComboBox* cmbDInterval;
    QLabel* Label18;
    QGroupBox* Frame2;
    controls::CheckBoxArray* chHours;
    QGroupBox* Frame6;
    QGroupBox* Frame7;
    controls::CheckBoxArray* chHours12;
    QGroupBox* GroupBox10;
    QLabel* Label1;
    controls::VbComboBox* cmbDMinutes;
    QPushButton* bnDMinutesZero;
    // Weekly page
    QLabel* Label25;
    controls::VbComboBox* cmbWInterval;
    QLabel* Label26;
    QGroupBox* Frame5;
    controls::CheckBoxArray* chWeekdays;
    QGroupBox* GroupBox7;
    QLabel* Label9;
    controls::VbComboBox* cmbWHours;
    controls::VbComboBox* cmbWHours12;
    QLabel* Label3;
    controls::VbComboBox* cmbWMinutes;
    controls::VbComboBox* cmbWAMPM;
    QPushButton* bnWMinutesZero;
    // Monthly page
    QLabel* Label23;
    controls::VbComboBox* cmbMInterval;
    QLabel* Label24;
    QGroupBox* Frame4;
    QCheckBox* chTheWeekDay;
    controls::VbComboBox* cmbMWeekDayNumber;
    controls::VbComboBox* cmbMWeekDay;
    controls::CheckBoxArray* chDays;
    QGroupBox* GroupBox5;
    QLabel* Label5;
    controls::VbComboBox* cmbMHours;
    controls::VbComboBox* cmbMHours12;
    QLabel* Label4;
    controls::VbComboBox* cmbMMinutes;
    controls::VbComboBox* cmbMAMPM;
    QPushButton* bnMMinutesZero;
    // Yearly page
    QLabel* Label21;
    controls::VbComboBox* cmbYInterval;
    QLabel* Label22;
    QGroupBox* Frame3;
    controls::CheckBoxArray* chMonths;
    QGroupBox* GroupBox9;
    QLabel* Label8;
    controls::VbComboBox* cmbYDays;
    QGroupBox* GroupBox8;
    QLabel* Label6;
    controls::VbComboBox* cmbYHours;
    controls::VbComboBox* cmbYHours12;
    QLabel* Label7;
    controls::VbComboBox* cmbYMinutes;
    controls::VbComboBox* cmbYAMPM;
    QPushButton* bnYMinutesZero;
    // One-time page
    controls::MonthView* MonthView1;
    QGroupBox* GroupBox4;
    QLabel* Label10;
    controls::VbComboBox* cmbOHours;
    controls::VbComboBox* cmbOHours12;
    QLabel* Label2;
    controls::VbComboBox* cmbOMinutes;
    controls::VbComboBox* cmbOAMPM;
    QPushButton* bnOMinutesZero;
    // Reminder timing
    QGroupBox* Frame11;
    controls::OptionButtonArray* opPlanned;
    controls::VbComboBox* cmbBeforeValue;
    controls::VbComboBox* cmbBeforeType;
    QLabel* Label15;
    controls::DatePicker* DTPicker2;
    QGroupBox* GroupBox6;
    QLabel* Label11;
    controls::VbComboBox* cmbPHours;
    controls::VbComboBox* cmbPHours12;
    QLabel* Label14;
    controls::VbComboBox* cmbPMinutes;
    controls::VbComboBox* cmbPAMPM;
    QPushButton* bnPMinutesZero;
    // Event period
    QGroupBox* frmStartEnd;
    QLabel* Label27;
    controls::DatePicker* DTPicker3;
    controls::VbComboBox* cmbStartMonth;
    controls::VbComboBox* cmbStartYear;
    QGroupBox* GroupBox11;
    controls::VbComboBox* cmbStartHours;
    controls::VbComboBox* cmbStartHours12;
    controls::VbComboBox* cmbStartAMPM;
    QCheckBox* chEnd;
    controls::DatePicker* DTPicker4;
    controls::VbComboBox* cmbEndMonth;
    controls::VbComboBox* cmbEndYear;
    QGroupBox* GroupBox12;
    controls::VbComboBox* cmbEndHours;
    controls::VbComboBox* cmbEndHours12;
    controls::VbComboBox* cmbEndAMPM;
    // Clock, summary, message
    QGroupBox* Frame8;
    QLabel* CurrentDateTime;
    QGroupBox* Frame13;
    QPlainTextEdit* fdSummary;
    QCheckBox* chEnableMessage;
    QLabel* lblNote;
    QPlainTextEdit* fdNote;

    // Advanced page: the object to open or run
    QGroupBox* GroupBox2;
    QCheckBox* chEnableTask;
    QGroupBox* GroupBox14;
    controls::OptionButtonArray* opFileFolder;
    QGroupBox* GroupBox15;
    controls::OptionButtonArray* opRunExplorer;
    QLineEdit* fdObjectPath;
    QPushButton* bnSelectObject;
    QPushButton* bnTaskTest;
    QCheckBox* chAskBeforeActionTask;
    // E-mail
    QGroupBox* GroupBox1;
    QCheckBox* chEnableEmail;
    controls::OptionButtonArray* opEmail;
    QLabel* lblServer;
    QLineEdit* txtServer;
    QLabel* lblPort;
    QLineEdit* txtPort;
    QLabel* lblFrom;
    QLineEdit* txtFrom;
    QLabel* lblTo;
    QLineEdit* txtTo;
    QLabel* lblSubject;
    QLineEdit* txtSubject;
    QLabel* lblEmailMessage;
    QPlainTextEdit* txtMessage;
    QCheckBox* chAskBeforeActionEmail;
    QGroupBox* fraOptions;
    QLabel* lblPriority;
    controls::VbComboBox* cmbPriority;
    QLabel* lblMailFormat;
    controls::VbComboBox* cmbMailFormat;
    QCheckBox* chAuthentication;
    QLabel* lblUsername;
    QLineEdit* txtUserName;
    QLabel* lblPassword;
    QLineEdit* txtPassword;
    QPushButton* cmbTest;
    // Sound
    QGroupBox* GroupBox3;
    controls::OptionButtonArray* opSound;
    QLineEdit* fdDefaultSound;
    QPushButton* bnDefaultSound;
    QPushButton* bnPlay;

    // --- Event handlers and operations ---------------------------------------------------
    void Form_Load();
    void Form_Unload();
    void bnCancel_Click();
    void bnSave_Click();
    void Timer1_Timer();

    // Lists and clock pickers
    void IniMinutes();
    void IniHours();
    void IniWeekdays();
    void IniDays();
    void IniMonths();
    void IniStartEnd();
    void IniMWeekDays();
    void IniOthers();

    // Kind pages
    void cmbType_Click();
    void bnCheckAll_Click();
    void bnUncheckAll_Click();
    void CheckAll(bool mode);
    void chHours_Click(int Index);
    void chHours12_Click(int Index);
    void chTheWeekDay_Click();
    void chEnd_Click();
    void intervalChanged(int kind);

    // Reminder timing
    void opPlanned_Click(int Index);
    void cmbBeforeType_Click();

    // Summary
    void ShowResume();
    QString NextPoint() const;
    void ShowCurrentTime();

    // Loading and saving
    /// Loads the stored row the editor opens on; false when a history entry cannot be
    /// reactivated (a value that is missing or that no task can hold), which the user has been
    /// told: the editor does not open.
    bool LoadNode();
    /// Writes the task: 0 stored, 1 the edited row has gone and the user chose a new task,
    /// 2 it has gone and the user chose to close, 3 nothing written and the user told why (the
    /// database in use is not the editor's, or the secret store refused the password), 4 the
    /// password went to the secret store and the save goes on when the store answers.
    int SaveNote(int mode);
    /// True while a save waits for the secret store's answer (the editor shows it).
    bool isSaving() const { return pendingSave_ != nullptr; }

    // Action page
    void chEnableMessage_Click();
    void chEnableTask_Click();
    void opFileFolder_Click(int index);
    void bnSelectObject_Click();
    void bnTaskTest_Click();
    void opSound_Click(int index);
    void bnDefaultSound_Click();
    void bnPlay_Click();

    // E-mail
    void chEnableEmail_Click();
    void opEmail_Click(int Index);
    void chAuthentication_Click();
    void mailSettingEdited();
    void txtPort_Validate();
    void cmbTest_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// One time of day's pickers: the 24-hour list (the editor's record of the hour), its
    /// 12-hour view and AM/PM list; the suffix of the start and end hours (":00", ":59").
    struct ClockGroup {
        const char* name;  ///< "O", "P", "W", "M", "Y", "Start", "End"
        controls::VbComboBox* hours24;
        controls::VbComboBox* hours12;
        controls::VbComboBox* amPm;
        QString suffix;
    };

    // Building (Form2Build*.cpp)
    void buildWindow();
    void compactLists();
    /// Sizes the window to its design, or larger where its contents need more, within the
    /// work area of its screen.
    void fitToContents();
    /// The clock, summary and message below the schedule rather than beside it.
    void stackGeneralColumns();
    QWidget* buildGeneralPage();
    /// The General page's left column: the kind, its page, reminder timing and event period.
    QWidget* buildScheduleColumn(QWidget* page);
    QWidget* buildAdvancedPage();
    QWidget* buildKindPages();
    QGroupBox* buildHourlyPage();
    QGroupBox* buildDailyPage();
    QGroupBox* buildWeeklyPage();
    QGroupBox* buildMonthlyPage();
    QGroupBox* buildYearlyPage();
    QGroupBox* buildOncePage();
    QGroupBox* buildTimingFrame();
    QGroupBox* buildPeriodFrame();
    QGroupBox* buildTaskGroup();
    QGroupBox* buildEmailGroup();
    QGroupBox* buildSoundGroup();
    void connectHandlers();
    void connectClockGroups();
    /// The labels' fields, for their access keys.
    void nameFields();

    // Load steps
    /// False when the stored row could not be loaded and the user has been told why.
    bool runLoad();
    /// LoadNode's values of the row into the controls; raises on a value they cannot take.
    void loadStoredRow(const editor::ClosingRecordset& row, bool sameRow);
    void SetCaptions();
    void fillKindList(bool withPostponed);
    void fillPriorityAndFormatLists();
    void applyReadOnlyRestriction();
    void setStartValues();
    void setNewTaskDefaults();
    void loadBoxes(controls::CheckBoxArray* boxes, const QString& line, int defaultTick);
    void loadYear(controls::VbComboBox* list, int year);
    void widenYears(int year);
    void fillYearLists();

    // Clock pickers (Form2Clock.cpp)
    /// The 24-to-12 converter (works only while the window loads) and the 12-to-24 converter
    /// (only once it has loaded).
    void convertTo12(const ClockGroup& group);
    void convertTo24(const ClockGroup& group);
    void hours24_Click(const ClockGroup& group);
    /// A change of the 12-hour picker or of the AM/PM list (`amPm`).
    void hours12_Click(const ClockGroup& group, bool amPm);
    void showClockForm();

    // Kind pages
    /// Shows the parts of the page, the reminder timing and the event period that `kind` has,
    /// and hides the others; nothing else changes.
    void showPartsOf(int kind);
    /// Holds the schedule column at the width the widest kind needs, so that a change of kind
    /// neither widens nor narrows the window.
    void reserveWidestKind();
    void fillUnits(int kind);
    void updateIntervalLabel(int kind);
    void setTimingForKind(int kind);

    // Action and e-mail
    void setTextBoxLook(QWidget* box, bool enabled);
    void switchTaskControls(bool on);
    void switchEmailControls(bool on);
    void applyLoginState();
    void fillMailSettings(bool fromPreferences);
    void setMailSettings(const QString& server, const QString& from, const QString& to, qint32 port,
                         qint16 priority, bool authentication, const QString& userName,
                         const QString& password, qint16 format);
    /// The task's stored password as the secret store gave it (`sameRow`: the editor changes
    /// the row it was read from).
    void storedPasswordRead(const storage::StoredPassword& password, bool sameRow);
    /// Shows `password` in the box unless the user has typed there since it was filled.
    void showPasswordRead(const QString& password);
    /// The preferences' password is known now: a box that shows the preferences' settings gets it.
    void preferencesPasswordRead();

    // Saving (Form2Save.cpp)
    /// Tells why a check refused the save (or the test send) and takes the user to the field.
    void showRefusal(const editor::CheckFailure& failure);
    QWidget* fieldToMend(editor::CheckedField field) const;
    /// The first box of the shown kind's list of boxes.
    QWidget* firstScheduleBox() const;
    std::optional<QString> passwordToStore() const;
    editor::StoreRequest storeRequest(int mode) const;
    /// Hands the password to the secret store; the save goes on in secretSaveAnswered.
    void startSecretSave(const editor::StoreRequest& request, int mode);
    void secretSaveAnswered(const editor::StoreResult& result, const editor::StoreRequest& request, int mode);
    /// Gives up the save that waits for the secret store (Cancel): nothing is written.
    void abandonSave();
    /// The outcome of a store for the user and the editor (SaveNote's numbers).
    int takeResult(const editor::StoreResult& result, const editor::StoreRequest& request, int mode);
    /// What follows an outcome of SaveNote: the check and closing after a stored task, say.
    void finishSave(int outcome);
    /// Shows that the editor waits for the secret store: the pages and Save cannot be used.
    void showSaving(bool saving);
    /// When the database in use is not the one the editor was opened on, tells the user so
    /// and returns true: nothing may be saved.
    bool refusedForOtherDatabase();
    /// Closes the window, asking `question` first when it holds unsaved edits. True when it closed.
    bool closeUnlessEditsAreKept(const QString& question);
    /// Brings the task's entry in the main window's lists up to date after its row was stored;
    /// `previousType` is the kind its entry had (when `wasStored`).
    void updateLists(const scheduler::TaskRecord& stored, int previousType, bool wasStored,
                     const editor::ActionSettings& action, const editor::ScheduleSettings& schedule);

    // Window state
    bool FormLoaded = false;
    bool WindowLoaded = false;
    bool is24Hour_ = true;
    qint16 LoadedType = 0;
    QString TaskEmailServer;
    qint32 TaskEmailPort = 0;
    QString TaskEmailSender;
    QString TaskEmailRecipient;
    qint16 TaskEmailPriority = 0;
    qint16 TaskEmailFormat = 0;
    bool TaskEmailAuthentication = false;
    QString TaskEmailUserName;
    QString TaskEmailPassword;
    QString TaskSoundPath;
    vb::VbDate LastSummaryTime;
    bool FillingMailSettings = false;
    bool SelectingOwnSettings = false;
    /// Check All / Uncheck All is setting a whole list: per-box summaries are skipped.
    bool checkAllRunning_ = false;
    /// Holds the tab pages; scrolls them where the screen is too small for the whole window.
    controls::ScrollingPages* pagesArea_ = nullptr;
    /// The General page's schedule column and its column of clock, summary and message.
    QBoxLayout* generalColumns_ = nullptr;
    QWidget* scheduleColumn_ = nullptr;
    /// The schedule column's least width: the design's, or the widest kind's.
    QSpacerItem* scheduleWidth_ = nullptr;
    /// The load is setting values: the summary is built once, at its end.
    bool loading_ = false;
    bool fittedAsShown_ = false;
    /// The lists of interface texts are being refilled: their selections are no user's edit.
    bool relabelling_ = false;
    /// A Save is running: a second press waits for nothing and does nothing.
    bool saving_ = false;
    /// The save that waits for the secret store's answer; dropping it gives the save up.
    std::shared_ptr<editor::PendingSave> pendingSave_;
    /// The answer of a save came and what it tells the user waits for its turn.
    bool answeringSave_ = false;
    bool saveEnabledBeforeSaving_ = true;
    /// "Saving…", shown while the secret store has still to answer.
    QLabel* lblSaving_ = nullptr;
    /// The stored password of the loaded task could not be read from the secret store.
    bool passwordUnreadable_ = false;
    /// The password the task's row holds, as far as the editor knows (nothing for a new task,
    /// a copy, or a secret that could not be read): an unchanged one is not written again.
    std::optional<QString> rowPassword_;
    QString summary_;
    /// The years of the year lists and of the start and end date pickers.
    editor::YearSpan years_;
    /// The password shown when the task was loaded (to tell an unchanged one).
    QString loadedPassword_;
    /// The database the editor's task belongs to (the one in use when it opened).
    storage::DatabaseBinding database_;
    bool keptForReplacedFile_ = false;
    /// The settings as the load left them (to tell unsaved edits).
    editor::ScheduleSettings loadedSchedule_;
    editor::ActionSettings loadedAction_;
    std::vector<ClockGroup> clocks_;
};
