// The MX query's message, the reading of replies and the lookup's domain rules.

#include "mail/modMXQuery.h"
#include "runtime/os/DnsConfiguration.h"
#include "runtime/vb/VbError.h"
#include "tests/mail/support/DnsResponder.h"

#include <gtest/gtest.h>

using namespace modMXQuery;
using mailtest::DnsResponder;

namespace {

// Builds DNS messages by hand and checks, without a socket, what the query builder writes, what
// the answer parser takes from a reply and which domains a lookup may ask for. Replies start from
// a head made out of a real query, so the question's name stands at offset 12, where compressed
// names can point to it. A case then appends finished records, or patches the header when it lays
// out a record itself. Malformed input goes through a helper that turns the thrown error into its
// text for comparison.
QByteArray queryFor(const QString& domain) { return BuildQuery(0x4242, domain, kTypeMX); }

// The answer count comes from the list, so a case that starts from an empty list and appends a
// record itself must set the count afterwards.
QByteArray replyWith(const QList<QByteArray>& records, const QString& domain = QStringLiteral("example.com")) {
    QByteArray reply = DnsResponder::replyHead(queryFor(domain), quint16(records.size()));
    for (const QByteArray& r : records) reply += r;
    return reply;
}

// A reply that parses without an error yields an empty string, so the comparison with an expected
// text fails for it. The header must be readable even when the records behind it are broken.
QString parseError(const QByteArray& reply) {
    try {
        ParseMXAnswer(reply, ReadReplyHeader(reply)->answerCount);
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), kErrMXQuery);
        EXPECT_EQ(e.source(), kErrSource);
        return e.description();
    }
    return {};
}

}  // namespace

TEST(MXQueryWire, TheQueryMessage) {
    const QByteArray query = BuildQuery(0xBEEF, QStringLiteral("mail.example.com"), kTypeMX);
    // The explicit length keeps the zero bytes, which would otherwise end the literal: 12 for the
    // header, 18 for the name (5 + 8 + 4 + 1) and 4 for type and class. The literal is split
    // before "example" and "com" because e and c are hex digits and would be drawn into the
    // escape.
    const QByteArray expected("\xBE\xEF\x01\x00\x00\x01\x00\x00\x00\x00\x00\x00"
                              "\x04mail\x07""example\x03""com\x00\x00\x0F\x00\x01", 12 + 18 + 4);
    EXPECT_EQ(query, expected);
    EXPECT_EQ(ReverseName(QStringLiteral("192.0.2.7")), QStringLiteral("7.2.0.192.in-addr.arpa"));
}

TEST(MXQueryWire, TakesTheLowestPreferenceAndTheFirstOfEqualOnes) {
    const auto mx = [](quint16 preference, const char* name) {
        return DnsResponder::mxRecord(preference, DnsResponder::wireName(QString::fromLatin1(name)));
    };
    EXPECT_EQ(ParseMXAnswer(replyWith({mx(20, "b.example.com"), mx(10, "a.example.com")}), 2), QStringLiteral("a.example.com"));
    EXPECT_EQ(ParseMXAnswer(replyWith({mx(10, "first.example.com"), mx(10, "second.example.com")}), 2),
              QStringLiteral("first.example.com"));
    // 40000 does not fit a signed 16-bit number; read as one it would be -25536 and win over 10.
    EXPECT_EQ(ParseMXAnswer(replyWith({mx(40000, "far.example.com"), mx(10, "near.example.com")}), 2),
              QStringLiteral("near.example.com"));
    // Records of another type come first in a valid reply: they are passed over by their length.
    const QByteArray cname = DnsResponder::record(5, DnsResponder::wireName(QStringLiteral("alias.example.net")));
    EXPECT_EQ(ParseMXAnswer(replyWith({cname, mx(5, "mx.example.net")}), 2), QStringLiteral("mx.example.net"));
    EXPECT_EQ(ParseMXAnswer(replyWith({cname}), 1), QString());
}

TEST(MXQueryWire, ReadsCompressedNamesWherePointersLeadAnywhereInTheReply) {
    // The exchange name ends with a pointer to a name placed after offset 255.
    QByteArray reply = replyWith({});
    reply[7] = 1;  // ANCOUNT 1
    // C1 2C is a pointer: the two top bits mark it and the other 14 give 0x012C, offset 300, up to
    // which the reply is padded below. The low byte alone would lead to offset 44.
    QByteArray record = DnsResponder::mxRecord(1, QByteArray("\x04mail\xC1\x2C", 7));
    reply += record;
    while (reply.size() < 300) reply += '\0';
    reply += DnsResponder::wireName(QStringLiteral("far.example.org"));
    EXPECT_EQ(ParseMXAnswer(reply, 1), QStringLiteral("mail.far.example.org"));
}

TEST(MXQueryWire, RefusesMalformedReplies) {
    const QByteArray toQuestion = replyWith({DnsResponder::mxRecord(1, QByteArray("\x02mx\xC0\x0C", 5))});
    QByteArray selfLoop = replyWith({});
    selfLoop[7] = 1;
    const int at = int(selfLoop.size());
    // The fixed 14 bytes are name pointer, type, class, time to live, data length 4 and
    // preference. The exchange pointer therefore starts at at + 14, and the length 4 covers the
    // preference and that pointer.
    selfLoop += QByteArray("\xC0\x0C\x00\x0F\x00\x01\x00\x00\x00\x10\x00\x04\x00\x01", 14);
    selfLoop += char(0xC0);
    selfLoop += char(at + 14);  // a pointer to itself
    // C7 FF points to offset 2047, far behind the end of this short reply.
    const QByteArray outside = replyWith({DnsResponder::mxRecord(1, QByteArray("\x02mx\xC7\xFF", 5))});
    // A label holds at most 63 bytes; a length byte of 64 already sets one of the two top bits
    // that tell labels from pointers.
    const QByteArray longLabel = replyWith({DnsResponder::mxRecord(1, QByteArray(1, char(64)) + QByteArray(64, 'a') + '\0')});
    const QByteArray reserved = replyWith({DnsResponder::mxRecord(1, QByteArray("\x80xx", 3))});
    QByteArray cut = replyWith({DnsResponder::mxRecord(1, DnsResponder::wireName(QStringLiteral("mx.example.com")))});
    // The cut falls inside the exchange name, so its lengths promise more bytes than are left.
    cut.chop(6);
    for (const QByteArray& reply : {selfLoop, outside, longLabel, reserved, cut})
        EXPECT_EQ(parseError(reply), kMalformedReply);
    // A pointer back to the question's name is followed.
    EXPECT_EQ(ParseMXAnswer(toQuestion, 1), QStringLiteral("mx.example.com"));
}

TEST(MXQueryWire, ClimbsToParentDomainsDownToTheBaseDomain) {
    EXPECT_EQ(ParentDomain(QStringLiteral("mail.corp.example.com"), QStringLiteral("example.com")),
              QStringLiteral("corp.example.com"));
    EXPECT_EQ(ParentDomain(QStringLiteral("corp.example.com"), QStringLiteral("example.com")), QStringLiteral("example.com"));
    // Climbing ends at the base domain: it has no parent to ask, and neither has a domain outside
    // it or one without a known base.
    EXPECT_EQ(ParentDomain(QStringLiteral("example.com"), QStringLiteral("example.com")), std::nullopt);
    EXPECT_EQ(ParentDomain(QStringLiteral("other.org"), QStringLiteral("example.com")), std::nullopt);
    EXPECT_EQ(ParentDomain(QStringLiteral("a.example.com"), QString()), std::nullopt);
}

TEST(MXQueryWire, ServersAndDomainsOfTheConfiguration) {
    const os::ResolverConfiguration config = os::ResolvConfDnsConfiguration::parse(QStringLiteral(
        "# comment\nnameserver 127.0.0.1\nnameserver ::1\nnameserver dns.example.com\n"
        "nameserver 300.1.1.1\nnameserver 10.0.0.1%eth0\nnameserver fe80::1%eth0\n"
        "search first.example.com second.example.com\ndomain mail.corp.example.com\n"));
    // A name, an address out of range and a scope on an IPv4 address are no server addresses.
    ASSERT_EQ(config.servers.size(), 3);
    EXPECT_EQ(config.servers[1].address, QStringLiteral("::1"));
    EXPECT_EQ(config.servers[2].address, QStringLiteral("fe80::1%eth0"));
    EXPECT_EQ(config.servers[0].port, 53);
    EXPECT_EQ(config.domain, QStringLiteral("mail.corp.example.com"));  // the last line wins
    // The later line wins in this order too, and of a search list the first name counts.
    EXPECT_EQ(os::ResolvConfDnsConfiguration::parse(QStringLiteral("domain a.example.com\nsearch b.example.org c.net\n")).domain,
              QStringLiteral("b.example.org"));

    const DnsInfo info = GetDNSInfo(config);
    EXPECT_EQ(info.defaultDomain, QStringLiteral("mail.corp.example.com"));
    // The base domain is the last two labels of the default domain.
    EXPECT_EQ(info.baseDomain, QStringLiteral("example.com"));
    // Without a domain: the first server's own name (asked from it) gives the domain.
    const DnsInfo fromServer = GetDNSInfo({{{QStringLiteral("127.0.0.1"), 53}}, {}}, QStringLiteral("ns1.corp.example.com"));
    EXPECT_EQ(fromServer.defaultDomain, QStringLiteral("corp.example.com"));
    EXPECT_EQ(fromServer.baseDomain, QStringLiteral("example.com"));
    EXPECT_EQ(TrimNull(QStringLiteral("abc")), QStringLiteral("abc"));
    // The text ends at the null character, and the blanks around what is left are trimmed.
    EXPECT_EQ(TrimNull(QString(QStringLiteral(" ab ")) + QChar(0) + QStringLiteral("zz")), QStringLiteral("ab"));
}
