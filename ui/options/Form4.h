#pragma once
// The options window: every preference on ten pages, with OK, Cancel and Apply below them.
// One at a time (gForm4), modeless, owned by the main window; it deletes itself when it
// closes. Opened from the main window's commands (mRegSettings::Preferences, through the
// options hosts) and by the start procedure on its database page when no usable database
// was found:
//
//   auto* window = new Form4(gForm1);
//   window->pDatabaseNotFound = true;   // the public variables before the load
//   window->Show();                      // loads (messages included), then shows
//
// The class is split over files by responsibility:
//   Form4.cpp          opening, the keyboard, closing and unloading
//   Form4Build.cpp     the pages and their controls
//   Form4Captions.cpp  SetCaptions: every caption and list entry from the interface texts
//   Form4Load.cpp      the load, the preferences in and out of the controls, OK, Apply, Cancel,
//                      the language list
//   Form4Fields.cpp    the number fields' rules, the SMTP login fields, the tray's switches
//   Form4LaterMenu.cpp the remind-later menu editor
//   Form4Database.cpp  the database page's commands and the backup folder
//   Form4Tests.cpp     the sound, popup and e-mail tests
// What needs no widget lives beside it: PreferenceEntries, NumberFields, LaterMenuEditor,
// LanguageList, TestPopups.

#include "ui/options/LaterMenuEditor.h"
#include "ui/options/PreferenceEntries.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QTabWidget;

namespace controls {
class OptionButtonArray;
class PageList;
class ScrollingPages;
class VbComboBox;
}  // namespace controls

class Form4 : public QDialog {
    Q_OBJECT

public:
    /// The page indexes of TabControl1.
    enum Page {
        kGeneralPage = 0, kWindowPage, kDatabasePage, kBackupPage, kSoundPage, kEmailPage, kTrayPage,
        kLaterMenuPage, kPopupPage, kLanguagePage
    };

    explicit Form4(QWidget* owner = nullptr);
    ~Form4() override;

    // --- Public variables ------------------------------------------------------------------
    /// ToolbarTheme and AppTheme as the window read them (renewed by Apply).
    qint16 oldToolbarTheme = 0;
    qint16 oldAppTheme = 0;
    /// Set by the start procedure before Show(): the database file is missing / unusable.
    bool pDatabaseNotFound = false;
    bool pDatabaseCorrupted = false;
    /// Open on the remind-later page.
    bool pLaterMenuCall = false;

    /// Loads the window (its messages included) and shows it modeless.
    void Show();
    /// Gives every caption, list entry and remind-later row the text of the interface language
    /// in force, keeping every value, the chosen entries and the current rows (the load and
    /// the relabelling after a change of language both use it).
    void SetCaptions();
    /// After a change of language: the captions anew, and the window fitted to their size.
    void Relabel();
    /// A remind-later list's rows (the ID in each row's data) and their selection.
    static void showLaterMenuRows(QListWidget* list, const options::LaterMenuRows& rows);
    static options::LaterMenuRows laterMenuRowsOf(const QListWidget* list);

    // --- Controls --------------------------------------------------------------------------
    QTabWidget* TabControl1 = nullptr;
    /// The pages of TabControl1 by name (its row of tabs is hidden).
    controls::PageList* lstPages = nullptr;
    // Page 0, general
    QWidget* TabGeneral = nullptr;
    QCheckBox* chDeleteReminderWarning = nullptr;
    QCheckBox* chStartUp = nullptr;
    QCheckBox* chStatusbar = nullptr;
    QCheckBox* chShowToolTip = nullptr;
    QCheckBox* chShowToolText = nullptr;
    QCheckBox* chEnablePrivateProtection = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QCheckBox* chSingleReminders = nullptr;
    QCheckBox* chPeriodicReminders = nullptr;
    // Page 1, window
    QWidget* tabWindow = nullptr;
    QCheckBox* chSaveWindowLocation = nullptr;
    QCheckBox* chSaveWindowSize = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QCheckBox* chWindowAnimation1 = nullptr;
    QLabel* Label5 = nullptr;
    QSlider* hscrAnimationSpeed = nullptr;
    QLabel* Label4 = nullptr;
    // Page 2, database
    QWidget* tabDatabase = nullptr;
    QLabel* lbLocation = nullptr;
    QPlainTextEdit* fdDatabasePath = nullptr;
    QLabel* lbSize = nullptr;
    QLineEdit* fdSize = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* bnDatabasePath = nullptr;
    QPushButton* bnMoveDatabase = nullptr;
    QPushButton* bnClearDatabase = nullptr;
    /// Opens the access-options window (offered with full access to a writable database).
    QPushButton* bnAccessOptions = nullptr;
    // Page 3, backup
    QWidget* tabBackup = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* fdBackupFolder = nullptr;
    QPushButton* bnBackupFolder = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* fdBackupPeriod = nullptr;
    controls::VbComboBox* cmbBackupPeriod = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* fdCopyNumber = nullptr;
    // Page 4, sound
    QWidget* tabSound = nullptr;
    QCheckBox* chEnableSound = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* fdDefaultSound = nullptr;
    QPushButton* bnDefaultSound = nullptr;
    QPushButton* bnPlay = nullptr;
    // Page 5, e-mail
    QWidget* TabControlPage1 = nullptr;
    QLabel* lblServer = nullptr;
    QLineEdit* txtServer = nullptr;
    QLabel* lblPort = nullptr;
    QLineEdit* txtPort = nullptr;
    QLabel* lblFrom = nullptr;
    QLineEdit* txtFrom = nullptr;
    QLabel* lblTo = nullptr;
    QLineEdit* txtTo = nullptr;
    QPushButton* cmbTest = nullptr;
    QGroupBox* fraOptions = nullptr;
    QLabel* lblPriority = nullptr;
    controls::VbComboBox* cmbPriority = nullptr;
    QLabel* lblMailFormat = nullptr;
    controls::VbComboBox* cmbMailFormat = nullptr;
    QCheckBox* chAuthentication = nullptr;
    QLabel* lblUsername = nullptr;
    QLineEdit* txtUserName = nullptr;
    QLabel* lblPassword = nullptr;
    QLineEdit* txtPassword = nullptr;
    /// Where the password is kept, when no keyring answers (empty otherwise).
    QLabel* lblPasswordStore = nullptr;
    // Page 6, tray icon
    QWidget* TabControlPage2 = nullptr;
    QGroupBox* Frame8 = nullptr;
    controls::OptionButtonArray* opActionType = nullptr;
    QLabel* Label7 = nullptr;
    controls::VbComboBox* cmbIconClickAction = nullptr;
    // Page 7, remind-later menu
    QWidget* LaterMenu = nullptr;
    QLabel* Label8 = nullptr;
    QListWidget* lstMenuSet = nullptr;
    QLabel* Label9 = nullptr;
    QListWidget* lstMenuWork = nullptr;
    QPushButton* bnToLeft = nullptr;
    QPushButton* bnMultiUp = nullptr;
    QPushButton* bnMultiDown = nullptr;
    QPushButton* bnRemove = nullptr;
    QPushButton* bnRestoreDefaults = nullptr;
    // Page 8, popups
    QWidget* TabControlPage3 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    /// Options 1 to 4 (option 0 does not exist on the page and is never chosen).
    controls::OptionButtonArray* opPopupPosition = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    controls::OptionButtonArray* opPopupAnimation = nullptr;
    QPushButton* bnPopupTest = nullptr;
    QPushButton* bnPopupStopTest = nullptr;
    // Page 9, language
    QWidget* TabControlPage4 = nullptr;
    QLabel* Label10 = nullptr;
    QListWidget* lstLanguage = nullptr;
    QPushButton* bnNewLanguage = nullptr;
    // Below the pages
    QPushButton* bnOK = nullptr;
    QPushButton* bnCancel = nullptr;
    QPushButton* bnApply = nullptr;

    // --- Handlers --------------------------------------------------------------------------
    void bnOK_Click();
    void bnApply_Click();
    void bnCancel_Click();
    void chAuthentication_Click();
    /// The digit filter of the three number fields: False drops the typed character.
    bool NumberField_KeyPress(QChar typed);
    void fdBackupPeriod_Validate();
    void fdCopyNumber_Validate();
    void txtPort_Validate();
    // Remind-later menu editor
    void bnToLeft_Click();
    void bnRemove_Click();
    void bnMultiUp_Click();
    void bnMultiDown_Click();
    void bnRestoreDefaults_Click();
    // Database and backup
    void Command1_Click();
    void bnDatabasePath_Click();
    void bnMoveDatabase_Click();
    void bnClearDatabase_Click();
    void bnAccessOptions_Click();
    void bnBackupFolder_Click();
    // Tests
    void bnDefaultSound_Click();
    void bnPlay_Click();
    void bnPopupTest_Click();
    void bnPopupStopTest_Click();
    void cmbTest_Click();
    // Language
    void bnNewLanguage_Click();
    /// The tray switched sound or private protection: the page shows it.
    void traySwitchesChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    /// The close box: closes without saving and leaves the test popups open.
    void reject() override;

private:
    void buildPages();
    /// Gives the pages all the room they need, less what the window would overflow the work
    /// area of its screen by (they scroll there).
    void fitToWorkArea();
    QWidget* buildGeneralPage();
    QWidget* buildWindowPage();
    QWidget* buildDatabasePage();
    QWidget* buildBackupPage();
    QWidget* buildSoundPage();
    QWidget* buildEmailPage();
    QWidget* buildTrayPage();
    QWidget* buildLaterMenuPage();
    QWidget* buildPopupPage();
    QWidget* buildLanguagePage();
    /// Makes each label the buddy of the field it names, so that its access key reaches it.
    void nameFields();
    void connectHandlers();

    void Form_Load();
    void Form_Unload();
    void Unload();
    void Ini();
    void showEntries(const options::PreferenceEntries& entries);
    options::PreferenceEntries entriesShown() const;
    /// Saves every preference; False (nothing changed) when a number field cannot be stored.
    bool SavePreferences();
    void SaveLaterMenu();
    void LoadLaterMenu();
    void LoadLanguageList();
    void SaveLanguage();
    /// Shows which database is in use and whether its file exists.
    void ShowDatabase();
    void showPasswordStore(bool passwordKept);
    /// Shows which number field cannot be stored, on its page, with the focus in it.
    void showNumberProblem(const options::NumberProblem& problem);
    void refillCombo(controls::VbComboBox* combo, std::initializer_list<const QString*> entries);
    void refillLaterMenuLists();
    /// The captions of the popup and language pages.
    void setPopupAndLanguageCaptions();
    /// The move's steps after the connection was closed; the status of the failure classes.
    int moveClosedDatabase(const QString& target);
    void finishMove(int status, const QString& target);

    /// Holds the pages; scrolls them where the screen is too small for the whole window.
    controls::ScrollingPages* pagesArea_ = nullptr;
    bool loaded_ = false;
    bool unloaded_ = false;
};

/// The options window while it is open.
extern QPointer<Form4> gForm4;
