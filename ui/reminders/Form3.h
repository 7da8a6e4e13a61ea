#pragma once
// The reminder window: one due reminder in a window of its own, opened from a popup's Window
// link (which fills the public fields, closes the popup and shows the window modeless, owned by
// the main window). It shows the title, an icon for the kind of reminder and the message, or
// for an e-mail reminder the e-mail's fields; its buttons carry out, acknowledge or postpone
// the reminder and find, edit or delete its task; the lock button masks and reveals the texts.
//
// It writes nothing to the database itself. The e-mail's fields come from the due reminder
// (by pTag); the password is never shown: its box holds a fixed mask when the reminder has
// one. Texts are plain text; the e-mail boxes are read-only (nothing reads them back).
//
// Windows open in a cascade (mRegSettings::GetWindowConfig): the first centred, each next one
// 200 twips right of and below the last, starting again inside the work area when it would
// leave it. Several may be open; other parts find them by the name "Form3" and pTag.

#include "ui/reminders/WindowAnchors.h"

#include "scheduler/TaskLists.h"
#include "storage/DatabaseBinding.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class Form3 : public QWidget {
    Q_OBJECT

public:
    /// A new reminder window owned by `owner` (the main window); it loads when first shown and
    /// deletes itself when it closes.
    explicit Form3(QWidget* owner = nullptr);
    ~Form3() override;

    // --- Public fields, set by the opener before the window is shown ---------------------------
    QString pTitle;
    /// The message as the popup showed it: the text, or "***" when it was masked.
    QString pMessage;
    /// The message unmasked.
    QString pLockedMessage;
    scheduler::OccurrenceKey pTag;  ///< the reminder: its TasksShow row, or the owed one
    qint32 pBasedID = 0;   ///< the task the reminder comes from
    qint16 pMode = 0;      ///< the reminder's Type
    bool pIsTask = false;  ///< the reminder carries an action (pIcon 2, 3 or 4)
    bool pLocked = false;  ///< the texts are masked now
    bool pError = false;   ///< the reminder's last action failed
    qint16 pIcon = 0;      ///< 1 message, 2 open or run, 3 show in the file manager, 4 e-mail

    // --- Controls ----------------------------------------------------------------------------
    QWidget* TabControlPage1;
    QLabel* Image1;
    QLabel* lblTitle;
    QGroupBox* framMessage;
    QPlainTextEdit* fdMessage;
    QGroupBox* framMail;
    QLabel* Label11;
    QPlainTextEdit* fdStatus;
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
    QGroupBox* fraOptions;
    QLabel* lblPriority;
    QComboBox* cmbPriority;
    QLabel* lblMailFormat;
    QComboBox* cmbMailFormat;
    QCheckBox* chAuthentication;
    QLabel* lblUsername;
    QLineEdit* txtUserName;
    QLabel* lblPassword;
    QLineEdit* txtPassword;
    QPushButton* bnSearch;
    QPushButton* bnEdit;
    QPushButton* bnDelete;
    QPushButton* bnPrivateProtection;
    QPushButton* bnRemindLater;
    QPushButton* bnOK;
    QPushButton* bnCancel;

    // --- Handlers ----------------------------------------------------------------------------
    void bnOK_Click();
    void bnCancel_Click();
    void bnRemindLater_Click();
    void bnSearch_Click();
    void bnEdit_Click();
    void bnDelete_Click();
    void bnPrivateProtection_Click();
    /// Closes the window (with its fade) and releases it.
    void Unload();
    /// Enter: the focused button, else OK.
    void enter_Press();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    /// Takes the places of the view as laid out now as its design, the window's size as its
    /// smallest, and from then on moves the controls with the window's size.
    void keepDesignPlaces();
    void followSize();
    void buildMailView();
    void installKeys();
    void Form_Load();
    void Form_Unload();
    void loadMailView();
    void showMailTexts(bool masked);
    /// Finds the task in its list and shows the main window; false when it is gone.
    bool findTask();
    /// Places a control in twips, as the window's design gives them.
    void placeTwips(QWidget* control, int left, int top, int width, int height) const;

    /// The e-mail's status, server, sender, recipient, user name, subject and message.
    std::array<QString, 7> mailTexts_;
    bool loaded_ = false;
    bool unloaded_ = false;
    /// A control, its place at the design size and how it follows the window's size.
    struct AnchoredControl {
        QWidget* control;
        QRect designRect;
        reminders::Anchor anchor;
    };
    std::vector<AnchoredControl> anchored_;
    QSize designSize_;
    /// The database whose reminder the window shows: its buttons act only while it is in use.
    storage::DatabaseBinding database_;
    /// Closes the window and returns true when the database in use is no longer its own (the
    /// reminder's ID would name another database's row).
    bool closedForOtherDatabase();
};

/// The reminder window opened last; nothing once it (or any reminder window) has closed.
extern QPointer<Form3> gForm3;

namespace reminders {

/// Unloads (closes, through each window's own unload) the open reminder windows of the
/// reminder, or every open reminder window without one (a refill of the lists, a language
/// change). Their reminders stay due.
void UnloadReminderWindows(const std::optional<scheduler::OccurrenceKey>& reminder = std::nullopt);

}  // namespace reminders
