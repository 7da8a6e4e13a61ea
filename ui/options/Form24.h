#pragma once
// The login window: asks for the access mode and its password when the task database has
// access passwords, at start-up and after a switch to another database. Its whole answer is
// two program-wide flags, gLoginAccepted and, for an accepted password, gAccessReadOnly; it
// never writes the database.
//
// It fails closed: a mode whose stored password is not a verifier, and both modes when the
// settings cannot be read, accept no entry (OK, which Enter presses, is disabled there); the
// close box and Esc mean Cancel; gLoginAccepted is False from the moment the window loads
// until a password is accepted.

#include "app/AccessMode.h"

#include <QDialog>
#include <QPointer>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
namespace controls {
class VbComboBox;
}

class Form24 : public QDialog {
    Q_OBJECT
public:
    /// Builds and loads the window; `owner` is the main window, or none at start-up.
    explicit Form24(QWidget* owner = nullptr);
    ~Form24() override;

    QFrame* Picture1;
    QLabel* Label3;
    QLabel* Image1;
    QFrame* Line1;
    QLabel* Label2;
    controls::VbComboBox* cmbMode;
    QLabel* Label1;
    QLineEdit* fdPW;
    QPushButton* bnOK;
    QPushButton* bnCancel;

    /// Set by askForMode: the login was asked for a mode (by a command), not for the start-up
    /// mode of the database.
    bool pModeFromMenu = false;
    /// With pModeFromMenu: the mode asked for is full access.
    bool pFullMode = false;

    /// The login asked for by a command: `mode` preselected, the band saying why.
    void askForMode(dbaccess::Mode mode);

    void bnOK_Click();
    void bnCancel_Click();

    /// Esc and the close box: Cancel.
    void reject() override;
    void done(int result) override;

private:
    void Form_Load();
    void Form_Unload();
    void cmbMode_Click();
    dbaccess::Mode chosenMode() const;

    /// Locked until the row was read: nothing is accepted on settings that were never read.
    dbaccess::AccessSettings settings_;
    bool settingsRead_ = false;
    bool unloaded_ = false;
};

/// The login window while it is shown (set by its creator, released after the modal showing).
extern QPointer<Form24> gForm24;
