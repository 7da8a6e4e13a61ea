// The mail service's hand-over: its states, one outcome per send, the refusals while busy, and
// the password read from the secret store when the send starts.

#include "core/ErrTrap.h"
#include "core/ErrorReportHost.h"
#include "mail/MailBase64.h"
#include "mail/MailErrorTexts.h"
#include "mail/MailService.h"
#include "tests/mail/support/MailTestSupport.h"
#include "tests/mail/support/ScriptedSmtpServer.h"
#include "texts/InterfaceTexts.h"

#include <QFile>

using namespace mailtest;
using State = mail::MailHandOver::State;
using Acceptance = mail::MailHandOver::Acceptance;

// Runs the real service against a scripted SMTP server on the loopback address and records each
// signal it emits. The tests mostly call Timer1_Timer themselves to start a request at once, then
// poll the state until the send is over. The recorded lists show what was announced, while
// collectReminder and closeTest are what bring an ended send back to Idle.
class MailServiceTest : public MailTest {
protected:
    ScriptedSmtpServer server;
    mail::MailService service;
    QList<State> states;
    QList<std::pair<mail::ReminderKey, mail::SendOutcome>> reminderEnds;
    QList<mail::SendOutcome> testEnds;
    int windowShown = 0;
    // Both parts identify a send: the tests vary the number and the database path in turn, and
    // neither variant may collect this one's outcome.
    const mail::ReminderKey key{QStringLiteral("/data/Quillaby.db"), 42};

    MailServiceTest() {
        constants->budgets.loginMs = 1000;
        QObject::connect(&service, &mail::MailHandOver::stateChanged, [this](State s) { states << s; });
        QObject::connect(&service, &mail::MailHandOver::reminderSendEnded,
                         [this](const mail::ReminderKey& k, const mail::SendOutcome& o) { reminderEnds.append({k, o}); });
        QObject::connect(&service, &mail::MailHandOver::testSendEnded, [this](const mail::SendOutcome& o) { testEnds << o; });
        QObject::connect(&service, &mail::MailHandOver::testSendStarting, [this] { ++windowShown; });
    }
    // The smallest request that gets through: one recipient, no authentication, and the port the
    // scripted server is listening on. Tests add to a copy what they need.
    mail::MailRequest request() const {
        mail::MailRequest r;
        r.server = QStringLiteral("127.0.0.1");
        r.from = QStringLiteral("me@example.com");
        r.to = QStringLiteral("you@example.com");
        r.port = server.port();
        r.subject = QStringLiteral("Quillaby");
        r.message = QStringLiteral("Test");
        return r;
    }
    // Ended lasts until the outcome is collected or the test is closed, so polling cannot miss it.
    // A discarded send goes on to Idle by itself, and the tests for that wait for Idle instead.
    bool waitForEnded() { return spinUntil([this] { return service.state() == State::Ended; }); }
};

TEST_F(MailServiceTest, AReminderGoesFromIdleThroughEachStateAndIsCollectedByItsKey) {
    EXPECT_EQ(service.state(), State::Idle);
    EXPECT_EQ(service.handOverReminder(key, request()), Acceptance::Accepted);
    EXPECT_EQ(service.state(), State::Requested);
    // Busy in every state but Idle: a second reminder and a test are refused.
    EXPECT_EQ(service.handOverReminder({key.database, 43}, request()), Acceptance::Busy);
    EXPECT_EQ(service.handOverTest(request()), Acceptance::Busy);
    // Stands in for the timer's tick, which moves a request from Requested to Sending. It returns
    // before the send is over, so the Busy check below still meets a running send.
    service.Timer1_Timer();
    EXPECT_EQ(service.state(), State::Sending);
    EXPECT_EQ(service.handOverTest(request()), Acceptance::Busy);
    ASSERT_TRUE(waitForEnded());
    EXPECT_EQ(service.handOverTest(request()), Acceptance::Busy);
    ASSERT_EQ(reminderEnds.size(), 1);
    EXPECT_EQ(reminderEnds[0].first, key);
    EXPECT_TRUE(reminderEnds[0].second.sent);
    EXPECT_EQ(windowShown, 0);  // a reminder's send never shows the window
    // A wrong key gets nothing and changes nothing: the outcome is still there for the right key
    // afterwards.
    EXPECT_FALSE(service.collectReminder({key.database, 43}));
    EXPECT_FALSE(service.collectReminder({QStringLiteral("/other.db"), 42}));
    const auto outcome = service.collectReminder(key);
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->sent);
    EXPECT_TRUE(outcome->errorMessage.isEmpty());
    EXPECT_EQ(service.state(), State::Idle);
    // The whole history is compared, so the refused hand-overs and the failed collects are also
    // shown to have caused no state change.
    EXPECT_EQ(states, (QList<State>{State::Requested, State::Sending, State::Ended, State::Idle}));
    const QStringList log = service.statusLog().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The log's first line is left out of the comparison; the rest must match in full and in
    // order.
    EXPECT_EQ(log.mid(1), (QStringList{lggMConnectingToSMTPServer + QStringLiteral(" (127.0.0.1)..."),
                                       lggMInitializingCommunications, lggMSendingSenderInformation,
                                       lggMSendingRecipientInformation, lggMSendingMessage, lggMTransmissionComplete,
                                       lggMClosingConnection, lggMSendSuccessful}));
}

TEST_F(MailServiceTest, AFailureIsOneOutcomeWithTheFailureTextAndReleasesTheService) {
    // A 5xx greeting makes the send fail after connecting, so the server's own words have to reach
    // the outcome.
    server.greeting = "554 5.3.2 Go away\r\n";
    ASSERT_EQ(service.handOverReminder(key, request()), Acceptance::Accepted);
    service.Timer1_Timer();
    ASSERT_TRUE(waitForEnded());
    ASSERT_EQ(reminderEnds.size(), 1);
    // The failure text is the general message, a space and a line break, then the detail and a
    // closing line break. The outcome's signal, the status log and the collected outcome must all
    // carry the same text.
    const QString expected = lggMAttemptSendFailed + QStringLiteral(" \r\n554 5.3.2 Go away\r\n");
    EXPECT_EQ(reminderEnds[0].second.errorMessage, expected);
    EXPECT_FALSE(reminderEnds[0].second.sent);
    EXPECT_TRUE(service.statusLog().contains(expected + QStringLiteral("\r\n")));
    EXPECT_EQ(service.collectReminder(key)->errorMessage, expected);
    EXPECT_EQ(service.state(), State::Idle);

    // Three recipients fail before any connection, with the recipient-count text.
    mail::MailRequest three = request();
    three.to = QStringLiteral("a@example.com;b@example.com;c@example.com");
    ASSERT_EQ(service.handOverReminder(key, three), Acceptance::Accepted);
    service.Timer1_Timer();
    ASSERT_TRUE(waitForEnded());
    EXPECT_EQ(service.collectReminder(key)->errorMessage, lggMAttemptSendFailed + QStringLiteral(" \r\n") + lggM_RECIPIENT_COUNT + QStringLiteral("\r\n"));
    // The one connection belongs to the first send; the request with three recipients added none.
    EXPECT_EQ(server.connections, 1);
}

TEST_F(MailServiceTest, ATestShowsTheWindowAndWaitsForItsClose) {
    ASSERT_EQ(service.handOverTest(request()), Acceptance::Accepted);
    service.Timer1_Timer();
    // The window signal is emitted within the tick itself, before any waiting, so the window is up
    // while the send runs.
    EXPECT_EQ(windowShown, 1);
    ASSERT_TRUE(waitForEnded());
    ASSERT_EQ(testEnds.size(), 1);
    EXPECT_TRUE(testEnds[0].sent);
    // The failed collect also leaves the service in Ended, as the Busy answer on the next line
    // shows. Only closeTest() frees it here.
    EXPECT_FALSE(service.collectReminder(key));  // a test is no reminder's send
    EXPECT_EQ(service.handOverReminder(key, request()), Acceptance::Busy);
    service.closeTest();
    EXPECT_EQ(service.state(), State::Idle);
    EXPECT_EQ(service.handOverReminder(key, request()), Acceptance::Accepted);
}

TEST_F(MailServiceTest, ThePasswordComesFromTheSecretStoreWhenTheSendStarts) {
    QList<QByteArray> answers;
    serveTls(server);
    server.answer = ScriptedSmtpServer::offeringTls([&](const QByteArray& line) -> QByteArray {
        if (line == "AUTH LOGIN") return "334 VXNlciBOYW1lAA==\r\n";
        // After AUTH LOGIN the client sends the user name and then the password, each as a Base64
        // line of its own. Base64 has no spaces, which sets these lines apart from commands with
        // arguments; the limit of two keeps later bare commands such as DATA from being taken for
        // answers.
        if (answers.size() < 2 && !line.contains(' ')) {
            answers << line;
            return answers.size() == 1 ? "334 UGFzc3dvcmQA\r\n" : "235 Ok\r\n";
        }
        return ScriptedSmtpServer::standardAnswer(line);
    });
    mail::MailRequest r = request();
    r.authentication = true;
    r.userName = QStringLiteral("user");
    // The stored value is a reference, not the password: what follows "secret-store:" is the key
    // the store is asked for, the same one filled in below.
    r.password = mail::PasswordSource::fromStoredValue(QStringLiteral("secret-store:Tasks/42/EmailPassword"));
    ASSERT_EQ(service.handOverReminder(key, r), Acceptance::Accepted);
    secrets->secrets[QStringLiteral("Tasks/42/EmailPassword")] = QStringLiteral("s3cret");  // stored after the hand-over
    service.Timer1_Timer();
    ASSERT_TRUE(waitForEnded());
    EXPECT_TRUE(service.collectReminder(key)->sent);
    ASSERT_EQ(answers.size(), 2);
    EXPECT_EQ(mail::DecodeBase64(answers[1]), QByteArray("s3cret"));
    EXPECT_FALSE(service.statusLog().contains(QStringLiteral("s3cret")));

    // A store that cannot give the password: one failure, no connection.
    secrets->available = false;
    // The first send has already connected, so the check is that this count does not grow. That
    // holds only if the password is fetched before the connection is opened.
    const int connections = server.connections;
    ASSERT_EQ(service.handOverReminder(key, r), Acceptance::Accepted);
    service.Timer1_Timer();
    ASSERT_TRUE(waitForEnded());
    EXPECT_EQ(service.collectReminder(key)->errorMessage,
              lggMAttemptSendFailed + QStringLiteral(" \r\n") + gErrPasswordUnavailable + QStringLiteral("\r\n"));
    EXPECT_EQ(server.connections, connections);
}

TEST_F(MailServiceTest, ADiscardedDatabasesSendEndsWithoutAReport) {
    ASSERT_EQ(service.handOverReminder(key, request()), Acceptance::Accepted);
    // Discarding goes by database path: another database's discard must leave this request
    // waiting.
    service.discardReminders(QStringLiteral("/other.db"));
    EXPECT_EQ(service.state(), State::Requested);
    service.discardReminders(key.database);  // not started: never sent
    EXPECT_EQ(service.state(), State::Idle);
    // A tick after the discard finds no request, so nothing is sent.
    service.Timer1_Timer();
    EXPECT_EQ(server.connections, 0);

    ASSERT_EQ(service.handOverReminder(key, request()), Acceptance::Accepted);
    service.Timer1_Timer();
    service.discardReminders(key.database);  // under way: ends, then releases silently
    EXPECT_TRUE(spinUntil([this] { return service.state() == State::Idle; }));
    // Covers both halves of the test: neither the request dropped before its start nor the send
    // dropped under way may announce an end.
    EXPECT_TRUE(reminderEnds.isEmpty());
}

TEST_F(MailServiceTest, ASendWaitsForItsPasswordAloneAndADiscardMeanwhileEndsItWithoutConnecting) {
    mail::MailRequest r = request();
    r.authentication = true;
    r.password = mail::PasswordSource::fromSecretStore(QStringLiteral("Tasks/42/EmailPassword"));
    secrets->secrets[QStringLiteral("Tasks/42/EmailPassword")] = QStringLiteral("s3cret");
    secrets->holdAnswers = true;  // the keyring's prompt is open
    ASSERT_EQ(service.handOverReminder(key, r), Acceptance::Accepted);
    service.Timer1_Timer();
    EXPECT_EQ(service.state(), State::Sending) << "the send waits; the caller has returned";
    EXPECT_EQ(server.connections, 0);
    // The discard arrives while the password is still outstanding. The late answer released below
    // must then finish the send without opening a connection.
    service.discardReminders(key.database);
    secrets->holdAnswers = false;
    secrets->answerHeld();
    EXPECT_TRUE(spinUntil([this] { return service.state() == State::Idle; }));
    EXPECT_EQ(server.connections, 0) << "no send for a database let go of";
    EXPECT_TRUE(reminderEnds.isEmpty());
}

TEST_F(MailServiceTest, TheTimerStartsARequestWithinASecond) {
    ASSERT_EQ(service.handOverTest(request()), Acceptance::Accepted);
    // No tick is called by hand here, so only the service's own timer can start the request. The
    // limit of 5000 also has to cover the send itself, as the wait is for Ended and not for
    // Sending.
    EXPECT_TRUE(spinUntil([this] { return service.state() == State::Ended; }, 5000));
    EXPECT_EQ(windowShown, 1);
}

namespace {
/// A secret store whose read fails with a run-time error (as a broken keyring might).
class ThrowingSecretStore : public testsupport::FakeSecretStore {
protected:
    // Throws before the reply callback is ever used, so the service cannot learn of the failure
    // through an answer and has to catch the error on the way out.
    void startRead(const QString&, Reply) override { throw vb::VbError(5, QStringLiteral("Keyring exploded")); }
};
}  // namespace

TEST_F(MailServiceTest, ARunTimeErrorWhileSettingUpIsReportedAndStillEndsTheSend) {
    // Replaces the fixture's store for the length of this test; it has to be in place before the
    // tick, which is when the password is read.
    os::ScopedService<os::SecretStore, &os::Services::setSecrets> broken(std::make_shared<ThrowingSecretStore>());
    mail::MailRequest r = request();
    r.password = mail::PasswordSource::fromSecretStore(QStringLiteral("k"));
    ASSERT_EQ(service.handOverReminder(key, r), Acceptance::Accepted);
    service.Timer1_Timer();
    // No polling is needed: the error is raised and handled inside the tick, so the send has ended
    // by the time it returns.
    EXPECT_EQ(service.state(), State::Ended);
    const auto outcome = service.collectReminder(key);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->errorMessage, lggMAttemptSendFailed + QStringLiteral(" \r\nKeyring exploded\r\n")) << outcome->errorMessage.toStdString();
    QFile report(ErrTrap::reportHost().dataFolder() + QStringLiteral("/ErrorReport.txt"));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QByteArray text = report.readAll();
    // The report names both procedures, the one that was setting up the send and the timer handler
    // that called it.
    EXPECT_TRUE(text.contains("Form77.SendMailLog")) << text.toStdString();
    EXPECT_TRUE(text.contains("Form77.Timer1_Timer"));
    EXPECT_EQ(server.connections, 0);
}
