/*
 * Builds DNS queries as raw bytes and reads MX and PTR answers out of the replies; it sends
 * nothing itself. GetDNSInfo supplies servers and domains, BuildQuery makes the packet, and
 * ReadReplyHeader yields the answer count that ParseMXAnswer or ParsePTRAnswer is then given.
 * ParentDomain gives the next shorter name to ask for. Reply bytes are read at checked positions,
 * and a malformed reply ends in a thrown VbError. No state is kept between calls; a position
 * passed by reference walks through the reply.
 */
#include "mail/modMXQuery.h"

#include "runtime/vb/VbError.h"

#include <QStringList>

namespace modMXQuery {
namespace {

constexpr int kHeaderSize = 12;
constexpr int kMaxLabel = 63;
// Pointers in a reply can form a circle; this limit ends the walk.
constexpr int kMaxPointers = 64;
constexpr int kMaxNameLength = 255;

// Counts, lengths and offsets come from the reply itself, so a position outside it is an expected
// case and throws.
quint8 byteAt(const QByteArray& reply, int position) {
    if (position < 0 || position >= reply.size()) RaiseMXQueryError(kMalformedReply);
    return static_cast<quint8>(reply.at(position));
}

// DNS sends the high byte first: 0x01 0x2C is 300.
quint16 wordAt(const QByteArray& reply, int position) {
    return static_cast<quint16>((byteAt(reply, position) << 8) | byteAt(reply, position + 1));
}

void appendWord(QByteArray& bytes, quint16 value) {
    bytes += char(value >> 8);
    bytes += char(value & 0xFF);
}

/// The last two labels of a domain (the whole domain when it has fewer).
QString lastTwoLabels(const QString& domain) {
    const QStringList labels = domain.split(QLatin1Char('.'));
    return labels.size() < 2 ? domain : labels.mid(labels.size() - 2).join(QLatin1Char('.'));
}

// Holds positions instead of a copy of the data, because a compressed name in it can point
// anywhere in the reply.
struct ResourceRecord {
    quint16 type = 0;
    int dataStart = 0;
    int dataLength = 0;
};

/// Reads the record at `position` (owner name, type, class, TTL, length) and moves past it.
ResourceRecord readRecord(const QByteArray& reply, int& position) {
    // The owner name is parsed only to move past it.
    ParseDomainName(reply, position);
    ResourceRecord record;
    record.type = wordAt(reply, position);
    // After the name come type (2 bytes), class (2), TTL (4) and length (2), so the length is at 8
    // and the data at 10.
    record.dataLength = wordAt(reply, position + 8);
    record.dataStart = position + 10;
    position = record.dataStart + record.dataLength;
    // Ending exactly at the reply's size is right for a last record.
    if (position > reply.size()) RaiseMXQueryError(kMalformedReply);
    return record;
}

/// The position of the first answer record: past the header and the question.
int answersStart(const QByteArray& reply) {
    // Expects exactly one question, which is what BuildQuery sends.
    int position = kHeaderSize;
    ParseDomainName(reply, position);
    return position + 4;  // QTYPE and QCLASS
}

}  // namespace

void RaiseMXQueryError(const QString& description) { throw vb::VbError(kErrMXQuery, description, kErrSource); }

QString TrimNull(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(0));
    // Only a text with a null character is cut and trimmed; any other comes back unchanged.
    return nul < 0 ? text : text.left(nul).trimmed();
}

DnsInfo GetDNSInfo(const os::ResolverConfiguration& config, const QString& serverHostName) {
    DnsInfo info;
    info.servers = config.servers;
    QString domain = TrimNull(config.domain);
    info.defaultDomain = domain;
    // Without a configured domain the server's host name stands in: "ns.sub.example.org" gives the
    // default domain "sub.example.org" and the base domain "example.org". A name without a dot
    // leaves the default domain empty.
    if (domain.isEmpty() && !info.servers.isEmpty() && !serverHostName.isEmpty()) {
        domain = serverHostName;
        const qsizetype dot = serverHostName.indexOf(QLatin1Char('.'));
        if (dot >= 0) info.defaultDomain = serverHostName.mid(dot + 1);
    }
    info.baseDomain = lastTwoLabels(domain);
    return info;
}

// Writes each label behind its length: "example.org" becomes 7, "example", 3, "org". The closing
// zero is left to BuildQuery.
QByteArray MakeQName(const QString& domain) {
    QByteArray name;
    for (const QString& label : domain.split(QLatin1Char('.'))) {
        const QByteArray bytes = label.toLatin1();
        name += char(bytes.size() & 0xFF);
        name += bytes;
    }
    return name;
}

QByteArray BuildQuery(quint16 id, const QString& domain, quint16 type) {
    QByteArray query;
    appendWord(query, id);
    appendWord(query, 0x0100);  // a standard query, recursion desired
    appendWord(query, 1);       // QDCOUNT
    // No answer, authority or additional records go with a query.
    appendWord(query, 0);
    appendWord(query, 0);
    appendWord(query, 0);
    query += MakeQName(domain);
    // The zero-length root label ends the name; without it the type would be read as another
    // label.
    query += '\0';
    appendWord(query, type);
    appendWord(query, 1);  // class IN
    return query;
}

QString ReverseName(const QString& ipv4Address) {
    QStringList parts = ipv4Address.split(QLatin1Char('.'));
    if (parts.size() != 4) return {};
    std::reverse(parts.begin(), parts.end());
    return parts.join(QLatin1Char('.')) + QStringLiteral(".in-addr.arpa");
}

std::optional<Reply> ReadReplyHeader(const QByteArray& reply) {
    // Too short a packet is no error here but an empty result; past this test the reads below
    // cannot throw.
    if (reply.size() < kHeaderSize) return std::nullopt;
    Reply header;
    header.id = wordAt(reply, 0);
    // The top bit of the third byte tells a response from a query.
    header.isResponse = (byteAt(reply, 2) & 0x80) != 0;
    header.answerCount = wordAt(reply, 6);
    return header;
}

// Leaves position just behind the name as it stands in the record, even when a pointer continues
// the name elsewhere. For that, position is set only before the first jump, while at follows the
// labels.
QString ParseDomainName(const QByteArray& reply, int& position) {
    QStringList labels;
    int at = position;
    int pointers = 0;
    int nameLength = 0;
    bool jumped = false;
    for (;;) {
        const quint8 length = byteAt(reply, at);
        if (length == 0) {
            if (!jumped) position = at + 1;
            break;
        }
        // Two set top bits mark a pointer and the other 14 bits are its offset: 0xC0 0x0C leads to
        // 12, the first byte after the header.
        if (length >= 0xC0) {
            const int offset = ((length & 0x3F) << 8) | byteAt(reply, at + 1);
            if (++pointers > kMaxPointers || offset >= reply.size()) RaiseMXQueryError(kMalformedReply);
            if (!jumped) position = at + 2;
            jumped = true;
            at = offset;
            continue;
        }
        // Lengths from 64 to 191 are neither a plain label nor a pointer.
        if (length > kMaxLabel) RaiseMXQueryError(kMalformedReply);
        if (at + 1 + length > reply.size()) RaiseMXQueryError(kMalformedReply);
        // The length byte counts too, as in the 255 byte limit on a whole name.
        nameLength += length + 1;
        if (nameLength > kMaxNameLength) RaiseMXQueryError(kMalformedReply);
        labels << QString::fromLatin1(reply.mid(at + 1, length));
        at += 1 + length;
    }
    return labels.join(QLatin1Char('.'));
}

// Returns the exchanger with the lowest preference, the first one on a tie, or an empty text when
// there is none.
QString ParseMXAnswer(const QByteArray& reply, int answerCount) {
    int position = answersStart(reply);
    QString best;
    int bestPreference = -1;
    for (int i = 0; i < answerCount; ++i) {
        const ResourceRecord record = readRecord(reply, position);
        // Other records, such as a CNAME, may stand among the answers; readRecord has already
        // moved past this one.
        if (record.type != kTypeMX) continue;
        // Two bytes of preference and at least one of name.
        if (record.dataLength < 3) RaiseMXQueryError(kMalformedReply);
        const int preference = wordAt(reply, record.dataStart);
        // A cursor of its own, so that parsing the name does not disturb the walk over the
        // records.
        int namePosition = record.dataStart + 2;
        const QString exchange = ParseDomainName(reply, namePosition);
        if (namePosition > record.dataStart + record.dataLength) RaiseMXQueryError(kMalformedReply);
        // An exchanger that is just the root names no host to connect to.
        if (exchange.trimmed().isEmpty()) continue;
        if (bestPreference < 0 || preference < bestPreference) {
            best = exchange;
            bestPreference = preference;
        }
    }
    return best;
}

QString ParsePTRAnswer(const QByteArray& reply, int answerCount) {
    int position = answersStart(reply);
    for (int i = 0; i < answerCount; ++i) {
        const ResourceRecord record = readRecord(reply, position);
        if (record.type != kTypePTR) continue;
        int namePosition = record.dataStart;
        // The first PTR record decides; later ones are not read.
        return ParseDomainName(reply, namePosition);
    }
    return {};
}

std::optional<QString> ParentDomain(const QString& queryDomain, const QString& baseDomain) {
    // Stops when the base domain is not in the name or already starts it. With the base
    // "example.org", "a.b.example.org" leads to "b.example.org", then to "example.org", then to no
    // result.
    if (baseDomain.isEmpty() || queryDomain.indexOf(baseDomain) <= 0) return std::nullopt;
    const qsizetype dot = queryDomain.indexOf(QLatin1Char('.'));
    if (dot < 0) return std::nullopt;
    return queryDomain.mid(dot + 1);
}

}  // namespace modMXQuery
