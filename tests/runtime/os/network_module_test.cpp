// The network module is loaded from its file with the first connection that finds it: one of
// another build of the program is refused, saying why, and a connection that found none (or a
// refused one) leaves the next connection to try again; once loaded, it stays.

#include "runtime/os/NetworkSockets.h"

#include "runtime/network/QtSockets.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

/// Puts a copy of `source` at `path` as a package update does: written beside it, renamed over it.
void installModule(const QString& source, const QString& path) {
    const QString written = path + QStringLiteral(".new");
    QFile::remove(written);
    ASSERT_TRUE(QFile::copy(source, written));
    ASSERT_EQ(::rename(written.toLocal8Bit().constData(), path.toLocal8Bit().constData()), 0);
}

/// Whether a new connection to `server` gets under way (no module: it fails at once), and the
/// reason it gives when it does not.
std::pair<bool, QString> connects(const QTcpServer& server) {
    const os::StreamSocketPtr socket = os::newStreamSocket({}, 1024);
    socket->connectToHost(QStringLiteral("127.0.0.1"), server.serverPort(), false);
    const bool underWay = socket->state() != os::SocketState::Unconnected;
    const os::DatagramSocketPtr datagrams = os::newDatagramSocket({});
    EXPECT_EQ(datagrams->connectTo(QStringLiteral("127.0.0.1"), 53), underWay) << "a datagram socket alike";
    return {underWay, underWay ? QString() : socket->errorString()};
}

TEST(NetworkModule, AModuleOfAnotherBuildIsRefusedAndAFailedLoadIsTriedAgainAtTheNextConnection) {
    const testsupport::TempDir dir;
    const QString file = dir.file(QLatin1String(os::kNetworkModuleFile));
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    os::provideNetworkModule(nullptr);
    os::useNetworkModuleFile(file);
    struct Step {
        const char* what;
        QString installed;  ///< the module put at the file's place first (none: nothing changes)
        bool loads;
        QString told;  ///< what the reason of a refused connection says
    };
    const Step steps[] = {
        {"no module there yet", {}, false, file},
        {"a module of another build", QStringLiteral(QB_OTHER_BUILD_NETWORK_MODULE), false,
         QStringLiteral("belongs to another build of the program (build another build, this program's is %1)")
             .arg(QString::fromLatin1(quillaby_network_build()))},
        {"the same, at the next connection", {}, false, QStringLiteral("another build")},
        {"this build's module", QStringLiteral(QB_NETWORK_MODULE), true, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (!step.installed.isEmpty()) installModule(step.installed, file);
        const auto [underWay, reason] = connects(server);
        EXPECT_EQ(underWay, step.loads);
        if (!step.loads) {
            EXPECT_TRUE(reason.contains(step.told)) << reason.toStdString();
        }
    }
    // Loaded, it stays for the program's life, whatever becomes of its file.
    ASSERT_TRUE(QFile::remove(file));
    EXPECT_TRUE(connects(server).first);
    os::useNetworkModuleFile({});
    os::provideNetworkModule(quillaby_network_module());
}

}  // namespace
