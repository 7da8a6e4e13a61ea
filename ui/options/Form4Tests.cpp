// The tests of the options window's pages: the default sound (chosen and played), test
// popups in the corner and style chosen on the popup page, and a test e-mail with the mail
// settings as the page shows them. None of them stores a preference.

#include "ui/options/Form4.h"

#include "ui/main/Form1.h"
#include "ui/options/NumberFields.h"
#include "ui/options/TestPopups.h"

#include "core/ErrTrap.h"
#include "mail/MailHandOver.h"
#include "platform/mSound.h"
#include "runtime/controls/OptionButtonArray.h"
#include "runtime/controls/VbComboBox.h"
#include "runtime/os/MessageBoxes.h"
#include "texts/InterfaceTexts.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

const QString kSoundAlias = QStringLiteral("tune");
constexpr qint32 kLargestLong = 2147483647;

/// The first empty (blank-only) mail field's message, in the order server, port, sender,
/// recipient.
std::optional<QString> missingMailField(const QString& server, const QString& port, const QString& from,
                                        const QString& to) {
    const std::pair<const QString&, const QString&> fields[] = {
        {server, lggSpecifySMTPServer}, {port, lggSpecifyPort}, {from, lggSpecifySender}, {to, lggSpecifyRecipient}};
    for (const auto& [text, message] : fields)
        if (text.trimmed().isEmpty()) return message;
    return std::nullopt;
}

/// The port as handed over: a number too long for 32 bits becomes 0, which the mail window
/// reports as an invalid port, as it does every port outside 1-65535.
qint32 portOf(const QString& text) {
    const QString digits = options::NormalisedNumberText(text, QStringLiteral("0"));
    return options::NumberInRange(digits, 0, kLargestLong).value_or(0);
}

}  // namespace

void Form4::bnDefaultSound_Click() {
    ErrTrap::topLevel("Form4.bnDefaultSound_Click", {}, [&] {
        if (gForm1 == nullptr) return;
        const QString chosen = gForm1->SelectDefaultSound();
        if (!chosen.isEmpty()) fdDefaultSound->setText(chosen);
    });
}

void Form4::bnPlay_Click() {
    // Played whatever EnableSound says; a file that cannot be played is simply not heard.
    ErrTrap::topLevel("Form4.bnPlay_Click", {}, [&] {
        if (!fdDefaultSound->text().isEmpty()) mSound::PlaySoundFile(fdDefaultSound->text(), kSoundAlias);
    });
}

void Form4::bnPopupTest_Click() {
    ErrTrap::topLevel("Form4.bnPopupTest_Click", {}, [&] {
        const int corner = opPopupPosition->chosen();
        const int animation = opPopupAnimation->chosen();
        options::testPopups().showTestPopups(static_cast<qint16>(corner >= 1 ? corner : 1),
                                             static_cast<qint16>(std::max(animation, 0)));
    });
}

void Form4::bnPopupStopTest_Click() {
    ErrTrap::topLevel("Form4.bnPopupStopTest_Click", {}, [&] { options::testPopups().stopTestPopups(); });
}

void Form4::cmbTest_Click() {
    ErrTrap::topLevel("Form4.cmbTest_Click", {}, [&] {
        if (const std::optional<QString> missing =
                missingMailField(txtServer->text(), txtPort->text(), txtFrom->text(), txtTo->text())) {
            os::MsgBox(*missing, os::msgbox::vbExclamation, {}, this);
            return;
        }
        // Everything is converted before the hand-over, so a refused or failed one leaves the
        // mail service free.
        mail::MailRequest request;
        request.server = txtServer->text();
        request.from = txtFrom->text();
        request.to = txtTo->text();
        request.port = portOf(txtPort->text());
        request.priority = static_cast<qint16>(cmbPriority->listIndex());
        request.authentication = chAuthentication->isChecked();
        request.userName = txtUserName->text();
        request.password = mail::PasswordSource::typed(txtPassword->text());
        request.mailFormat = static_cast<qint16>(cmbMailFormat->listIndex());
        request.subject = lggQuillaby;
        request.message = lggTest;
        mail::MailHandOver* service = mail::handOver();
        if (service == nullptr || service->handOverTest(request) == mail::MailHandOver::Acceptance::Busy)
            os::MsgBox(lggCannotSendMail, os::msgbox::vbExclamation, {}, this);
    });
}
