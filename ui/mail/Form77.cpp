/*
 * Shows the log and the result of the mail service's sends, driven by that service's signals. A
 * state change enables or disables bnOK and clears the last result, the log signals replace or
 * extend the text, and the end of a send stores its result in sent_, from which the title is made.
 * Closing by the user goes through bnOK_Click, which hides the window and calls closeTest. Only
 * Unload sets unloading_ and so lets a close event through.
 */
#include "ui/mail/Form77.h"

#include "core/ErrTrap.h"
#include "app/mRegSettings.h"
#include "platform/mAnimateWindow.h"
#include "runtime/controls/DialogKeys.h"
#include "runtime/controls/Mnemonics.h"
#include "texts/InterfaceTexts.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
/// The log keeps CR LF line ends; the text box shows plain line breaks.
QString shownText(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }
}  // namespace

Form77::Form77(mail::MailHandOver& service, QWidget* owner)
    : QWidget(owner, Qt::Window),
      Label11(new QLabel(this)),
      fdStatus(new QPlainTextEdit(this)),
      bnOK(new QPushButton(this)),
      service_(service) {
    setObjectName(QStringLiteral("Form77"));
    Label11->setObjectName(QStringLiteral("Label11"));
    fdStatus->setObjectName(QStringLiteral("fdStatus"));
    bnOK->setObjectName(QStringLiteral("bnOK"));
    fdStatus->setReadOnly(true);
    fdStatus->setMinimumSize(360, 160);
    controls::nameField(*Label11, *fdStatus);  // the log can be read and copied from the keyboard
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bnOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label11);
    layout->addWidget(fdStatus);
    layout->addLayout(buttons);
    connect(bnOK, &QPushButton::clicked, this, &Form77::bnOK_Click);
    // Close, by Enter or Esc too, once the send has ended (the button is disabled until then).
    controls::addDialogKeys(*this, *bnOK, *bnOK);
    connect(&service_, &mail::MailHandOver::testSendStarting, this, [this] { show(); });
    connect(&service_, &mail::MailHandOver::stateChanged, this, &Form77::onStateChanged);
    connect(&service_, &mail::MailHandOver::logStarted, this, &Form77::showLog);
    connect(&service_, &mail::MailHandOver::logLine, this, &Form77::appendLog);
    connect(&service_, &mail::MailHandOver::testSendEnded, this, &Form77::onSendEnded);
    // This signal also carries the reminder's key, which the title has no use for; the lambda
    // drops it so that both kinds of send end in onSendEnded.
    connect(&service_, &mail::MailHandOver::reminderSendEnded, this,
            [this](const mail::ReminderKey&, const mail::SendOutcome& outcome) { onSendEnded(outcome); });
    Form_Load();
}

Form77::~Form77() = default;

void Form77::Form_Load() {
    ErrTrap::topLevel("Form77.Form_Load", {}, [&] {
        SetCaptions();
        // Stays disabled until stateChanged reports a state other than Sending. Until then the
        // close box does nothing either, since closeEvent tests this button.
        bnOK->setEnabled(false);
        mRegSettings::GetWindowConfig(this);
    });
}

void Form77::SetCaptions() {
    // The title is made again from sent_, so a change of language keeps the result shown.
    showTitle();
    Label11->setText(lggState);
    bnOK->setText(lggClose);
    // Runs after the texts are set, as a later setText would replace the caption it worked on.
    controls::assignMnemonics(*this);
}

void Form77::bnOK_Click() {
    ErrTrap::topLevel("Form77.bnOK_Click", {}, [&] {
        // Hidden, not closed: the widget and its connections live on for the next send.
        hide();
        service_.closeTest();
    });
}

void Form77::onStateChanged(mail::MailHandOver::State state) {
    const bool sending = state == mail::MailHandOver::State::Sending;
    bnOK->setEnabled(!sending);
    // The send does not hold the program: only this window shows that it is busy.
    if (sending) setCursor(Qt::WaitCursor);
    else unsetCursor();
    // Requested already clears the old result, before Sending does so again. Any other state
    // leaves sent_ alone, so the title can still tell how the send ended after the button is
    // enabled.
    if (state == mail::MailHandOver::State::Requested || sending) {
        sent_.reset();
        showTitle();
    }
}

void Form77::onSendEnded(const mail::SendOutcome& outcome) {
    sent_ = outcome.sent;
    showTitle();
}

void Form77::showTitle() {
    // An empty sent_ gives the sending title, true the sent one and false the not-sent one. The
    // test for empty must come first, because *sent_ needs a value.
    if (!sent_) setWindowTitle(lggSendingEmailNotification);
    else setWindowTitle(*sent_ ? lggEmailNotificationSent : lggEmailNotificationNotSent);
}

void Form77::showLog(const QString& text) { fdStatus->setPlainText(shownText(text)); }

void Form77::appendLog(const QString& text) {
    // insertPlainText writes at the text cursor and replaces a selection, and the user may have
    // clicked or selected in the log. Moving to the end first keeps the lines in order and the old
    // text whole; the second move scrolls to the new text.
    fdStatus->moveCursor(QTextCursor::End);
    fdStatus->insertPlainText(shownText(text));
    fdStatus->moveCursor(QTextCursor::End);
}

void Form77::closeEvent(QCloseEvent* event) {
    if (unloading_) return event->accept();
    // The window stays loaded: its close box does what Close does, once the send has ended.
    event->ignore();
    if (bnOK->isEnabled()) bnOK_Click();
}

void Form77::Unload() {
    Form_Unload();
    // Must be set before close(), or closeEvent would ignore the event and the window would stay.
    unloading_ = true;
    close();
}

void Form77::Form_Unload() {
    ErrTrap::topLevel("Form77.Form_Unload(Cancel)", {}, [&] {
        // A hidden window has nothing to animate, but its placement is saved all the same.
        if (isVisible()) mAnimateWindow::AnimClose(this);
        mRegSettings::SaveWindowConfig(this);
    });
}
