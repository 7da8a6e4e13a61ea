// The client's checks before connecting: each fails the send at once with its text, and no
// server is contacted.

#include "mail/MailErrorTexts.h"
#include "runtime/vb/Settings.h"
#include "tests/mail/support/MailTestSupport.h"
#include "tests/mail/support/ScriptedSmtpServer.h"
#include "texts/InterfaceTexts.h"

#include <QFile>

using namespace mailtest;

// Drives a mail client against a scripted server on the loopback address and looks at what is
// settled before any connection. The table test starts from a working setup, spoils one setting
// per row, expects one failure and no connection, then repairs the setting and expects the same
// client to send. The other tests cover how setters treat refused values and which settings reach
// the settings file. ClientEvents records the outcomes, and the server's connection count shows
// whether it was contacted.
class MailClientChecks : public MailTest {};

TEST_F(MailClientChecks, FailBeforeConnectingWithTheirTexts) {
    // Rows that set the address validation to 0 show refusals that hold even then. "blank in the
    // sender" needs no such step: the address check does not examine the local part, so the
    // envelope check is the one that refuses it. The expected text is held by pointer and read
    // only when compared.
    const struct {
        const char* name;
        std::function<void(clsSendMail&)> change;
        QString* text;
    } cases[] = {
        {"three recipients", [](clsSendMail& c) { c.setRecipient(QStringLiteral("a@example.com;b@example.com;c@example.com")); }, &gErrRecipientCount},
        {"trailing delimiter", [](clsSendMail& c) { c.setRecipient(QStringLiteral("a@example.com;")); }, &gErrInvalidRecipient},
        {"no recipient", [](clsSendMail& c) { c.setRecipient({}); }, &gErrNoRecipient},
        {"bad sender", [](clsSendMail& c) { c.setFrom(QStringLiteral("me@example")); }, &gErrInvalidSender},
        {"empty sender", [](clsSendMail& c) { c.setEmailAddressValidation(0); c.setFrom({}); }, &gErrInvalidSender},
        {"port 0", [](clsSendMail& c) { c.setSMTPPort(0); }, &gErrInvalidPort},
        {"port 70000", [](clsSendMail& c) { c.setSMTPPort(70000); }, &gErrInvalidPort},
        {"html with uuencode", [](clsSendMail& c) { c.setAsHTML(true); c.setEncodeType(1); }, &gErrHtmlNeedsMime},
        {"line break in the subject", [](clsSendMail& c) { c.setSubject(QStringLiteral("Hi\r\nBcc: x@example.com")); }, &gErrInvalidSubject},
        {"line break in a recipient", [](clsSendMail& c) { c.setEmailAddressValidation(0); c.setRecipient(QStringLiteral("a@example.com\nRSET")); }, &gErrInvalidRecipient},
        {"blank in the sender", [](clsSendMail& c) { c.setFrom(QStringLiteral("my name@example.com")); }, &gErrSenderNotInEnvelope},
        {"sender outside ASCII", [](clsSendMail& c) { c.setEmailAddressValidation(0); c.setFrom(QStringLiteral("j\u00fcrgen@example.com")); }, &gErrSenderNotInEnvelope},
        {"angle brackets in a recipient", [](clsSendMail& c) { c.setEmailAddressValidation(0); c.setRecipient(QStringLiteral("a@example.com> NOTIFY=NEVER <b@example.com")); }, &gErrInvalidRecipient},
        {"line break in the server", [](clsSendMail& c) { c.setSMTPHost(QStringLiteral("127.0.0.1\r\nQUIT")); }, &gErrInvalidSmtpHost},
        {"missing attachment", [](clsSendMail& c) { c.setAttachment(QStringLiteral("/nonexistent/file.txt")); }, &gErrAttachmentMissing},
    };
    for (const auto& c : cases) {
        // Server, client and events are new for each row, so the counts start at zero and no
        // setting leaks from one row into the next.
        ScriptedSmtpServer server;
        clsSendMail client;
        ClientEvents events(client);
        setUpForLoopback(client, server.port());
        // Must come after setUpForLoopback, which would otherwise overwrite the spoiled setting
        // with a good one.
        c.change(client);
        client.Send();
        ASSERT_TRUE(events.waitForEnd()) << c.name;
        EXPECT_EQ(events.failures, QStringList{*c.text + QStringLiteral("\r\n")}) << c.name;
        EXPECT_EQ(events.successes, 0) << c.name;
        EXPECT_EQ(server.connections, 0) << c.name;

        // What the failure reported is not kept: set right, the same client sends.
        setUpForLoopback(client, server.port());
        // Cleared by hand for the rows that switch on HTML or name a missing attachment, so the
        // second send starts without either.
        client.setAsHTML(false);
        client.setAttachment({});
        client.Send();
        // The events keep counting over both sends, so this waits for the second end. The one
        // failure expected below is still that of the first send.
        ASSERT_TRUE(events.waitForEnd(15000, 2)) << c.name;
        EXPECT_EQ(events.failures.size(), 1) << c.name << ": " << events.failures.join(QString()).toStdString();
        EXPECT_EQ(events.successes, 1) << c.name;
    }
}

TEST_F(MailClientChecks, TwoRecipientsAreAcceptedAndAFailedPortKeepsThePreviousOne) {
    ScriptedSmtpServer server;
    clsSendMail client;
    ClientEvents events(client);
    setUpForLoopback(client, server.port());
    // Raised to two before the list is set. The getter then shows the list without the blank after
    // the semicolon.
    client.setMaxRecipients(2);
    client.setRecipient(QStringLiteral("a@example.com; b@example.org"));
    EXPECT_EQ(client.Recipient(), QStringLiteral("a@example.com;b@example.org"));
    // 70000 is above 65535, the highest TCP port. The setter keeps the previous port but remembers
    // the refusal, and the next Send reports it instead of quietly using the old port.
    client.setSMTPPort(70000);
    EXPECT_EQ(client.SMTPPort(), server.port());
    client.Send();
    ASSERT_TRUE(events.waitForEnd());
    EXPECT_EQ(events.failures, QStringList{gErrInvalidPort + QStringLiteral("\r\n")}) << "the port alone";
    EXPECT_EQ(server.connections, 0);
    // A port refused, then one accepted: the refusal goes with it.
    client.setSMTPPort(70000);
    client.setSMTPPort(server.port());
    client.Send();
    ASSERT_TRUE(events.waitForEnd(15000, 2));
    EXPECT_EQ(events.successes, 1) << events.failures.join(QString()).toStdString();
    EXPECT_EQ(server.connections, 1);
    // Three changes at once: the scheme is put in front, the backslash becomes a slash, and a
    // closing slash is added.
    client.setContentBase(QStringLiteral("www.example.com\\pages"));
    EXPECT_EQ(client.ContentBase(), QStringLiteral("http://www.example.com/pages/"));
    const qint32 timeout = client.ConnectTimeout();
    // A timeout of 500 is refused and the earlier value stays. Only the getter is checked here, as
    // no send follows.
    client.setConnectTimeout(500);
    EXPECT_EQ(client.ConnectTimeout(), timeout);
}

TEST_F(MailClientChecks, TheSettingsAreaIsWrittenOnlyWhilePersistenceIsOn) {
    const QString file = vb::settingsFilePath(QStringLiteral("QuillabySendMail"));
    {
        // The inner scope destroys this client before the next one is created, so what the next
        // one knows must come from the file.
        clsSendMail client;
        client.setFrom(QStringLiteral("me@example.com"));
        client.setSMTPPort(2525);
        // Holds only if the file does not exist when the test begins. The port 2525 set above must
        // not have created it.
        EXPECT_FALSE(QFile::exists(file));
        client.setPersistentSettings(true);
        // Set after persistence is on, and therefore the port the next client finds, not 2525.
        client.setSMTPPort(2626);
        client.setUsername(QStringLiteral("user"));
        client.setPassword(QStringLiteral("never written"));
    }
    clsSendMail next;  // reads the area at its creation while persistence is on
    EXPECT_EQ(next.SMTPPort(), 2626);
    EXPECT_EQ(next.Username(), QStringLiteral("user"));
    EXPECT_TRUE(next.Password().isEmpty());
    // An empty password in the next client could also mean that it was stored but not read back.
    // Searching the file's bytes rules out a password written in plain text.
    QFile stored(file);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_FALSE(stored.readAll().contains("never written"));
}
