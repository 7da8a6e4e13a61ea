// The SMTP dialogue against a scripted server in the test: the exact commands, each ending of a
// send with exactly one outcome, replies however they are split, and the login exchange.

#include "mail/MailBase64.h"
#include "mail/MailErrorTexts.h"
#include "tests/mail/support/DnsResponder.h"
#include "tests/mail/support/MailTestSupport.h"
#include "tests/mail/support/ScriptedSmtpServer.h"
#include "texts/InterfaceTexts.h"

#include <QTcpServer>

using namespace mailtest;

// Runs whole sends over real loopback sockets and compares both sides of the conversation. The
// scripted server answers each command through a replaceable function and records what it
// received, with the lines that came encrypted listed a second time on their own. ClientEvents
// records the client's statuses, failures and successes. Most tests change the server's script or
// the client's settings first, then call send(), which waits for the end and checks that there was
// one outcome. A test that needs a second, independent send creates its own client and events.
class MailDialogue : public MailTest {
protected:
    ScriptedSmtpServer server;
    clsSendMail client;
    // Declared after the client because it is built from it. Members are destroyed in reverse
    // order, so the events go first, then the client, and the server last.
    ClientEvents events{client};

    void SetUp() override { setUpForLoopback(client, server.port()); }
    // Fits one send per test, since it expects the total of ended sends to be 1. A failed
    // assertion here leaves only this helper, and the calling test goes on.
    void send() {
        client.Send();
        ASSERT_TRUE(events.waitForEnd());
        EXPECT_EQ(events.ended, 1);
        EXPECT_EQ(events.failures.size() + events.successes, 1) << "exactly one outcome";
    }
};

TEST_F(MailDialogue, SendsTheCommandsOfTheDialogueInOrder) {
    client.setRecipient(QStringLiteral("you@example.com;other@example.org"));
    // A line holding only a dot would end the message in SMTP, so the client must double it. The
    // server therefore sees "..".
    client.setMessage(QStringLiteral("line one\n.\nline three"));
    send();
    EXPECT_EQ(events.successes, 1);
    EXPECT_EQ(server.received, (QList<QByteArray>{"EHLO example.com", "MAIL FROM: <me@example.com>",
                                                  "RCPT TO: <you@example.com>", "RCPT TO: <other@example.org>",
                                                  "DATA", "QUIT"}));
    ASSERT_GE(server.messageLines.size(), 3);
    // Only the last three lines are compared, because the message's headers come before them.
    EXPECT_EQ(server.messageLines.mid(server.messageLines.size() - 3), (QList<QByteArray>{"line one", "..", "line three"}));
    EXPECT_EQ(events.statuses, (QStringList{lggMConnectingToSMTPServer + QStringLiteral(" (127.0.0.1)..."),
                                            lggMInitializingCommunications, lggMSendingSenderInformation,
                                            lggMSendingRecipientInformation, lggMSendingMessage,
                                            lggMTransmissionComplete, lggMClosingConnection}));
    EXPECT_EQ(events.progress.last(), 100);
}

TEST_F(MailDialogue, RepliesSplitMidLineAreReadLineByLine) {
    // A multi-line greeting in two reads, and replies cut inside their lines.
    server.greeting = "220-first line of a long gre|eting\r\n220 ready\r\n";
    // A bar marks where the server cuts its reply and is not sent. "250-hel|lo" breaks a line in
    // its text, "250 HE|LP" makes one read hold the end of one line and the start of the next, and
    // "25|0" splits the reply code itself. The client must collect bytes until a line is complete
    // before it judges the code.
    server.answer = [](const QByteArray& line) -> QByteArray {
        const QByteArray command = line.left(4);
        if (command == "EHLO") return "250-hel|lo\r\n250 HE|LP\r\n";
        if (command == "MAIL") return "25|0 sender ok\r\n";
        if (command == "DATA") return "354 go|\r\n";
        return ScriptedSmtpServer::standardAnswer(line);
    };
    send();
    EXPECT_EQ(events.failures, QStringList());
    EXPECT_EQ(events.successes, 1);
    EXPECT_EQ(server.received.first(), QByteArray("EHLO example.com"));
}

TEST_F(MailDialogue, AServerThatRefusesEhloIsGreetedWithHelo) {
    server.answer = [](const QByteArray& line) -> QByteArray {
        // A refused EHLO is not yet a failure: the client falls back to HELO on the same
        // connection and carries on with MAIL FROM.
        if (line.startsWith("EHLO")) return "502 5.5.1 Command not implemented\r\n";
        return ScriptedSmtpServer::standardAnswer(line);
    };
    send();
    EXPECT_EQ(events.successes, 1);
    EXPECT_EQ(server.received.mid(0, 3), (QList<QByteArray>{"EHLO example.com", "HELO example.com", "MAIL FROM: <me@example.com>"}));
}

TEST_F(MailDialogue, ARefusingGreetingGivesOneFailureWithTheServersText) {
    server.greeting = "554 5.3.2 Service refused\r\n";
    send();
    // The server's line is passed on with its code and a single line end.
    EXPECT_EQ(events.failures, QStringList{QStringLiteral("554 5.3.2 Service refused\r\n")});
}

TEST_F(MailDialogue, AConnectionClosedWithoutGreetingFailsAtOnce) {
    server.greeting.clear();
    // With no greeting to send, the server closes straight after accepting. The client must report
    // the closed connection itself, not a timeout.
    server.closeAfterGreeting = true;
    send();
    EXPECT_EQ(events.failures, QStringList{gErrConnectionClosed + QStringLiteral("\r\n")});
}

TEST_F(MailDialogue, ARefusedConnectionFailsAtOnceWithTheSystemsText) {
    QTcpServer closed;
    // Port 0 lets the system choose a free port. Once the listener is closed nothing answers
    // there, so the connection is refused.
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 port = closed.serverPort();
    closed.close();
    client.setSMTPPort(port);
    send();
    ASSERT_EQ(events.failures.size(), 1);
    // The text comes from the system and not from the mail texts, so only its key word is looked
    // for.
    EXPECT_TRUE(events.failures[0].contains(QStringLiteral("refused"), Qt::CaseInsensitive)) << events.failures[0].toStdString();
}

TEST_F(MailDialogue, ARecipientRefusedOrASilentServerEndTheSend) {
    server.answer = [](const QByteArray& line) -> QByteArray {
        if (line.startsWith("RCPT")) return "550 5.1.1 No such user\r\n";
        return ScriptedSmtpServer::standardAnswer(line);
    };
    send();
    EXPECT_EQ(events.failures, QStringList{QStringLiteral("550 5.1.1 No such user\r\n")});
    // A refused recipient ends the send, but the client still takes leave with QUIT and sends no
    // DATA.
    EXPECT_EQ(server.received.last(), QByteArray("QUIT"));

    ScriptedSmtpServer silent;
    silent.answer = [](const QByteArray& line) -> QByteArray {
        // An empty answer means that the server stays silent. The dialogue runs normally up to
        // DATA and then stalls.
        return line == "DATA" ? QByteArray() : ScriptedSmtpServer::standardAnswer(line);
    };
    clsSendMail other;
    ClientEvents otherEvents(other);
    setUpForLoopback(other, silent.port());
    // One second, so that the wait for the missing answer ends soon.
    other.setMessageTimeout(1);
    other.Send();
    ASSERT_TRUE(otherEvents.waitForEnd());
    EXPECT_EQ(otherEvents.failures, QStringList{gErrTimeout + QStringLiteral("\r\n")});
}

TEST_F(MailDialogue, LogsInByThePromptsOrderWithoutBreakingLongCredentials) {
    const QString user = QStringLiteral("a.very.long.user.name.for.the.login@mail.example.com");
    // 59 bytes become 80 Base64 characters, more than the 76 at which MIME breaks a line. A break
    // would send the last two bytes as a separate line, which the server would take for the next
    // command.
    const QString password = QStringLiteral("a password longer than fifty-seven bytes, so no line break!");
    QList<QByteArray> answers;
    serveTls(server);
    server.answer = ScriptedSmtpServer::offeringTls([&](const QByteArray& line) -> QByteArray {
        // Neither prompt asks for a user name or a password in so many words. The client must
        // answer the first with the name and the second with the password, whatever they say.
        if (line == "AUTH LOGIN") return "334 V2hvIGFyZSB5b3U/\r\n";  // "Who are you?"
        // Base64 contains no blanks, which sets the credentials apart from commands with an
        // argument. The limit of two lets the later DATA and QUIT, which have no blank either,
        // reach the standard answers.
        if (answers.size() < 2 && !line.contains(' ')) {
            answers << line;
            return answers.size() == 1 ? "334 U2VjcmV0\r\n" : "235 2.7.0 Accepted\r\n";  // "Secret"
        }
        return ScriptedSmtpServer::standardAnswer(line);
    });
    client.setUseAuthentication(true);
    client.setUsername(user);
    client.setPassword(password);
    send();
    EXPECT_EQ(events.successes, 1);
    ASSERT_EQ(answers.size(), 2);
    EXPECT_EQ(mail::DecodeBase64(answers[0]), user.toUtf8());
    EXPECT_EQ(mail::DecodeBase64(answers[1]), password.toUtf8());
    EXPECT_TRUE(events.statuses.contains(lggMHostLoginOK));
    // EHLO is sent again after STARTTLS, because what a server offers before encryption no longer
    // counts afterwards. The login follows only in the encrypted part.
    EXPECT_EQ(server.received.mid(0, 3), (QList<QByteArray>{"EHLO example.com", "STARTTLS", "EHLO example.com"}));
    EXPECT_EQ(server.receivedEncrypted.mid(0, 2), (QList<QByteArray>{"EHLO example.com", "AUTH LOGIN"}));
    for (const QString& status : events.statuses) EXPECT_FALSE(status.contains(password));
}

TEST_F(MailDialogue, ALoginNotAnsweredInTimeIsOneFailure) {
    serveTls(server);
    server.answer = ScriptedSmtpServer::offeringTls([](const QByteArray& line) -> QByteArray {
        if (line == "AUTH LOGIN") return "334 VXNlcm5hbWU6\r\n";
        if (line.startsWith("QUIT")) return "221 Bye\r\n";
        // The silence falls within the login, so the failure carries the login's text and not
        // gErrTimeout, which silence after DATA gives.
        return {};  // the server never answers the user name
    });
    client.setUseAuthentication(true);
    client.setUsername(QStringLiteral("user"));
    send();
    EXPECT_EQ(events.failures, QStringList{lggMHostLoginFailed + QStringLiteral("\r\n")});
    EXPECT_TRUE(events.statuses.contains(lggMHostLoginFailed));
}

TEST_F(MailDialogue, WithAuthenticationTickedOnlyAnEncryptedConnectionCarriesTheMessageWithOrWithoutLogin) {
    // clearCommands lists what the server may see before encryption. Where the message must not be
    // sent, that is the whole conversation.
    struct Case {
        const char* server;
        bool tls;
        ScriptedSmtpServer::Answer answer;
        bool sent;
        QList<QByteArray> clearCommands;
    };
    // The first two servers cannot encrypt, so the client leaves with QUIT before naming the
    // sender. The third encrypts but offers no login, and there the message goes out without one.
    const Case cases[] = {
        {"offers no STARTTLS", false, &ScriptedSmtpServer::standardAnswer, false, {"EHLO example.com", "QUIT"}},
        {"refuses EHLO, so HELO follows", false,
         [](const QByteArray& line) -> QByteArray {
             if (line.startsWith("EHLO")) return "502 5.5.1 Command not implemented\r\n";
             return ScriptedSmtpServer::standardAnswer(line);
         },
         false, {"EHLO example.com", "HELO example.com", "QUIT"}},
        {"encrypts but offers no login", true,
         [](const QByteArray& line) -> QByteArray {
             // Both EHLOs, before and after encryption, get this same answer. It names no AUTH, so
             // the client has no login to use.
             if (line.startsWith("EHLO")) return "250-hello\r\n250 STARTTLS\r\n";
             if (line == "STARTTLS") return "220 go ahead\r\n";
             return ScriptedSmtpServer::standardAnswer(line);
         },
         true, {"EHLO example.com", "STARTTLS"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        ScriptedSmtpServer peer;
        if (c.tls) serveTls(peer);
        peer.answer = c.answer;
        clsSendMail sender;
        ClientEvents ended{sender};
        setUpForLoopback(sender, peer.port());
        sender.setUseAuthentication(true);
        sender.setUsername(QStringLiteral("user"));
        sender.setPassword(QStringLiteral("secret"));
        sender.Send();
        ASSERT_TRUE(ended.waitForEnd());
        EXPECT_EQ(ended.failures.size() + ended.successes, 1) << "exactly one outcome";
        if (c.sent) {
            EXPECT_EQ(ended.successes, 1);
            // The skipped login is not silent: a status line tells that the send continues without
            // it.
            EXPECT_TRUE(ended.statuses.contains(lggMLoginNotSupportedByHostContinuing));
        } else {
            EXPECT_EQ(ended.failures, QStringList{gErrNoSecureConnection + QStringLiteral("\r\n")});
        }
        // Encrypted lines follow the clear ones, so taking their number off the end leaves the
        // clear part. With EHLO, STARTTLS and n encrypted lines, the first 2 + n - n = 2 remain.
        const QList<QByteArray> inClear = peer.received.mid(0, peer.received.size() - peer.receivedEncrypted.size());
        EXPECT_EQ(inClear, c.clearCommands) << "nothing of the message in clear";
        EXPECT_EQ(peer.receivedEncrypted.isEmpty(), !c.sent);
        // Without an offer, no login may be tried, not even over the encrypted connection.
        for (const QByteArray& line : peer.receivedEncrypted) EXPECT_FALSE(line.startsWith("AUTH"));
    }
}

TEST_F(MailDialogue, WithoutAServerTheExchangerOfTheOwnDomainIsAsked) {
    DnsResponder dnsServer;
    // Answers the query with a single mail exchanger, "localhost" at preference 10, which leads
    // the client back to the scripted server.
    dnsServer.script = [](const QByteArray& query) -> QList<DnsResponder::Datagram> {
        return {{DnsResponder::replyHead(query, 1) + DnsResponder::mxRecord(10, DnsResponder::wireName(QStringLiteral("localhost")))}};
    };
    dns->config = {{{QStringLiteral("127.0.0.1"), dnsServer.port()}}, QStringLiteral("corp.example.com")};
    // Only the host is emptied. The port from the setup stays, so the exchanger found is contacted
    // at the scripted server's port.
    client.setSMTPHost({});
    send();
    EXPECT_EQ(events.successes, 1);
    // value(0) gives an empty query if none arrived, so the comparison fails instead of reading
    // past the list.
    EXPECT_EQ(DnsResponder::questionName(dnsServer.queries.value(0)), QStringLiteral("corp.example.com"));
    EXPECT_EQ(events.statuses.first(), lggMPerformingMXQuery);
    EXPECT_EQ(client.SMTPHost(), QStringLiteral("localhost"));

    // No DNS server in the configuration: a status line, and the send fails with the host text.
    dns->config = {};
    // A new client is needed, because the first one now holds the exchanger it found as its host
    // and would not ask again.
    clsSendMail other;
    ClientEvents otherEvents(other);
    setUpForLoopback(other, server.port());
    other.setSMTPHost({});
    other.Send();
    ASSERT_TRUE(otherEvents.waitForEnd());
    EXPECT_TRUE(otherEvents.statuses.contains(QStringLiteral("No DNS entries found, MX Query cannot contine.")));
    EXPECT_EQ(otherEvents.failures, QStringList{gErrInvalidSmtpHost + QStringLiteral("\r\n")});
}

TEST_F(MailDialogue, AKeptConnectionServesTheNextSend) {
    ClientEvents connectEvents(client);
    bool connected = false;
    QObject::connect(&client, &clsSendMail::ConnectFinished, [&](bool ok) { connected = ok; });
    // A connection opened by Connect belongs to the caller: the send uses it and leaves it open,
    // which the single connection and the missing QUIT show. Only Disconnect ends it.
    client.Connect();
    ASSERT_TRUE(spinUntil([&] { return connected; }));
    send();
    EXPECT_EQ(events.successes, 1);
    EXPECT_EQ(server.connections, 1);
    EXPECT_FALSE(server.received.contains("QUIT"));
    client.Disconnect();
    // QUIT travels through the event loop, so it has to be waited for and cannot be checked right
    // after the call.
    ASSERT_TRUE(spinUntil([&] { return server.received.contains("QUIT"); }));
}

TEST_F(MailDialogue, LogsInToPop3FirstOverTlsOnly) {
    // The same scripted server class plays POP3 here, since only the greeting and the answers
    // differ.
    ScriptedSmtpServer pop3;
    serveTls(pop3);
    pop3.greeting = "+OK POP3 ready\r\n";
    pop3.answer = [](const QByteArray& line) -> QByteArray {
        if (line == "PASS wrong") return "-ERR invalid password\r\n";
        // Also the answer to STLS, which lets the client start the encryption.
        return "+OK\r\n";
    };
    // Each client logs in to POP3 with its password, then sends over SMTP.
    const auto sendAfterPop3 = [&](const QString& password) {
        clsSendMail sender;
        ClientEvents senderEvents(sender);
        setUpForLoopback(sender, server.port());
        sender.setUsePopAuthentication(true);
        sender.setPOP3Host(QStringLiteral("127.0.0.1"));
        // The POP3 port comes from the shared constants, not from a setter of the client, and must
        // be in place before Send.
        constants->pop3Port = pop3.port();
        sender.setUsername(QStringLiteral("user"));
        sender.setPassword(password);
        sender.Send();
        // The fatal form of this check cannot be used in a function that returns a value. The
        // recorded events are returned even if the wait fails.
        EXPECT_TRUE(senderEvents.waitForEnd());
        return senderEvents;
    };
    const ClientEvents loggedIn = sendAfterPop3(QStringLiteral("right"));
    EXPECT_EQ(loggedIn.failures, QStringList());
    EXPECT_TRUE(loggedIn.statuses.contains(QStringLiteral("POP3 Authentication Successful...")));
    EXPECT_EQ(pop3.received, (QList<QByteArray>{"STLS", "USER user", "PASS right", "QUIT"}));
    // STLS is missing here because it goes out before the encryption, while the name and the
    // password appear only after it.
    EXPECT_EQ(pop3.receivedEncrypted, (QList<QByteArray>{"USER user", "PASS right", "QUIT"}));
    EXPECT_EQ(server.connections, 1);

    EXPECT_EQ(sendAfterPop3(QStringLiteral("wrong")).failures, QStringList{QStringLiteral("-ERR invalid password\r\n")});
    EXPECT_EQ(server.connections, 1);  // no SMTP connection after a refused POP3 login

    // A server that knows no STLS never receives the user name or the password.
    pop3.received.clear();
    pop3.answer = [](const QByteArray& line) -> QByteArray {
        return line == "STLS" ? "-ERR Unknown command\r\n" : "+OK\r\n";
    };
    // Once STLS is refused the client goes straight to QUIT. The SMTP server's count stays at 1,
    // from the first login, so no mail was attempted.
    EXPECT_EQ(sendAfterPop3(QStringLiteral("right")).failures, QStringList{gErrPop3NoSecureConnection + QStringLiteral("\r\n")});
    EXPECT_EQ(pop3.received, (QList<QByteArray>{"STLS", "QUIT"}));
    EXPECT_EQ(server.connections, 1);
}
