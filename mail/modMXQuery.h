#pragma once
// The MX lookup over DNS: the query message, the reading of replies (RFC 1035, section 4.1),
// and the rules of the lookup (which domain to ask for, when to climb to the parent domain).
// The exchange itself runs in MxLookup (asynchronous, bounded, never blocking the window).

#include "runtime/os/DnsConfiguration.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace modMXQuery {

/// Failures of the lookup are run-time errors of this number, with the source "MXQuery".
inline constexpr qint32 kErrMXQuery = 20000;
inline const QString kErrSource = QStringLiteral("MXQuery");
inline const QString kNoDnsEntries = QStringLiteral("No DNS entries found, MX Query cannot contine.");
inline const QString kNoValidDomain = QStringLiteral("No Valid Domain Specified");
inline const QString kProblemSending = QStringLiteral("Problem sending MX query");
inline const QString kProblemReceiving = QStringLiteral("Problem receiving MX query");
inline const QString kMalformedReply = QStringLiteral("Malformed reply to the MX query");

inline constexpr quint16 kTypeMX = 15;
inline constexpr quint16 kTypePTR = 12;
/// How long a lookup waits for each reply.
inline constexpr int kReplyWaitMs = 5000;

/// The servers and domains a lookup uses (read from the resolver configuration).
struct DnsInfo {
    QList<os::DnsServer> servers;
    QString defaultDomain;  // the computer's DNS domain
    QString baseDomain;     // its last two labels: climbing stops there
};

/// The configuration's servers and domain; the base domain from the domain (or from
/// `serverHostName`, the first server's own name, when the configuration names no domain;
/// the default domain is then that name without its first label).
DnsInfo GetDNSInfo(const os::ResolverConfiguration& config, const QString& serverHostName = {});

/// The bytes of a domain's labels: each label's length, then its characters.
QByteArray MakeQName(const QString& domain);
/// A query message with the given ID, recursion desired, one question (name, type, class IN).
QByteArray BuildQuery(quint16 id, const QString& domain, quint16 type);
/// The name asked for in a reverse (PTR) lookup of a dotted IPv4 address; empty for others.
QString ReverseName(const QString& ipv4Address);

/// The reply to a query, as far as the lookup reads it.
struct Reply {
    quint16 id = 0;
    bool isResponse = false;
    quint16 answerCount = 0;
};
/// The header of a reply; nothing when it is shorter than a header.
std::optional<Reply> ReadReplyHeader(const QByteArray& reply);

/// Reads the (possibly compressed) name at `position` and moves the position past it. Throws
/// the malformed-reply error for a read past the end, a label longer than 63, a reserved label
/// type, a pointer outside the reply or a chain of pointers that does not end.
QString ParseDomainName(const QByteArray& reply, int& position);

/// The exchanger of the lowest preference among the MX records of the answer section (the
/// first one on equal preferences); records of other types are passed over by their length.
/// Empty when there is none.
QString ParseMXAnswer(const QByteArray& reply, int answerCount);
/// The name of the first PTR record of the answer section; empty when there is none.
QString ParsePTRAnswer(const QByteArray& reply, int answerCount);

/// The domain to ask next when the reply to `queryDomain` had no answer: the domain without its
/// first label when `baseDomain` occurs in it after its first character, else nothing.
std::optional<QString> ParentDomain(const QString& queryDomain, const QString& baseDomain);

/// Throws the lookup's run-time error with one of the texts above.
[[noreturn]] void RaiseMXQueryError(const QString& description);

/// The text before the first NUL, trimmed; the text unchanged when it holds no NUL.
QString TrimNull(const QString& text);

}  // namespace modMXQuery
