/*
 * Resolves hosts to IPv4 addresses and sends a single ICMP echo, blocking the calling thread.
 * PingHost takes a dotted address as it stands or resolves the name through GetIPAddress, sends a
 * header with random data, and leaves the waiting to awaitEchoReply. The outcome comes back as a
 * status in PingReply, with the system's text for socket and send errors. The time-out bounds only
 * the wait for the reply, not the name resolution before it.
 */
#include "mail/HostLookup.h"

#include "mail/MailAddress.h"
#include "runtime/os/FileDescriptor.h"

#include <QRandomGenerator>
#include <QElapsedTimer>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace mail {
namespace {

constexpr int kEchoDataSize = 32;

QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QByteArray randomEchoData() {
    QByteArray data(kEchoDataSize, '\0');
    // The upper limit is excluded: 256 lets 255 occur, and no byte is 0.
    for (char& c : data) c = char(QRandomGenerator::system()->bounded(1, 256));
    return data;
}

QByteArray echoRequest(const QByteArray& data) {
    icmphdr header{};
    header.type = ICMP_ECHO;
    header.un.echo.sequence = htons(1);  // the system sets the identifier and the checksum
    QByteArray packet(reinterpret_cast<const char*>(&header), sizeof header);
    return packet + data;
}

/// Waits for the echo reply and fills the reply's fields; false when none came in time.
bool awaitEchoReply(int fd, const in_addr& target, const QByteArray& sent, int timeoutMs, PingReply& reply) {
    QElapsedTimer elapsed;
    elapsed.start();
    for (;;) {
        // The time left is worked out anew each round, so packets passed over don't lengthen the
        // wait: with 255 ms, a stray one after 100 ms leaves 155 ms for the next poll.
        const int left = timeoutMs - int(elapsed.elapsed());
        pollfd waiting{fd, POLLIN, 0};
        if (left <= 0 || ::poll(&waiting, 1, left) <= 0) return false;
        char buffer[512];
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t received = ::recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        // A failed receive gives -1. The cast keeps the comparison signed; against the unsigned
        // sizeof, -1 would count as a huge length and pass.
        if (received < ssize_t(sizeof(icmphdr))) continue;
        icmphdr header;
        std::memcpy(&header, buffer, sizeof header);
        if (header.type != ICMP_ECHOREPLY || from.sin_addr.s_addr != target.s_addr) continue;
        reply.roundTripMs = elapsed.elapsed();
        reply.address = QString::fromLatin1(inet_ntoa(from.sin_addr));
        const QByteArray echoed(buffer + sizeof header, int(received - ssize_t(sizeof header)));
        reply.dataSize = int(echoed.size());
        reply.dataMatches = echoed == sent;
        return true;
    }
}

}  // namespace

QString GetIPHost() {
    char name[256] = {};
    // The last byte is never written and stays 0, so even a name that was cut off is terminated.
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    return QString::fromLocal8Bit(name);
}

QString GetIPAddress(QString& hostName) {
    if (hostName.isEmpty()) hostName = GetIPHost();
    hostName = hostName.trimmed();
    if (hostName.isEmpty()) return {};
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (::getaddrinfo(hostName.toLocal8Bit().constData(), nullptr, &hints, &found) != 0 || !found) return {};
    // The cast holds because the hints admit only AF_INET results.
    const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    // inet_ntoa returns a shared static buffer, so its text is copied into a QString at once.
    const QString dotted = QString::fromLatin1(inet_ntoa(address->sin_addr));
    ::freeaddrinfo(found);
    return dotted;
}

PingReply PingHost(const QString& host, int timeoutMs) {
    PingReply reply;
    QString name = host;
    const QString address = IsIPAddress(host) ? host : GetIPAddress(name);
    in_addr target{};
    if (address.isEmpty() || ::inet_pton(AF_INET, address.toLatin1().constData(), &target) != 1) {
        reply.status = PingReply::Status::Unresolvable;
        return reply;
    }
    const os::FileDescriptor socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP));
    if (socket.get() < 0) {
        // errno is saved first, as later calls may change it. On Linux the ping_group_range
        // setting decides which groups may open such a socket; others get EACCES.
        const int error = errno;
        reply.status = error == EACCES || error == EPERM ? PingReply::Status::NotPermitted : PingReply::Status::Failed;
        reply.errorText = systemText(error);
        return reply;
    }
    // Kept apart from the packet, so that the echoed bytes can be compared with it.
    const QByteArray data = randomEchoData();
    const QByteArray packet = echoRequest(data);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr = target;
    if (::sendto(socket.get(), packet.constData(), size_t(packet.size()), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0) {
        reply.status = PingReply::Status::Failed;
        reply.errorText = systemText(errno);
        return reply;
    }
    reply.status = awaitEchoReply(socket.get(), target, data, timeoutMs, reply) ? PingReply::Status::Replied
                                                                                : PingReply::Status::NoReply;
    return reply;
}

}  // namespace mail
