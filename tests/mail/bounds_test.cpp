// Servers that misbehave on purpose: each send ends within its bound, with exactly one failure
// that says why, and the program keeps no more of what the server sent than its bounds allow.

#include "mail/MailErrorTexts.h"
#include "tests/mail/support/MailTestSupport.h"
#include "tests/mail/support/ScriptedSmtpServer.h"
#include "texts/InterfaceTexts.h"

#include <sys/resource.h>

using namespace mailtest;

namespace {

/// The most memory the process has held so far, in bytes.
qint64 peakMemory() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

}  // namespace

class MailBounds : public MailTest {};

TEST_F(MailBounds, AMisbehavingServerEndsTheSendWithOneFailureInTime) {
    constexpr qint64 kMemoryGrowthAllowed = 16 * 1024 * 1024;  // far below any flood of the cases
    const struct {
        const char* name;
        std::function<void(ScriptedSmtpServer&, clsSendMail&)> setUp;
        QString failure;  // the one failure's text
    } cases[] = {
        {"334 for ever",
         [this](ScriptedSmtpServer& server, clsSendMail& client) {
             serveTls(server);
             server.answer = ScriptedSmtpServer::offeringTls([](const QByteArray& line) -> QByteArray {
                 return line == "QUIT" ? "221 Bye\r\n" : "334 VXNlcm5hbWU6\r\n";
             });
             client.setUseAuthentication(true);
             client.setUsername(QStringLiteral("user"));
             client.setPassword(QStringLiteral("secret"));
         },
         lggMHostLoginFailed},
        {"an endless reply line",
         [](ScriptedSmtpServer& server, clsSendMail&) {
             server.answer = [](const QByteArray&) { return QByteArray(); };
             server.flood = ScriptedSmtpServer::Flood{"EHLO", "250-", QByteArray(4096, 'x')};
         },
         gErrReplyTooLong},
        {"an endless multi-line reply",
         [](ScriptedSmtpServer& server, clsSendMail&) {
             server.answer = [](const QByteArray&) { return QByteArray(); };
             server.flood = ScriptedSmtpServer::Flood{"EHLO", "", QByteArray("250-and more\r\n").repeated(300)};
         },
         gErrReplyTooLong},
        {"250- then 550 for the message",
         [](ScriptedSmtpServer& server, clsSendMail&) {
             server.dataAnswer = "250-2.0.0 Queued for now\r\n550 5.7.1 Refused after all\r\n";
         },
         QStringLiteral("250-2.0.0 Queued for now\r\n550 5.7.1 Refused after all")},
        {"all replies at once",
         [](ScriptedSmtpServer& server, clsSendMail&) {
             server.greeting = "220 test.example.com\r\n250 hello\r\n250 sender ok\r\n250 recipient ok\r\n"
                               "354 go ahead\r\n250 queued\r\n221 bye\r\n";
             server.answer = [](const QByteArray&) { return QByteArray(); };
         },
         gErrUnexpectedReply},
        {"replies that come ever later",
         [this](ScriptedSmtpServer& server, clsSendMail&) {
             // Each reply 400 ms after its command, well within a step's bound, not within the send's 1 s.
             server.answer = [](const QByteArray& line) { return "||||||||" + ScriptedSmtpServer::standardAnswer(line); };
             constants->budgets.sendMs = 1000;
         },
         gErrSendTookTooLong},
    };
    for (const auto& c : cases) {
        ScriptedSmtpServer server;
        clsSendMail client;
        ClientEvents events(client);
        setUpForLoopback(client, server.port());
        // Steps whose bounds the test would not live to see: a send that ends at all needed none.
        client.setConnectTimeout(mail::kMaxConnectTimeoutS);
        client.setMessageTimeout(mail::kMaxMessageTimeoutS);
        constants->budgets.sendMs = 0;  // the bound that follows from the send
        c.setUp(server, client);
        const qint64 memoryBefore = peakMemory();
        client.Send();
        ASSERT_TRUE(events.waitForEnd(4000 * testsupport::kLoaded)) << c.name << ": a step's bound was needed";
        EXPECT_EQ(events.ended, 1) << c.name;
        EXPECT_EQ(events.successes, 0) << c.name;
        EXPECT_EQ(events.failures, QStringList{c.failure + QStringLiteral("\r\n")}) << c.name;
        EXPECT_LT(peakMemory() - memoryBefore, kMemoryGrowthAllowed) << c.name;
        if (server.flood) {
            EXPECT_LT(server.flooded, server.flood->limit) << c.name << ": the client stopped reading";
        }
    }
}
