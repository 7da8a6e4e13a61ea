#pragma once
// Host lookups of the SMTP client: a host's IPv4 address, the local host name, and one ICMP
// echo ("ping"). They run on the caller's thread and return when done (the echo waits at most
// its time-out).

#include <QByteArray>
#include <QString>

namespace mail {

/// The first IPv4 address of the host in dotted form, or an empty text. An empty name stands
/// for the local host (its name is written back, trimmed, into `hostName`).
QString GetIPAddress(QString& hostName);
/// The local host name, or an empty text.
QString GetIPHost();

struct PingReply {
    enum class Status {
        Replied,       // an echo reply came from the address pinged
        NoReply,       // nothing within the time-out (or a reply from elsewhere)
        Unresolvable,  // the host has no IPv4 address
        NotPermitted,  // the system does not let this user send ICMP echoes
        Failed         // another system failure
    };
    Status status = Status::Failed;
    QString address;         // the replying address (dotted)
    qint64 roundTripMs = 0;  // milliseconds
    int dataSize = 0;        // bytes of echoed data
    bool dataMatches = false;
    QString errorText;       // the system's text for NotPermitted and Failed
};

/// One echo request with 32 random bytes (1 to 255) through an unprivileged ICMP datagram
/// socket, awaiting the reply at most `timeoutMs`. A host that is no dotted address (by the
/// client's rule, first part at most 239) is resolved first.
PingReply PingHost(const QString& host, int timeoutMs = 255);

}  // namespace mail
