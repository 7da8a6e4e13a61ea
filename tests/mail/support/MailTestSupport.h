#pragma once
// Shared pieces of the mail tests: the texts and fakes every test installs, a recorder of the
// client's events, and a wait that runs the event loop.

#include "mail/SmtpConstants.h"
#include "mail/clsSendMail.h"
#include "runtime/registry/Registry.h"
#include "runtime/os/Services.h"
#include "tests/mail/support/Peers.h"
#include "tests/support/FakeOsServices.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace mailtest {

/// Runs the event loop until `done` answers true or `timeoutMs` passed; answers `done()`.
bool spinUntil(const std::function<bool()>& done, int timeoutMs = 10000);

class ScriptedSmtpServer;

/// English interface texts, the mail error texts, an in-memory secret store, a resolver
/// configuration that names nothing (the machine's own is never read) and short budgets for the
/// steps of the mail dialogue.
class MailTest : public ::testing::Test {
protected:
    MailTest();
    /// The fixed values of the mail dialogue while the test runs (the login's answers within
    /// 1.5 s, the reply to QUIT within 1 s); a test changes them here (a server's own POP3
    /// port, a bound on the whole send).
    std::shared_ptr<mail::SmtpConstants> constants = std::make_shared<mail::SmtpConstants>(
        mail::SmtpConstants{.budgets = {.loginMs = 1500, .quitMs = 1000}});
    std::shared_ptr<testsupport::FakeSecretStore> secrets = std::make_shared<testsupport::FakeSecretStore>();
    std::shared_ptr<testsupport::FakeDnsConfiguration> dns = std::make_shared<testsupport::FakeDnsConfiguration>();

    /// A test CA and a server certificate for 127.0.0.1 and localhost, made on first use; from
    /// then on the clients trust that CA (and no other) for the rest of the test.
    const TestCertificates& certificates();
    /// Lets the scripted server agree to STARTTLS (or STLS) with the test certificate.
    void serveTls(ScriptedSmtpServer& server);

private:
    std::unique_ptr<TestCertificates> certificates_;
    std::unique_ptr<TrustedCa> trust_;
    os::ScopedService<os::SecretStore, &os::Services::setSecrets> secretsScope_{secrets};
    os::ScopedService<os::DnsConfiguration, &os::Services::setDnsConfiguration> dnsScope_{dns};
    registry::Scoped<mail::SmtpConstants> constantsScope_{constants};
};

/// Records the events of one client.
struct ClientEvents {
    explicit ClientEvents(clsSendMail& client);
    QStringList statuses;
    QStringList failures;
    int successes = 0;
    int ended = 0;
    QList<int> progress;
    /// Waits until the send has ended (SendEnded), or the `sends` sends of the client so far.
    bool waitForEnd(int timeoutMs = 15000, int sends = 1);
};

/// A client set up as the mail service sets it for a send to 127.0.0.1:`port`.
void setUpForLoopback(clsSendMail& client, quint16 port, const QString& to = QStringLiteral("you@example.com"));

}  // namespace mailtest
