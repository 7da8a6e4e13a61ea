// The client and the mail service against a real SMTP server (aiosmtpd) on loopback; each
// delivered message is read back as Python's email package parses it.

#include "mail/MailErrorTexts.h"
#include "mail/MailService.h"
#include "tests/mail/support/MailTestSupport.h"
#include "tests/mail/support/Peers.h"
#include "texts/InterfaceTexts.h"

#include <QJsonArray>
#include <QSslCertificate>
#include <QSslConfiguration>

using namespace mailtest;

namespace {

QJsonObject firstPart(const QJsonObject& message) {
    return message[QStringLiteral("parsed")].toObject()[QStringLiteral("parts")].toArray().first().toObject();
}

QString header(const QJsonObject& message, const char* name) {
    return message[QStringLiteral("parsed")].toObject()[QStringLiteral("headers")].toObject()[QString::fromLatin1(name)].toString();
}

/// Trusts the test CA (in place of the system's) while alive.
class TrustedCa {
public:
    explicit TrustedCa(const QString& caFile) : previous_(QSslConfiguration::defaultConfiguration()) {
        QSslConfiguration config = previous_;
        config.setCaCertificates(QSslCertificate::fromPath(caFile));
        QSslConfiguration::setDefaultConfiguration(config);
    }
    ~TrustedCa() { QSslConfiguration::setDefaultConfiguration(previous_); }

private:
    QSslConfiguration previous_;
};

}  // namespace

class SmtpPeerTest : public MailTest {
protected:
    clsSendMail client;
    ClientEvents events{client};

    void SetUp() override { setUpForLoopback(client, 25); }
    void sendTo(const SmtpPeer& peer) {
        ASSERT_TRUE(peer.ready()) << peer.problem().toStdString();
        client.setSMTPPort(peer.port());
        client.Send();
        ASSERT_TRUE(events.waitForEnd());
        EXPECT_EQ(events.failures.size() + events.successes, 1);
    }
};

TEST_F(SmtpPeerTest, DeliversAMessageThatParsesAsWritten) {
    SmtpPeer peer;
    client.setPriority(1);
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
    EXPECT_TRUE(m[QStringLiteral("parsed")].toObject()[QStringLiteral("defects")].toArray().isEmpty());
    EXPECT_EQ(header(m, "Subject"), QStringLiteral("R\u00e9union at 10"));
    EXPECT_EQ(header(m, "From"), QStringLiteral("\"Quillaby\" <me@example.com>"));
    EXPECT_EQ(header(m, "X-Priority"), QStringLiteral("1"));
    EXPECT_EQ(header(m, "X-MSMail-Priority"), QStringLiteral("High"));
    const QJsonObject part = firstPart(m);
    EXPECT_EQ(part[QStringLiteral("charset")].toString(), QStringLiteral("iso-8859-1"));
    EXPECT_EQ(part[QStringLiteral("transfer_encoding")].toString(), QStringLiteral("8bit"));
    const QString text = part[QStringLiteral("text")].toString();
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
    EXPECT_EQ(firstPart(m)[QStringLiteral("text")].toString(), QStringLiteral("Price: 5 \u20ac\r\nEnd\r\n"));
}

TEST_F(SmtpPeerTest, LogsInWithAuthLoginAnsweringTheUserNamePrompt) {
    SmtpPeer peer(SmtpPeer::Options::login(QStringLiteral("mailer"), QStringLiteral("pa ss:w\u00f6rd")));
    client.setUseAuthentication(true);
    client.setUsername(QStringLiteral("mailer"));
    client.setPassword(QStringLiteral("pa ss:w\u00f6rd"));
    ASSERT_NO_FATAL_FAILURE(sendTo(peer));
    EXPECT_EQ(events.successes, 1) << events.failures.join(QString()).toStdString();
    ASSERT_EQ(peer.messages().size(), 1);
    EXPECT_EQ(peer.messages()[0][QStringLiteral("login")].toString(), QStringLiteral("mailer"));
    EXPECT_TRUE(events.statuses.contains(lggMHostLoginOK));
}

TEST_F(SmtpPeerTest, ARefusedLoginIsOneFailureWithTheServersReply) {
    SmtpPeer peer(SmtpPeer::Options::login(QStringLiteral("mailer"), QStringLiteral("right")));
    client.setUseAuthentication(true);
    client.setUsername(QStringLiteral("mailer"));
    client.setPassword(QStringLiteral("wrong"));
    ASSERT_NO_FATAL_FAILURE(sendTo(peer));
    ASSERT_EQ(events.failures.size(), 1);
    EXPECT_TRUE(events.failures[0].startsWith(QStringLiteral("535"))) << events.failures[0].toStdString();
    EXPECT_TRUE(peer.messages().isEmpty());
}

TEST_F(SmtpPeerTest, WithoutAnOfferedLoginTheMessageGoesOutWithoutOne) {
    SmtpPeer::Options options;
    options.hideAuth = true;
    SmtpPeer peer(options);
    client.setUseAuthentication(true);
    client.setUsername(QStringLiteral("mailer"));
    client.setPassword(QStringLiteral("secret"));
    ASSERT_NO_FATAL_FAILURE(sendTo(peer));
    EXPECT_EQ(events.successes, 1);
    EXPECT_TRUE(events.statuses.contains(lggMLoginNotSupportedByHostContinuing));
    ASSERT_EQ(peer.messages().size(), 1);
    EXPECT_TRUE(peer.messages()[0][QStringLiteral("login")].isNull());
}

TEST_F(SmtpPeerTest, ARefusingServerGivesOneFailure) {
    SmtpPeer::Options options;
    options.refuseRecipients = true;
    SmtpPeer peer(options);
    ASSERT_NO_FATAL_FAILURE(sendTo(peer));
    EXPECT_EQ(events.failures, QStringList{QStringLiteral("550 5.1.1 Recipient refused by the test peer\r\n")});
}

TEST_F(SmtpPeerTest, StartsTlsBeforeTheLoginAndChecksTheCertificate) {
    TestCertificates certificates;
    ASSERT_TRUE(certificates.ready()) << certificates.problem().toStdString();
    SmtpPeer::Options options = SmtpPeer::Options::login(QStringLiteral("mailer"), QStringLiteral("secret"));
    options.cert = certificates.certFile();
    options.key = certificates.keyFile();
    {
        SmtpPeer peer(options);
        TrustedCa trust(certificates.caFile());
        client.setUseAuthentication(true);
        client.setUsername(QStringLiteral("mailer"));
        client.setPassword(QStringLiteral("secret"));
        ASSERT_NO_FATAL_FAILURE(sendTo(peer));
        EXPECT_EQ(events.successes, 1) << events.failures.join(QString()).toStdString();
        ASSERT_EQ(peer.messages().size(), 1);
        EXPECT_TRUE(peer.messages()[0][QStringLiteral("tls")].toBool());
        EXPECT_EQ(peer.messages()[0][QStringLiteral("login")].toString(), QStringLiteral("mailer"));
    }
    // The test CA not trusted: the send fails, and nothing goes in clear.
    SmtpPeer untrusted(options);
    clsSendMail other;
    ClientEvents otherEvents(other);
    setUpForLoopback(other, untrusted.port());
    other.setUseAuthentication(true);
    other.setUsername(QStringLiteral("mailer"));
    other.setPassword(QStringLiteral("secret"));
    other.Send();
    ASSERT_TRUE(otherEvents.waitForEnd());
    ASSERT_EQ(otherEvents.failures.size(), 1);
    EXPECT_TRUE(otherEvents.failures[0].startsWith(gErrSecureConnection)) << otherEvents.failures[0].toStdString();
    EXPECT_TRUE(untrusted.messages().isEmpty());
}

TEST_F(SmtpPeerTest, TheServiceSendsAReminderWithThePasswordFromTheSecretStore) {
    SmtpPeer peer(SmtpPeer::Options::login(QStringLiteral("mailer"), QStringLiteral("from the store")));
    ASSERT_TRUE(peer.ready()) << peer.problem().toStdString();
    secrets->secrets[QStringLiteral("Preferences/EmailPassword")] = QStringLiteral("from the store");
    mail::MailService service;
    mail::MailRequest request;
    request.server = QStringLiteral("127.0.0.1");
    request.port = peer.port();
    request.from = QStringLiteral("me@example.com");
    request.to = QStringLiteral("you@example.com;other@example.org");
    request.priority = 2;
    request.authentication = true;
    request.userName = QStringLiteral("mailer");
    request.password = mail::PasswordSource::fromSecretStore(QStringLiteral("Preferences/EmailPassword"));
    request.mailFormat = 1;
    request.subject = QStringLiteral("Reminder");
    request.message = QStringLiteral("<b>Due</b>");
    const mail::ReminderKey key{QStringLiteral("/db"), 7};
    ASSERT_EQ(service.handOverReminder(key, request), mail::MailHandOver::Acceptance::Accepted);
    service.Timer1_Timer();
    ASSERT_TRUE(spinUntil([&] { return service.state() == mail::MailHandOver::State::Ended; }));
    const auto outcome = service.collectReminder(key);
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->sent) << outcome->errorMessage.toStdString();
    ASSERT_EQ(peer.messages().size(), 1);
    const QJsonObject m = peer.messages()[0];
    EXPECT_EQ(m[QStringLiteral("rcpt_tos")].toArray().size(), 2);
    EXPECT_EQ(header(m, "X-Priority"), QStringLiteral("5"));
    EXPECT_EQ(header(m, "X-MSMail-Priority"), QStringLiteral("Low"));
    EXPECT_EQ(firstPart(m)[QStringLiteral("content_type")].toString(), QStringLiteral("text/html"));
    EXPECT_FALSE(service.statusLog().contains(QStringLiteral("from the store")));
}
