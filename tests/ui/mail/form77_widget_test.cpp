// The mail-sending window on the recording fake of the mail hand-over.

#include "runtime/controls/Mnemonics.h"
#include "tests/support/mail/FakeMailHandOver.h"
#include "texts/mLanguageEng.h"
#include "texts/InterfaceTexts.h"
#include "ui/mail/Form77.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
// Drives the mail window against a fake service that the tests move by hand: hand over a request,
// start it, perhaps add log lines, finish it. Each window is built on the service before the
// hand-over, and the tests then read its visibility, title, log and Close button. A test send
// shows the window and keeps the service busy until Close; a reminder send leaves it hidden and is
// released by collecting the reminder.
mail::MailRequest aRequest() {
    mail::MailRequest r;
    r.to = QStringLiteral("you@example.com");
    return r;
}
}  // namespace

class Form77Test : public ::testing::Test {
protected:
    // The language is set before a test body builds its window, because captions are compared with
    // the lgg texts. The service is a member and each window a local, so the window is destroyed
    // first.
    Form77Test() { mLanguageEng::lngEng(); }
    testsupport::FakeMailHandOver service;
};

TEST_F(Form77Test, LoadsHiddenWithItsCaptionsAndCloseDisabled) {
    Form77 window(service);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.objectName(), QStringLiteral("Form77"));
    EXPECT_EQ(window.windowTitle(), lggSendingEmailNotification);
    EXPECT_EQ(controls::withoutMnemonic(window.Label11->text()), lggState);
    EXPECT_EQ(window.bnOK->text(), lggClose);
    EXPECT_FALSE(window.bnOK->isEnabled());
}

TEST_F(Form77Test, ATestSendShowsTheLogAndCloseReleasesTheService) {
    Form77 window(service);
    ASSERT_EQ(service.handOverTest(aRequest()), mail::MailHandOver::Acceptance::Accepted);
    service.start();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.bnOK->isEnabled());
    service.addLogLine(lggMConnectingToSMTPServer);
    service.finish(true);
    EXPECT_TRUE(window.bnOK->isEnabled());
    // Compares the whole log, so an extra, missing or reordered line fails.
    EXPECT_EQ(window.fdStatus->toPlainText(),
              QStringLiteral("start\n") + lggMConnectingToSMTPServer + QStringLiteral("\n") + lggMSendSuccessful + QStringLiteral("\n"));
    // Until Close, no other send is handed over.
    EXPECT_EQ(service.handOverReminder({QStringLiteral("/db"), 1}, aRequest()), mail::MailHandOver::Acceptance::Busy);
    window.bnOK->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(service.testsClosed, 1);
    EXPECT_EQ(service.state(), mail::MailHandOver::State::Idle);
}

TEST_F(Form77Test, AReminderSendRewritesTheLogWithoutShowingTheWindow) {
    Form77 window(service);
    // Gives the log something to lose; on an empty log the check that the old text is gone would
    // prove nothing.
    window.fdStatus->setPlainText(QStringLiteral("old log"));
    ASSERT_EQ(service.handOverReminder({QStringLiteral("/db"), 1}, aRequest()), mail::MailHandOver::Acceptance::Accepted);
    service.start();
    service.finish(false, QStringLiteral("554 refused"));
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.fdStatus->toPlainText().contains(QStringLiteral("old log")));
    EXPECT_TRUE(window.fdStatus->toPlainText().contains(QStringLiteral("554 refused")));
}

TEST_F(Form77Test, TheCloseBoxWaitsForTheEndOfTheSend) {
    Form77 window(service);
    service.handOverTest(aRequest());
    service.start();
    window.close();  // while sending: the window stays
    EXPECT_TRUE(window.isVisible());
    // The refused close must not release the service either, or another send could begin during
    // this one.
    EXPECT_EQ(service.testsClosed, 0);
    service.finish(false, QStringLiteral("timeout"));
    window.close();  // ended: the close box does what Close does
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(service.state(), mail::MailHandOver::State::Idle);
}

TEST_F(Form77Test, TheTitleSaysWhetherASendRunsOrHowTheLastOneEnded) {
    Form77 window(service);
    const struct {
        bool test;
        bool sent;
        const QString& ended;
    } sends[] = {{true, true, lggEmailNotificationSent},
                 {true, false, lggEmailNotificationNotSent},
                 {false, true, lggEmailNotificationSent}};
    for (const auto& send : sends) {
        SCOPED_TRACE(testing::Message() << (send.test ? "test send, " : "reminder send, ") << (send.sent ? "sent" : "failed"));
        const auto accepted = send.test ? service.handOverTest(aRequest())
                                        : service.handOverReminder({QStringLiteral("/db"), 1}, aRequest());
        ASSERT_EQ(accepted, mail::MailHandOver::Acceptance::Accepted);
        // From the second pass on, the title still tells the previous ending, so the hand-over
        // itself has to reset it, before the start.
        EXPECT_EQ(window.windowTitle(), lggSendingEmailNotification);
        service.start();
        EXPECT_EQ(window.windowTitle(), lggSendingEmailNotification);
        service.finish(send.sent, QStringLiteral("timeout"));
        EXPECT_EQ(window.windowTitle(), send.ended);
        window.SetCaptions();  // a change of language keeps what it says
        EXPECT_EQ(window.windowTitle(), send.ended);
        // Each pass must release its send, or the next hand-over is answered Busy and the
        // assertion above ends the test. A reminder is collected under the key it was handed over
        // with.
        if (send.test) window.bnOK->click();
        else service.collectReminder({QStringLiteral("/db"), 1});
    }
}
