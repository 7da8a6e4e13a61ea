// Host lookups and ping. Ping needs the system's permission for ICMP datagram sockets: the test
// gives it in a network namespace of its own (root only) and checks the answer here too.

#include "mail/HostLookup.h"
#include "mail/clsSendMail.h"

#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace mail;

TEST(HostLookup, AddressesOfLoopbackNames) {
    QString name = QStringLiteral(" localhost ");
    EXPECT_EQ(GetIPAddress(name), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(name, QStringLiteral("localhost"));
    QString numeric = QStringLiteral("127.0.0.1");
    EXPECT_EQ(GetIPAddress(numeric), QStringLiteral("127.0.0.1"));
    char host[256] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(GetIPHost(), QString::fromLocal8Bit(host));
}

namespace {

/// Runs `body` in a child process with a network namespace of its own whose loopback is up and
/// whose ICMP datagram sockets are allowed for every group; its exit code is the result, or -1
/// when no namespace can be made here.
int inOwnNetworkNamespace(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        if (unshare(CLONE_NEWNET) != 0) _exit(200);
        const int range = open("/proc/sys/net/ipv4/ping_group_range", O_WRONLY);
        if (range < 0 || write(range, "0 2147483647", 12) != 12) _exit(201);
        close(range);
        const int s = socket(AF_INET, SOCK_DGRAM, 0);
        ifreq request{};
        std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
        request.ifr_flags = IFF_UP | IFF_LOOPBACK | IFF_RUNNING;
        if (ioctl(s, SIOCSIFFLAGS, &request) != 0) _exit(202);
        close(s);
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) >= 200) return -1;
    return WEXITSTATUS(status);
}

}  // namespace

TEST(HostLookup, PingAnswersFromLoopbackWhereTheSystemAllowsIt) {
    const int result = inOwnNetworkNamespace([] {
        const PingReply reply = PingHost(QStringLiteral("127.0.0.1"));
        if (reply.status != PingReply::Status::Replied) return 1;
        if (reply.address != QStringLiteral("127.0.0.1") || reply.dataSize != 32 || !reply.dataMatches) return 2;
        QString address = QStringLiteral("127.0.0.1"), time, size;
        bool match = false;
        if (!clsSendMail::Ping(address, time, size, match)) return 3;
        if (size != QStringLiteral("32 bytes") || !match || time.isEmpty()) return 4;
        return 0;
    });
    if (result < 0) GTEST_SKIP() << "no network namespace can be made here";
    EXPECT_EQ(result, 0);
}

TEST(HostLookup, PingSaysWhenTheSystemForbidsIt) {
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ping_group_range"));
    ASSERT_TRUE(range.open(QIODevice::ReadOnly));
    const QStringList bounds = QString::fromLatin1(range.readAll()).simplified().split(QLatin1Char(' '));
    const PingReply reply = PingHost(QStringLiteral("127.0.0.1"));
    const bool allowed = bounds.size() == 2 && bounds[0].toLongLong() <= getgid() && getgid() <= bounds[1].toLongLong();
    if (allowed) {
        EXPECT_EQ(reply.status, PingReply::Status::Replied);
    } else {
        EXPECT_EQ(reply.status, PingReply::Status::NotPermitted);
        EXPECT_FALSE(reply.errorText.isEmpty());
    }
}
