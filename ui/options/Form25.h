#pragma once
// The access-options window: the password of full access, the password of read-only access
// and the start-up access mode of the task database in use, written in one update of its
// AccessMode row. It is offered only with full access to a database that can be written
// (options::OpenAccessOptions); a change takes effect at the next login check.
//
// No stored password is ever shown: a field of a mode with a password holds a fixed mask.
// Left unchanged the mask keeps the password, cleared it removes it, typed over it stores a
// verifier of the new password. When the settings cannot be read, OK stays disabled.

#include "app/AccessMode.h"
#include "ui/options/AccessOptionsEdit.h"

#include <QDialog>
#include <array>
#include <optional>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class Form25 : public QDialog {
    Q_OBJECT
public:
    explicit Form25(QWidget* owner = nullptr);
    ~Form25() override;

    QFrame* Picture1;
    QLabel* Label2;
    QFrame* Line1;
    QGroupBox* Frame1;
    QLabel* Label1;
    std::array<QRadioButton*, 2> Option1;
    QLineEdit* fdFullPW;
    QLineEdit* fdReadOnlyPW;
    /// A new password is typed a second time here.
    QLabel* Label3;
    QLineEdit* fdFullPWRepeat;
    QLineEdit* fdReadOnlyPWRepeat;
    QPushButton* bnOK;
    QPushButton* bnCancel;

    void bnOK_Click();
    void bnCancel_Click();

    /// Esc and the close box: Cancel.
    void reject() override;
    void done(int result) override;

private:
    /// A password field, its repetition and whether it still holds the mask of a stored
    /// password.
    struct PasswordField {
        QLineEdit* field;
        QLineEdit* repetition;
        bool masked = false;
    };

    void Form_Load();
    void Form_Unload();
    void showStored(PasswordField& shown, const dbaccess::StoredPassword& stored);
    void fdPW_Change(PasswordField& edited, const QString& text);
    /// The field's edit, or nothing (the user told, the repetition selected) when a new
    /// password was not typed the same twice.
    std::optional<options::PasswordEdit> confirmedEdit(const PasswordField& shown);

    PasswordField full_;
    PasswordField readOnly_;
    dbaccess::AccessSettings stored_;
    bool loaded_ = false;
    bool unloaded_ = false;
};
