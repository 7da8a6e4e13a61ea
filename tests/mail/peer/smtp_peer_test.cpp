// The client and the mail service against a real SMTP server (aiosmtpd) on loopback; each
// delivered message is read back as Python's email package parses it.

#include "mail/MailErrorTexts.h"
#include "mail/MailService.h"
#include "mail/SmtpConstants.h"
#include "tests/mail/support/MailTestSupport.h"
#include "tests/mail/support/Peers.h"
#include "texts/InterfaceTexts.h"

#include <QJsonArray>
#include <QElapsedTimer>

using namespace mailtest;

namespace {

// Sends mail through the client, and once through the mail service, to an SMTP server in a process
// of its own, then judges the result from the server's side. The peer reports the commands it
// received, marked when they came over TLS, and each delivered message as JSON with envelope,
// login and parsed parts. Most cases adjust the fixture's client, start a peer with the wanted
// options and send; those that loop over variants create a client per round, so no setting or
// event carries over. Refusals are checked both by the error text and by the commands that did not
// reach the server.
QJsonObject firstPart(const QJsonObject& message) {
    return message[QStringLiteral("parsed")].toObject()[QStringLiteral("parts")].toArray().first().toObject();
}

// A header the message lacks gives an empty string, since Qt returns empty values for absent JSON
// keys.
QString header(const QJsonObject& message, const char* name) {
    return message[QStringLiteral("parsed")].toObject()[QStringLiteral("headers")].toObject()[QString::fromLatin1(name)].toString();
}

}  // namespace

class SmtpPeerTest : public MailTest {
protected:
    clsSendMail client;
    // Declared after the client because it is built on it; members are created in this order and
    // destroyed in reverse.
    ClientEvents events{client};

    void SetUp() override { setUpForLoopback(client, 25); }
    /// The options with TLS: STARTTLS, or from the first byte on a port of its own.
    SmtpPeer::Options secured(SmtpPeer::Options options, bool implicitTls = false) {
        // The peer presents the fixture's own certificate, which the client accepts; the case with
        // another CA replaces both files.
        options.cert = certificates().certFile();
        options.key = certificates().keyFile();
        options.implicitTls = implicitTls;
        return options;
    }
    void logInAs(const QString& user, const QString& password) {
        client.setUseAuthentication(true);
        client.setUsername(user);
        client.setPassword(password);
    }
    // An ASSERT in here leaves only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop as well.
    void sendTo(const SmtpPeer& peer) {
        ASSERT_TRUE(peer.ready()) << peer.problem().toStdString();
        // Replaces the port 25 from the set-up, because the peer listens on a port of its own.
        client.setSMTPPort(peer.port());
        client.Send();
        ASSERT_TRUE(events.waitForEnd());
        // One send must end in exactly one event, either a success or a failure.
        EXPECT_EQ(events.failures.size() + events.successes, 1);
    }
};

TEST_F(SmtpPeerTest, DeliversAMessageThatParsesAsWritten) {
    SmtpPeer peer;
    client.setPriority(1);
    // Each part strains the transfer differently: a line with a lone dot would end the message if
    // it were not doubled, the accent needs an 8-bit encoding, and 1200 characters exceed the 998
    // allowed on one SMTP line.
    client.setMessage(QStringLiteral("Dear you,\n.\nA line with caf\u00e9.\n") + QString(1200, QLatin1Char('x')));
    client.setSubject(QStringLiteral("R\u00e9union at 10"));
    ASSERT_NO_FATAL_FAILURE(sendTo(peer));
    ASSERT_EQ(events.successes, 1);
    const QList<QJsonObject> messages = peer.messages();
    ASSERT_EQ(messages.size(), 1);
    const QJsonObject& m = messages[0];
    EXPECT_EQ(m[QStringLiteral("mail_from")].toString(), QStringLiteral("me@example.com"));
    EXPECT_EQ(m[QStringLiteral("rcpt_tos")].toArray().first().toString(), QStringLiteral("you@example.com"));
    EXPECT_EQ(m[QStringLiteral("helo")].toString(), QStringLiteral("example.com"));
    // Python's parser lists what it finds wrong with the structure here; an empty list means
    // well-formed headers and parts.
    EXPECT_TRUE(m[QStringLiteral("parsed")].toObject()[QStringLiteral("defects")].toArray().isEmpty());
    EXPECT_EQ(header(m, "Subject"), QStringLiteral("R\u00e9union at 10"));
    EXPECT_EQ(header(m, "From"), QStringLiteral("\"Quillaby\" <me@example.com>"));
    EXPECT_EQ(header(m, "X-Priority"), QStringLiteral("1"));
    EXPECT_EQ(header(m, "X-MSMail-Priority"), QStringLiteral("High"));
    const QJsonObject part = firstPart(m);
    EXPECT_EQ(part[QStringLiteral("charset")].toString(), QStringLiteral("iso-8859-1"));
    EXPECT_EQ(part[QStringLiteral("transfer_encoding")].toString(), QStringLiteral("8bit"));
    const QString text = part[QStringLiteral("text")].toString();
    // The bare line feeds of the input arrive as CRLF, and the lone dot has survived the doubling
    // and its removal.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Dear you,\r\n.\r\nA line with caf\u00e9.\r\n"))) << text.left(60).toStdString();
    EXPECT_EQ(text.count(QLatin1Char('x')), 1200);  // broken at 998, nothing lost
}

TEST_F(SmtpPeerTest, SendsTextsOutsideLatin1AsUtf8) {
    SmtpPeer peer;
    client.setSubject(QStringLiteral("\u20ac 5 \u2013 \u65e5\u672c"));
    client.setMessage(QStringLiteral("Price: 5 \u20ac\nEnd"));
    ASSERT_NO_FATAL_FAILURE(sendTo(peer));
    ASSERT_EQ(peer.messages().size(), 1);
    const QJsonObject m = peer.messages()[0];
    EXPECT_EQ(header(m, "Subject"), QStringLiteral("\u20ac 5 \u2013 \u65e5\u672c"));
    EXPECT_EQ(firstPart(m)[QStringLiteral("charset")].toString(), QStringLiteral("utf-8"));
    // The closing line break is added by the client; the input has none.
    EXPECT_EQ(firstPart(m)[QStringLiteral("text")].toString(), QStringLiteral("Price: 5 \u20ac\r\nEnd\r\n"));
}

TEST_F(SmtpPeerTest, LogsInWithAuthLoginAnsweringTheUserNamePrompt) {
    // The blank, the colon and the non-ASCII letter in the password show that it reaches the
    // server unchanged.
    SmtpPeer peer(secured(SmtpPeer::Options::login(QStringLiteral("mailer"), QStringLiteral("pa ss:w\u00f6rd"))));
    logInAs(QStringLiteral("mailer"), QStringLiteral("pa ss:w\u00f6rd"));
    ASSERT_NO_FATAL_FAILURE(sendTo(peer));
    EXPECT_EQ(events.successes, 1) << events.failures.join(QString()).toStdString();
    ASSERT_EQ(peer.messages().size(), 1);
    EXPECT_EQ(peer.messages()[0][QStringLiteral("login")].toString(), QStringLiteral("mailer"));
    EXPECT_TRUE(events.statuses.contains(lggMHostLoginOK));
}

TEST_F(SmtpPeerTest, ARefusedLoginIsOneFailureWithTheServersReply) {
    SmtpPeer peer(secured(SmtpPeer::Options::login(QStringLiteral("mailer"), QStringLiteral("right"))));
    logInAs(QStringLiteral("mailer"), QStringLiteral("wrong"));
    ASSERT_NO_FATAL_FAILURE(sendTo(peer));
    ASSERT_EQ(events.failures.size(), 1);
    // 535 is the SMTP code for rejected credentials; the failure carries the server's own reply,
    // not a general text.
    EXPECT_TRUE(events.failures[0].startsWith(QStringLiteral("535"))) << events.failures[0].toStdString();
    EXPECT_TRUE(peer.messages().isEmpty());
}

TEST_F(SmtpPeerTest, AServerWithoutEncryptionNeverReceivesTheCredentials) {
    SmtpPeer peer(SmtpPeer::Options::login(QStringLiteral("mailer"), QStringLiteral("secret")));  // offers AUTH in clear
    logInAs(QStringLiteral("mailer"), QStringLiteral("secret"));
    ASSERT_NO_FATAL_FAILURE(sendTo(peer));
    EXPECT_EQ(events.failures, QStringList{gErrNoSecureConnection + QStringLiteral("\r\n")});
    // After EHLO shows no STARTTLS the client only says goodbye: neither AUTH nor MAIL is sent,
    // although the server offers a login.
    EXPECT_EQ(peer.commandNames(), (QStringList{QStringLiteral("EHLO"), QStringLiteral("QUIT")}));
    EXPECT_TRUE(peer.messages().isEmpty());
}

TEST_F(SmtpPeerTest, StartsTlsWithoutALoginBeforeTheMailTransaction) {
    SmtpPeer peer(secured({}));
    ASSERT_NO_FATAL_FAILURE(sendTo(peer));
    EXPECT_EQ(events.successes, 1) << events.failures.join(QString()).toStdString();
    // EHLO is repeated after the handshake because what the server announced in clear no longer
    // counts; the whole mail transaction then runs encrypted.
    EXPECT_EQ(peer.commandNames(), (QStringList{QStringLiteral("EHLO"), QStringLiteral("STARTTLS"),
                                                QStringLiteral("EHLO (TLS)"), QStringLiteral("MAIL (TLS)"),
                                                QStringLiteral("RCPT (TLS)"), QStringLiteral("DATA (TLS)"),
                                                QStringLiteral("QUIT (TLS)")}));
    ASSERT_EQ(peer.messages().size(), 1);
    EXPECT_TRUE(peer.messages()[0][QStringLiteral("tls")].toBool());
}

TEST_F(SmtpPeerTest, WithAuthenticationTickedAServerWithoutLoginGetsTheMessageOnlyOverTls) {
    struct Case {
        const char* server;
        bool tls;
        QStringList commands;
    };
    const Case cases[] = {
        {"offers no STARTTLS", false, {QStringLiteral("EHLO"), QStringLiteral("QUIT")}},
        {"encrypts", true,
         {QStringLiteral("EHLO"), QStringLiteral("STARTTLS"), QStringLiteral("EHLO (TLS)"), QStringLiteral("MAIL (TLS)"),
          QStringLiteral("RCPT (TLS)"), QStringLiteral("DATA (TLS)"), QStringLiteral("QUIT (TLS)")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        SmtpPeer::Options options;
        // The peer does not announce AUTH, so the ticked authentication cannot be carried out in
        // either case.
        options.hideAuth = true;
        // Only the second case gets a certificate, and with it the offer of STARTTLS.
        SmtpPeer peer(c.tls ? secured(options) : options);
        clsSendMail sender;
        ClientEvents ended{sender};
        setUpForLoopback(sender, 25);
        sender.setUseAuthentication(true);
        sender.setUsername(QStringLiteral("mailer"));
        sender.setPassword(QStringLiteral("secret"));
        ASSERT_TRUE(peer.ready()) << peer.problem().toStdString();
        sender.setSMTPPort(peer.port());
        sender.Send();
        ASSERT_TRUE(ended.waitForEnd());
        EXPECT_EQ(peer.commandNames(), c.commands);
        if (!c.tls) {
            EXPECT_EQ(ended.failures, QStringList{gErrNoSecureConnection + QStringLiteral("\r\n")});
            EXPECT_TRUE(peer.messages().isEmpty());
            // The remaining checks are about a delivered message, and in clear there is none.
            continue;
        }
        EXPECT_EQ(ended.successes, 1);
        EXPECT_TRUE(ended.statuses.contains(lggMLoginNotSupportedByHostContinuing));
        ASSERT_EQ(peer.messages().size(), 1);
        // The message was accepted without a login; the status text checked above tells the user
        // so.
        EXPECT_TRUE(peer.messages()[0][QStringLiteral("login")].isNull());
        EXPECT_TRUE(peer.messages()[0][QStringLiteral("tls")].toBool());
    }
}

TEST_F(SmtpPeerTest, ARefusingServerGivesOneFailure) {
    SmtpPeer::Options options;
    // The peer turns down RCPT, after MAIL has already been accepted, and its reply must come
    // through word for word with its line break.
    options.refuseRecipients = true;
    SmtpPeer peer(options);
    ASSERT_NO_FATAL_FAILURE(sendTo(peer));
    EXPECT_EQ(events.failures, QStringList{QStringLiteral("550 5.1.1 Recipient refused by the test peer\r\n")});
}

TEST_F(SmtpPeerTest, EncryptsBeforeTheLoginAndChecksTheCertificate) {
    // STARTTLS on the usual port, and TLS from the first byte on the implicit-TLS port (465 for
    // the user; a port of the peer's own here).
    const struct {
        const char* name;
        bool implicitTls;
        QStringList commands;           // with the trusted certificate
        QStringList commandsUntrusted;  // with a certificate of another CA
    } cases[] = {
        {"STARTTLS", false,
         {"EHLO", "STARTTLS", "EHLO (TLS)", "AUTH (TLS)", "MAIL (TLS)", "RCPT (TLS)", "DATA (TLS)", "QUIT (TLS)"},
         {"EHLO", "STARTTLS"}},
        {"implicit TLS", true, {"EHLO (TLS)", "AUTH (TLS)", "MAIL (TLS)", "RCPT (TLS)", "DATA (TLS)", "QUIT (TLS)"}, {}},
    };
    TestCertificates otherCa;  // a CA the client does not trust
    ASSERT_TRUE(otherCa.ready()) << otherCa.problem().toStdString();
    // A client of its own logs in and sends; its successes and failures once the send ended.
    const auto sendLoggingIn = [&](const SmtpPeer& target, bool implicitTls) {
        clsSendMail sender;
        ClientEvents senderEvents(sender);
        setUpForLoopback(sender, target.port());
        // The implicit-TLS port is a constant shared by all clients of the test. It is pointed at
        // the peer for one send and then put back, or the next round would start from the wrong
        // port.
        const quint16 usualTlsPort = constants->implicitTlsPort;
        if (implicitTls) constants->implicitTlsPort = target.port();
        sender.setUseAuthentication(true);
        sender.setUsername(QStringLiteral("mailer"));
        sender.setPassword(QStringLiteral("secret"));
        sender.Send();
        // EXPECT and not ASSERT, so the function goes on and restores the port even when the wait
        // fails.
        EXPECT_TRUE(senderEvents.waitForEnd());
        constants->implicitTlsPort = usualTlsPort;
        return std::pair{senderEvents.successes, senderEvents.failures};
    };
    for (const auto& c : cases) {
        const SmtpPeer::Options options =
            secured(SmtpPeer::Options::login(QStringLiteral("mailer"), QStringLiteral("secret")), c.implicitTls);
        SmtpPeer peer(options);
        const auto [successes, failures] = sendLoggingIn(peer, c.implicitTls);
        EXPECT_EQ(successes, 1) << c.name << failures.join(QString()).toStdString();
        EXPECT_EQ(peer.commandNames(), c.commands) << c.name;
        ASSERT_EQ(peer.messages().size(), 1) << c.name;
        EXPECT_TRUE(peer.messages()[0][QStringLiteral("tls")].toBool()) << c.name;
        EXPECT_EQ(peer.messages()[0][QStringLiteral("login")].toString(), QStringLiteral("mailer")) << c.name;

        // A certificate of a CA the client does not trust: the send fails, and nothing goes in clear.
        SmtpPeer::Options foreign = options;
        foreign.cert = otherCa.certFile();
        foreign.key = otherCa.keyFile();
        SmtpPeer untrusted(foreign);
        const auto [refusedSuccesses, refusals] = sendLoggingIn(untrusted, c.implicitTls);
        EXPECT_EQ(refusedSuccesses, 0) << c.name;
        ASSERT_EQ(refusals.size(), 1) << c.name;
        // Only the beginning is compared, which leaves room for details after the fixed text.
        EXPECT_TRUE(refusals[0].startsWith(gErrSecureConnection)) << refusals[0].toStdString();
        EXPECT_EQ(untrusted.commandNames(), c.commandsUntrusted) << c.name;
        EXPECT_TRUE(untrusted.messages().isEmpty()) << c.name;
    }
}

TEST_F(SmtpPeerTest, AMalformedSenderIsRefusedBeforeAnyConnection) {
    // Put between the angle brackets of MAIL FROM, the first address would close them early and
    // add a SIZE parameter of its own. The refusal must not depend on the validation setting, so
    // cases with 0 are included.
    const struct {
        const char* from;
        qint32 validation;
    } cases[] = {
        {"x> SIZE=1 <me@example.com", 1}, {"x> SIZE=1 <me@example.com", 0}, {"me @example.com", 1},
        {"<me@example.com>", 1},         {"m\u00e9@example.com", 1},       {"me@ex\u00e4mple.com", 0},
    };
    SmtpPeer peer;
    ASSERT_TRUE(peer.ready()) << peer.problem().toStdString();
    for (const auto& c : cases) {
        clsSendMail sender;
        ClientEvents senderEvents(sender);
        setUpForLoopback(sender, peer.port());
        sender.setEmailAddressValidation(c.validation);
        sender.setFrom(QString::fromUtf8(c.from));
        sender.Send();
        ASSERT_TRUE(senderEvents.waitForEnd()) << c.from;
        EXPECT_EQ(senderEvents.failures, QStringList{gErrSenderNotInEnvelope + QStringLiteral("\r\n")}) << c.from;
    }
    // One peer serves all cases, so a command sent in any of them would show up here.
    EXPECT_TRUE(peer.commands().isEmpty());
}

TEST_F(SmtpPeerTest, TheServiceSendsAReminderWithThePasswordFromTheSecretStore) {
    SmtpPeer peer(secured(SmtpPeer::Options::login(QStringLiteral("mailer"), QStringLiteral("from the store"))));
    ASSERT_TRUE(peer.ready()) << peer.problem().toStdString();
    // Stored under the same key that the request names below; the request itself never contains
    // the password.
    secrets->secrets[QStringLiteral("Preferences/EmailPassword")] = QStringLiteral("from the store");
    mail::MailService service;
    mail::MailRequest request;
    request.server = QStringLiteral("127.0.0.1");
    request.port = peer.port();
    request.from = QStringLiteral("me@example.com");
    // Two recipients in one string, separated by a semicolon; the envelope must list both.
    request.to = QStringLiteral("you@example.com;other@example.org");
    // This is the low priority of the request's own scale; it reaches the header as 5.
    request.priority = 2;
    request.authentication = true;
    request.userName = QStringLiteral("mailer");
    request.password = mail::PasswordSource::fromSecretStore(QStringLiteral("Preferences/EmailPassword"));
    request.mailFormat = 1;
    request.subject = QStringLiteral("Reminder");
    request.message = QStringLiteral("<b>Due</b>");
    const mail::ReminderKey key{QStringLiteral("/db"), 7};
    ASSERT_EQ(service.handOverReminder(key, request), mail::MailHandOver::Acceptance::Accepted);
    // The accepted reminder waits for the timer, so the test calls its handler directly and does
    // not wait for a tick.
    service.Timer1_Timer();
    ASSERT_TRUE(spinUntil([&] { return service.state() == mail::MailHandOver::State::Ended; }));
    // The outcome is fetched with the key used at the hand-over, after the service has reached its
    // ended state.
    const auto outcome = service.collectReminder(key);
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->sent) << outcome->errorMessage.toStdString();
    ASSERT_EQ(peer.messages().size(), 1);
    const QJsonObject m = peer.messages()[0];
    EXPECT_EQ(m[QStringLiteral("rcpt_tos")].toArray().size(), 2);
    EXPECT_EQ(header(m, "X-Priority"), QStringLiteral("5"));
    EXPECT_EQ(header(m, "X-MSMail-Priority"), QStringLiteral("Low"));
    EXPECT_EQ(firstPart(m)[QStringLiteral("content_type")].toString(), QStringLiteral("text/html"));
    // The status log must not reveal the password, even after a successful login with it.
    EXPECT_FALSE(service.statusLog().contains(QStringLiteral("from the store")));
}

// A paragraph of Cyrillic words is 1,520 octets in UTF-8: a server that holds to the line limit
// refused it whole.
TEST_F(SmtpPeerTest, ALongLineOutsideLatin1ArrivesWhole) {
    SmtpPeer peer;
    // Nine letters of two octets and a blank make 19 octets, and 80 repeats make 1,520. That is
    // only 800 characters, so a limit of 998 counted in characters would miss this line.
    const QString paragraph = (QString(9, QChar(0x0416)) + QLatin1Char(' ')).repeated(80);
    client.setMessage(paragraph);
    ASSERT_NO_FATAL_FAILURE(sendTo(peer));
    EXPECT_EQ(events.successes, 1) << events.failures.join(QString()).toStdString();
    ASSERT_EQ(peer.messages().size(), 1);
    QString text = firstPart(peer.messages()[0])[QStringLiteral("text")].toString();
    // Taking out the line breaks must restore the paragraph exactly: the client may add breaks but
    // must not split a letter's two octets or drop a blank.
    text.remove(QStringLiteral("\r\n"));
    EXPECT_EQ(text, paragraph);
}
