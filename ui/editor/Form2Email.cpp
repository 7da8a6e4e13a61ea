// The e-mail action: its switch, the choice between the preferences' mail settings and the
// task's own, the login boxes, the port box, and the test send handed to the mail service.

#include "ui/editor/Form2.h"

#include "ui/editor/EditorValidation.h"
#include "ui/editor/PortText.h"
#include "ui/editor/ScopedFlag.h"

#include "app/mRegSettings.h"
#include "core/ErrTrap.h"
#include "core/PreferenceState.h"
#include "mail/MailHandOver.h"
#include "runtime/controls/OptionButtonArray.h"
#include "runtime/controls/VbComboBox.h"
#include "runtime/os/MessageBoxes.h"
#include "texts/InterfaceTexts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

// Switching e-mail on makes it the sole action by unticking the message and the task. Switching it
// off only disables the e-mail controls and leaves the other two boxes as they are.
void Form2::chEnableEmail_Click() {
    ErrTrap::topLevel("Form2.chEnableEmail_Click", {}, [&] {
        const bool on = chEnableEmail->isChecked();
        if (on) {
            chEnableMessage->setChecked(false);
            chEnableTask->setChecked(false);
            // Called directly because setChecked emits nothing for a box that was already
            // unticked; this way both handlers run in either case.
            chEnableMessage_Click();
            chEnableTask_Click();
        }
        // This enables the login boxes along with the rest, so applyLoginState has to come after
        // it: with chAuthentication unticked, txtUserName is enabled here and disabled again
        // there. With e-mail off that step is skipped, as a ticked chAuthentication would enable
        // the login boxes again.
        switchEmailControls(on);
        if (on) applyLoginState();
    });
}

void Form2::switchEmailControls(bool on) {
    QWidget* const controls[] = {txtServer, txtPort, txtFrom, txtTo, txtSubject, txtMessage, cmbPriority,
                                 cmbMailFormat, txtUserName, txtPassword, opEmail->button(0), opEmail->button(1),
                                 chAuthentication, chAskBeforeActionEmail};
    for (QWidget* control : controls) control->setEnabled(on);
    // Text boxes also need their look changed. The casts give the braced list one element type,
    // which the loop needs.
    for (QWidget* box : {static_cast<QWidget*>(txtServer), static_cast<QWidget*>(txtPort),
                         static_cast<QWidget*>(txtFrom), static_cast<QWidget*>(txtTo),
                         static_cast<QWidget*>(txtSubject), static_cast<QWidget*>(txtMessage),
                         static_cast<QWidget*>(txtUserName), static_cast<QWidget*>(txtPassword)})
        setTextBoxLook(box, on);
    // Besides the labels this holds the test button, so no test send can be started by a click
    // while e-mail is off.
    QWidget* const labels[] = {cmbTest, fraOptions, lblServer, lblPort, lblFrom, lblTo, lblPriority,
                               lblMailFormat, lblUsername, lblPassword, lblSubject, lblEmailMessage};
    for (QWidget* control : labels) control->setEnabled(on);
}

// Looks at chAuthentication alone, not at whether e-mail is on. The texts stay in the boxes when
// they are disabled.
void Form2::applyLoginState() {
    const bool login = chAuthentication->isChecked();
    for (QLineEdit* box : {txtUserName, txtPassword}) {
        box->setEnabled(login);
        setTextBoxLook(box, login);
    }
}

// Call this through fillMailSettings: these writes raise the same change events as typing, and
// without its flag the first changed box would select the task's own settings.
void Form2::setMailSettings(const QString& server, const QString& from, const QString& to, qint32 port,
                            qint16 priority, bool authentication, const QString& userName,
                            const QString& password, qint16 format) {
    txtServer->setText(server);
    txtFrom->setText(from);
    txtTo->setText(to);
    txtPort->setText(QString::number(port));
    // A stored code that the list does not hold shows its first item.
    cmbPriority->setListIndex(priority >= 0 && priority < cmbPriority->listCount() ? priority : 0);
    // A changed state runs chAuthentication_Click, which enables or disables the login boxes to
    // match even while the boxes are being filled.
    chAuthentication->setChecked(authentication);
    txtUserName->setText(userName);
    txtPassword->setText(password);
    // With a list of two items, format 1 is kept, while 2 and -1 both select item 0.
    cmbMailFormat->setListIndex(format >= 0 && format < cmbMailFormat->listCount() ? format : 0);
}

void Form2::fillMailSettings(bool fromPreferences) {
    const editor::ScopedFlag filling(FillingMailSettings);
    if (fromPreferences)
        setMailSettings(gEmailSMTPServer, gEmailSenderEmail, gEmailRecipientEmail, gEmailPort, gEmailPriority,
                        gEmailSMTPAuthentication, gEmailUsername, mRegSettings::EmailPassword(), gEmailFormat);
    else
        setMailSettings(TaskEmailServer, TaskEmailSender, TaskEmailRecipient, TaskEmailPort, TaskEmailPriority,
                        TaskEmailAuthentication, TaskEmailUserName, TaskEmailPassword, TaskEmailFormat);
}

// Choice 0 loads the preferences and choice 1 the task's values, replacing what the boxes held.
// Nothing is loaded before WindowLoaded is set, or when mailSettingEdited makes the choice.
void Form2::opEmail_Click(int Index) {
    ErrTrap::topLevel("Form2.opEmail_Click(Index)", ErrTrap::args(Index), [&] {
        if (!WindowLoaded || SelectingOwnSettings) return;
        fillMailSettings(Index == 0);
    });
}

void Form2::mailSettingEdited() {
    ErrTrap::topLevel("Form2.MailSetting_Change", {}, [&] {
        // An edit of a mail setting makes the settings the task's own; filling the boxes from a
        // settings choice, or relabelling the lists, is no edit.
        if (FillingMailSettings || relabelling_) return;
        // Without this flag, typing in txtServer under choice 0 would select choice 1, and
        // opEmail_Click would then overwrite the typed text with TaskEmailServer.
        const editor::ScopedFlag selecting(SelectingOwnSettings);
        opEmail->setValue(1);
    });
}

void Form2::chAuthentication_Click() {
    ErrTrap::topLevel("Form2.chAuthentication_Click", {}, [&] {
        // This may return early, during filling for example, but the login boxes must follow the
        // tick in that case too, so applyLoginState is called regardless.
        mailSettingEdited();
        applyLoginState();
    });
}

void Form2::txtPort_Validate() {
    ErrTrap::topLevel("Form2.txtPort_Validate(Cancel)", {}, [&] {
        const QString normalised = editor::NormalisedPortText(txtPort->text());
        // A port altered here counts as an edit through textChanged. Text that is already normal
        // is not set again, which would clear the undo history and move the cursor.
        if (normalised != txtPort->text()) txtPort->setText(normalised);
    });
}

void Form2::cmbTest_Click() {
    ErrTrap::topLevel("Form2.cmbTest_Click", {}, [&] {
        // Taken once, so the check and the request use the same values: those now in the window,
        // whether saved or not.
        const editor::ActionSettings a = actionSettings();
        if (const std::optional<editor::CheckFailure> failure = editor::EmailFailure(a)) {
            showRefusal(*failure);
            return;
        }
        mail::MailRequest request;
        request.server = a.server;
        request.from = a.from;
        request.to = a.to;
        request.port = a.port.toInt();
        request.priority = static_cast<qint16>(a.priority);
        request.authentication = a.authentication;
        request.userName = a.userName;
        request.password = mail::PasswordSource::typed(a.password);
        request.mailFormat = static_cast<qint16>(a.format);
        request.subject = a.subject;
        request.message = a.message;
        // Every value is checked and converted before the hand-over: a refused or failed
        // hand-over leaves the mail service free.
        mail::MailHandOver* service = mail::handOver();
        // The null test must come first, since the second operand calls the service. A missing and
        // a busy service give the same message; another answer shows nothing here.
        if (service == nullptr || service->handOverTest(request) == mail::MailHandOver::Acceptance::Busy)
            os::MsgBox(lggCannotSendMail, os::msgbox::vbExclamation, {}, this);
    });
}
