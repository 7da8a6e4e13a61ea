// The MX lookup against a real DNS server (dnsmasq) on loopback.

#include "mail/MxLookup.h"
#include "tests/mail/support/MailTestSupport.h"
#include "tests/mail/support/Peers.h"

using namespace mailtest;

// Checks the lookup against the replies of a dnsmasq process, started per test with the records it
// should serve. The helper points the resolver configuration at the peer's port, runs a fresh
// lookup and spins the event loop until it finishes or fails. A finished search without a result
// comes back as an empty string, a failure as an unset optional.
class DnsPeerTest : public MailTest {
protected:
    std::optional<QString> lookUp(quint16 port, const QString& configuredDomain, const QString& domain, QString* failure = nullptr) {
        dns->config = {{{QStringLiteral("127.0.0.1"), port}}, configuredDomain};
        mail::MxLookup lookup;
        std::optional<QString> host, failed;
        QObject::connect(&lookup, &mail::MxLookup::finished, [&](const QString& h) { host = h; });
        QObject::connect(&lookup, &mail::MxLookup::failed, [&](const QString& f) { failed = f; });
        lookup.start(domain);
        EXPECT_TRUE(spinUntil([&] { return host || failed; }));
        // A failure is an error of the test unless the caller passed a place for its text.
        EXPECT_FALSE(failed && !failure) << failed->toStdString();
        if (failure && failed) *failure = *failed;
        return host;
    }
};

TEST_F(DnsPeerTest, FindsTheExchangerOfTheLowestPreference) {
    // The best record stands in the middle, so taking the first or the last would be noticed.
    DnsmasqPeer peer({QStringLiteral("--mx-host=example.com,mx20.example.com,20"),
                      QStringLiteral("--mx-host=example.com,mx10.example.com,10"),
                      QStringLiteral("--mx-host=example.com,mx40000.example.com,40000")});
    ASSERT_TRUE(peer.ready()) << peer.problem().toStdString();
    EXPECT_EQ(lookUp(peer.port(), QStringLiteral("example.com"), QStringLiteral("example.com")), QStringLiteral("mx10.example.com"));
}

TEST_F(DnsPeerTest, ClimbsFromTheOwnDomainToItsParents) {
    // The local option makes dnsmasq answer for example.com itself and not forward unknown names
    // to another server.
    DnsmasqPeer peer({QStringLiteral("--mx-host=example.com,mail.example.com,5"), QStringLiteral("--local=/example.com/")});
    ASSERT_TRUE(peer.ready()) << peer.problem().toStdString();
    EXPECT_EQ(lookUp(peer.port(), QStringLiteral("desk.corp.example.com"), {}), QStringLiteral("mail.example.com"));
    // Outside the computer's own base domain nothing is climbed.
    EXPECT_EQ(lookUp(peer.port(), QStringLiteral("desk.corp.example.com"), QStringLiteral("sub.other.org")), QString());
}
