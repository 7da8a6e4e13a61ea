// The MX lookup against a DNS server in the test that answers with crafted replies.

#include "mail/MxLookup.h"
#include "tests/mail/support/DnsResponder.h"
#include "tests/mail/support/MailTestSupport.h"

using namespace mailtest;
using Datagram = DnsResponder::Datagram;

// Runs the MX lookup over real datagrams against a responder in the test process. A case sets a
// script that maps a received query to the datagrams sent back, starts the lookup and spins the
// event loop until one of its two signals has fired. The signal handlers store the outcome in two
// optionals, which have to be cleared before another run in the same case. The responder also
// records the queries, so a case can check which names were asked and in which order.
class MxLookupTest : public MailTest {
protected:
    DnsResponder server;
    mail::MxLookup lookup;
    // An unset host means that the lookup has not finished; a host set to an empty string means
    // that it finished without finding an exchanger. The checks below rely on this difference.
    std::optional<QString> host, failure;

    MxLookupTest() {
        dns->config = {{{QStringLiteral("127.0.0.1"), server.port()}}, QStringLiteral("example.com")};
        // Keeps the case of a silent server short, since it has to wait this time out.
        lookup.setReplyWaitMs(400);
        QObject::connect(&lookup, &mail::MxLookup::finished, [this](const QString& h) { host = h; });
        QObject::connect(&lookup, &mail::MxLookup::failed, [this](const QString& f) { failure = f; });
    }
    // A host or failure left from an earlier run would end the wait at once, before the new lookup
    // has answered.
    void run(const QString& domain) {
        lookup.start(domain);
        ASSERT_TRUE(spinUntil([this] { return host || failure; }));
    }
    static QByteArray mx(const QByteArray& query, quint16 preference, const char* name) {
        return DnsResponder::replyHead(query, 1) + DnsResponder::mxRecord(preference, DnsResponder::wireName(QString::fromLatin1(name)));
    }
};

TEST_F(MxLookupTest, AcceptsOnlyTheReplyWithTheQuerysIdFromTheServerAsked) {
    server.script = [](const QByteArray& query) -> QList<Datagram> {
        // The ID is the first two bytes, high byte first; the casts keep a byte above 127 from
        // turning negative.
        const int id = (quint8(query[0]) << 8) | quint8(query[1]);
        // Both false replies come first and carry preference 1, better than the 10 of the genuine
        // one, so accepting either would show in the host.
        return {{mx(query, 1, "spoofed.example.com"), true},  // the right ID from another port
                {DnsResponder::replyHead(query, 1, (id + 1) & 0xFFFF) + DnsResponder::mxRecord(1, DnsResponder::wireName(QStringLiteral("wrongid.example.com")))},
                {mx(query, 10, "mx.example.com")}};
    };
    run(QStringLiteral("example.com"));
    EXPECT_EQ(host, QStringLiteral("mx.example.com"));
    EXPECT_FALSE(failure);
    // Each query carries its own random ID.
    QSet<int> ids;
    for (int i = 0; i < 8; ++i) {
        host.reset();
        run(QStringLiteral("example.com"));
    }
    for (const QByteArray& q : server.queries) ids.insert((quint8(q[0]) << 8) | quint8(q[1]));
    // Random IDs may coincide, so the nine runs need not give nine different values; one fixed ID
    // would give a single value.
    EXPECT_GT(ids.size(), 4);
}

TEST_F(MxLookupTest, ClimbsToTheParentDomainWhileARepliesHasNoAnswer) {
    dns->config.domain = QStringLiteral("mail.corp.example.com");
    server.script = [](const QByteArray& query) -> QList<Datagram> {
        if (DnsResponder::questionName(query) == QStringLiteral("example.com")) return {{mx(query, 5, "mx.example.com")}};
        return {{DnsResponder::replyHead(query, 0)}};
    };
    // An empty domain asks for the configured one.
    run({});
    EXPECT_EQ(host, QStringLiteral("mx.example.com"));
    QStringList asked;
    for (const QByteArray& q : server.queries) asked << DnsResponder::questionName(q);
    // Each step drops the first label, and the climb stops at the first name that has an answer.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("mail.corp.example.com"), QStringLiteral("corp.example.com"),
                                  QStringLiteral("example.com")}));
}

TEST_F(MxLookupTest, EndsWithoutAnExchangerWhenNothingIsFound) {
    server.script = [](const QByteArray& query) -> QList<Datagram> { return {{DnsResponder::replyHead(query, 0)}}; };
    run(QStringLiteral("other.org"));  // outside the base domain: no climbing
    // Compares equal only if the lookup really finished, with an empty name; after a failure the
    // optional would be unset.
    EXPECT_EQ(host, QString());
    EXPECT_EQ(server.queries.size(), 1);
}

TEST_F(MxLookupTest, FailuresHaveTheLookupsTexts) {
    const struct {
        const char* name;
        std::function<QList<Datagram>(const QByteArray&)> script;
        QString domain;
        QString text;
    } cases[] = {
        {"silence", [](const QByteArray&) { return QList<Datagram>{}; }, QStringLiteral("example.com"), modMXQuery::kProblemReceiving},
        {"pointer loop", [](const QByteArray& q) {
             QByteArray reply = DnsResponder::replyHead(q, 1);
             // The sum is the pointer's own offset: 12 bytes of record head, 2 of preference and 3
             // for the label stand before it. With a head of 29 bytes it is 46, which fits the
             // pointer's low byte.
             const int pointerAt = int(reply.size()) + 12 + 2 + 3;  // record head, preference, "mx"
             reply += DnsResponder::mxRecord(1, QByteArray("\x02mx\xC0", 4) + char(pointerAt));
             return QList<Datagram>{{reply}};
         }, QStringLiteral("example.com"), modMXQuery::kMalformedReply},
        {"pointer outside the reply", [](const QByteArray& q) {
             // C3 FF points to offset 1023, behind the end of the reply.
             return QList<Datagram>{{DnsResponder::replyHead(q, 1) + DnsResponder::mxRecord(1, QByteArray("\x02mx\xC3\xFF", 5))}};
         }, QStringLiteral("example.com"), modMXQuery::kMalformedReply},
        {"short domain", nullptr, QStringLiteral("a.io"), modMXQuery::kNoValidDomain},
    };
    for (const auto& c : cases) {
        host.reset();
        failure.reset();
        server.script = c.script;
        run(c.domain);
        EXPECT_EQ(failure, c.text) << c.name;
        EXPECT_FALSE(host) << c.name;
    }
    // The host is still unset, as the last case has just checked, so clearing the failure is
    // enough.
    failure.reset();
    dns->config.servers.clear();
    run(QStringLiteral("example.com"));
    EXPECT_EQ(failure, modMXQuery::kNoDnsEntries);
}

TEST_F(MxLookupTest, WithoutAConfiguredDomainTheServersOwnNameGivesIt) {
    dns->config.domain.clear();
    server.script = [](const QByteArray& query) -> QList<Datagram> {
        // The first query is a reverse lookup of the server's address. The name it returns loses
        // its first label and becomes the domain of the MX query that follows.
        if (DnsResponder::questionType(query) == modMXQuery::kTypePTR)
            return {{DnsResponder::replyHead(query, 1) + DnsResponder::record(12, DnsResponder::wireName(QStringLiteral("ns1.corp.example.com")))}};
        return {{mx(query, 1, "mx.corp.example.com")}};
    };
    run({});
    EXPECT_EQ(host, QStringLiteral("mx.corp.example.com"));
    ASSERT_EQ(server.queries.size(), 2);
    EXPECT_EQ(DnsResponder::questionName(server.queries[0]), QStringLiteral("1.0.0.127.in-addr.arpa"));
    EXPECT_EQ(DnsResponder::questionName(server.queries[1]), QStringLiteral("corp.example.com"));

    // A server without a registered name: no domain to ask for.
    host.reset();
    server.queries.clear();
    server.script = [](const QByteArray& query) -> QList<Datagram> { return {{DnsResponder::replyHead(query, 0)}}; };
    run({});
    // With no name for the server and no configured domain, the lookup ends as a failure, not as a
    // finished search without a result.
    EXPECT_EQ(failure, modMXQuery::kNoValidDomain);
}
